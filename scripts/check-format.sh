#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses C++ files that clang-format (Debian 12's, 14) would change, naming
# each; `scripts/check-format.sh --fix` formats them instead. With file
# names, only those are checked.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format.sh: clang-format is missing (scripts/deps.sh test brings it)" >&2; exit 1; }
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
[ ${#files[@]} -eq 0 ] && exit 0
if [ $fix -eq 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format "$f" | cmp -s - "$f" || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'check-format.sh: not as clang-format lays it out: %s\n' "${bad[@]}" >&2
  echo "check-format.sh: run scripts/check-format.sh --fix" >&2
  exit 1
fi
