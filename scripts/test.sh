#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; starts Xvfb when
# there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
scripts/build.sh -DVELOXA_TESTS=ON
run=(ctest --test-dir build --output-on-failure -j"$(nproc)")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" "$@"
fi
exec "${run[@]}" "$@"
