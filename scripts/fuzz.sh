#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer and the
# address and undefined-behaviour sanitizers into build-fuzz/, and runs each
# for SECONDS (60 unless told) on a copy of its seeds, as many at once as
# there are cores (or FUZZ_JOBS). Prints each target's executions per
# second; a target that finds a crash fails the run, and its input is left
# in build-fuzz/findings/<target>/ to add to tests/fuzz/<target>/crashes/.
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in tests/fuzz/*/seeds; do
    name=$(basename "$(dirname "$source")")
    targets+=("$name")
  done
fi

scripts/deps.sh fuzz
werror=OFF
[ -n "${CI:-}" ] && werror=ON
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVELOXA_FUZZ=ON -DVELOXA_TESTS=OFF \
  -DVELOXA_WERROR="$werror" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers

runs=build-fuzz/runs
rm -rf "$runs"
fuzz_one() {
  local name=$1 work=$runs/$1 status=0
  rm -rf "build-fuzz/findings/$name"
  mkdir -p "$work/corpus" "build-fuzz/findings/$name"
  cp tests/fuzz/"$name"/seeds/* "$work/corpus/"
  # Each worker folder of its own: the settings target writes a file there.
  TMPDIR=$work build-fuzz/tests/fuzz/fuzz_"$name" -max_total_time="$seconds" -print_final_stats=1 \
    -rss_limit_mb=2048 -artifact_prefix="build-fuzz/findings/$name/" "$work/corpus" >"$work/log" 2>&1 || status=$?
  echo "$status" >"$work/status"
}
jobs=${FUZZ_JOBS:-$(nproc)}
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$name" &
done
wait

failed=0
for name in "${targets[@]}"; do
  log=$runs/$name/log
  runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$(cat "$runs/$name/status")" -eq 0 ]; then
    printf '%-24s %12s executions %10s per second\n' "$name" "${runs_done:-?}" "${per_second:-?}"
  else
    failed=1
    printf '%-24s FAILED, input in build-fuzz/findings/%s/:\n' "$name" "$name"
    grep -aE 'ERROR|fuzz check failed|SUMMARY|Test unit written' "$log" | head -n 8 | sed 's/^/    /'
  fi
done
exit "$failed"
