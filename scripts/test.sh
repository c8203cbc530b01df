#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test. Each test starts
# its own X server (tests/isolated.sh); xvfb-run covers anything else that
# wants a display when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
scripts/build.sh -DVELOXA_TESTS=ON -DVELOXA_BENCH=ON
# Each test brings its own X server and bus; past eight at once the
# accessibility bus and the web processes start too slowly.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
# A test that fails is run once more before the run fails: the print case
# of the address box has failed now and then on a loaded machine, for a
# reason not found yet, and one such failure would hide every other
# result. A fault that shows every time still fails the run.
run=(ctest --test-dir build --output-on-failure -j"$jobs" --repeat until-pass:2)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" "$@"
fi
exec "${run[@]}" "$@"
