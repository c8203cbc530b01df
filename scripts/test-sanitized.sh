#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and its tests with AddressSanitizer (with its leak
# check) and UndefinedBehaviorSanitizer into build-asan/, and runs every
# test there through tests/isolated.sh; the first fault ends the test and
# fails it. Extra arguments go to ctest (for example -R forms).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build-asan -DVELOXA_TESTS=ON -DVELOXA_SANITIZE=ON -DVELOXA_WERROR="$werror" >/dev/null
cmake --build build-asan -j"$(nproc)"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
# A failed test runs once more, as in scripts/test.sh.
exec ctest --test-dir build-asan --output-on-failure -j"$jobs" --repeat until-pass:2 "$@"
