#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Veloxa need,
# only when some are missing. Usage: scripts/deps.sh [build|test|bench|fuzz]
set -euo pipefail
build=(cmake g++ pkg-config libgtkmm-3.0-dev libwebkit2gtk-4.1-dev libsodium-dev
       libx11-dev libxtst-dev libfontconfig-dev fonts-comic-neue fonts-liberation
       librsvg2-common)
test=(googletest libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils openbox dbus dbus-x11
      at-spi2-core python3 python3-pyatspi python3-gi gir1.2-atspi-2.0 openssl
      poppler-utils locales
      xterm python3-tk x11-xkb-utils binutils fonts-sil-charis)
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
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
