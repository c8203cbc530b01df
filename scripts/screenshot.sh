#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes data/screenshots/main-window.png, the README's picture of the main
# window: build/veloxa on a private Xvfb server with openbox, private
# folders, showing a local page, captured with ImageMagick's import
# (Debian's imagemagick). Usage: scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-data/screenshots/main-window.png}
binary=$PWD/build/veloxa
[ -x "$binary" ] || { echo "screenshot.sh: build the program first (scripts/build.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{home,config,data/veloxa/drive_c/Windows/System,cache}
cat >"$work/welcome.html" <<'PAGE'
<html><head><title>Welcome to Veloxa</title></head>
<body style="font-family: sans-serif; margin: 40px">
<h1>Welcome to Veloxa</h1>
<p>Type an address into the box above and press Go!</p>
<p>Keywords open the side windows: <b>Utilities</b>, <b>Trail</b>, <b>Corvane</b>, <b>url</b>, <b>ebay</b>.</p>
</body></html>
PAGE
printf 'file://%s\r\n' "$work/welcome.html" >"$work/data/veloxa/drive_c/Windows/System/last.dll"
cat >"$work/shoot.sh" <<SHOOT
openbox --sm-disable & wm=\$!
sleep 1
"$binary" & veloxa=\$!
for _ in \$(seq 100); do
  window=\$(xdotool search --onlyvisible --name '^\[Veloxa 5\.0\] - Welcome' 2>/dev/null | head -1)
  [ -n "\$window" ] && break
  sleep 0.2
done
[ -n "\$window" ] || { echo "screenshot.sh: the main window did not show the page" >&2; exit 1; }
sleep 1  # the clock and the page's last paint
import -window root -crop 1024x768+0+0 "$work/shot.png"
kill \$veloxa \$wm
SHOOT
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" LANG=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash "$work/shoot.sh"
mkdir -p "$(dirname "$out")"
mv "$work/shot.png" "$out"
echo "$out"
