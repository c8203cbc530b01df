#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refuses an #include that climbs out of its folder ("../") or names an
# absolute path, in src/, tests/ and bench/. Each layer compiles against an
# include root that holds only itself and the layers below it; an include
# by a relative or absolute path would reach a higher layer's header past
# that root. Names every such include by file and line and fails.
# Usage: scripts/check-includes.sh [source folder, by default this one]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
folders=()
for folder in src tests bench; do
  [ -d "$folder" ] && folders+=("$folder")
done
[ ${#folders[@]} -eq 0 ] && exit 0
# The included name, between quotes or angle brackets, starting with a
# slash or holding ".." as one of its parts.
bypass='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](/|([^">]*/)?\.\.(/|[">]))'
found=$(grep -rnE "$bypass" --include='*.h' --include='*.hpp' --include='*.c' --include='*.cc' \
          --include='*.cpp' --include='*.inc' "${folders[@]}") || [ $? -eq 1 ]
[ -z "$found" ] && exit 0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  include=${rest#*:}
  include=${include#"${include%%[!$' \t']*}"}
  how="climbs out of its folder"
  [[ $include =~ include[[:space:]]*[\"\<]/ ]] && how="is absolute"
  echo "$file:$line: $include $how: name the header from its layer's include root" \
       "(src/ or tests/), as \"web/web_view.h\" or \"support/temp_dir.h\"" >&2
done <<<"$found"
exit 1
