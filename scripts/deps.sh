#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Veloxa need,
# only when some are missing. Usage: scripts/deps.sh [build|test|bench|fuzz]
set -euo pipefail
# The engine's GStreamer plugins are only recommended by WebKitGTK, so an
# install without recommends leaves H.264 and AAC video unplayable.
build=(cmake g++ pkg-config libgtkmm-3.0-dev libwebkit2gtk-4.1-dev libsodium-dev
       libx11-dev libxtst-dev libfontconfig-dev libglib2.0-dev-bin fonts-comic-neue
       fonts-liberation librsvg2-common libenchant-2-2 hunspell-en-us
       gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav)
test=(googletest libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils openbox dbus dbus-x11
      at-spi2-core python3 python3-pyatspi python3-gi gir1.2-atspi-2.0 openssl
      poppler-utils locales gstreamer1.0-tools
      xterm python3-tk x11-xkb-utils binutils fonts-sil-charis
      desktop-file-utils appstream man-db xdg-utils libglib2.0-bin gir1.2-gdkpixbuf-2.0
      dpkg-dev file lintian mmdebstrap uidmap clang-format)
bench=(surf time libbenchmark-dev xrestop)
# libFuzzer's runtime comes with clang's, which clang only recommends.
fuzz=(clang libclang-rt-14-dev)
want=("${build[@]}")
case "${1:-build}" in
  test) want+=("${test[@]}") ;;
  bench) want+=("${test[@]}" "${bench[@]}") ;;
  fuzz) want+=("${fuzz[@]}") ;;
esac
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another package manager at work (an unattended upgrade, a software
# centre) holds apt's locks: wait for it, up to ten minutes, instead of
# failing at once.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
"${as_root[@]}" apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
