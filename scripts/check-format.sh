#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it (.clang-format).
# The layout is pinned to clang-format 14, Debian 12's: other versions break some lines
# differently. With --fix the files are reformatted in place instead.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

format=
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null &&
    "$candidate" --version | grep -qE 'clang-format version 14\.'; then
    format=$candidate
    break
  fi
done
if [ -z "$format" ]; then
  echo "check-format: clang-format 14 is needed (Debian 12: apt-get install clang-format)" >&2
  exit 2
fi

if [ -d .git ] || [ -f .git ]; then
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')
else
  mapfile -t files < <(find src tests bench tools -name '*.cpp' -o -name '*.h' | sort)
fi

if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$format" --dry-run --Werror "${files[@]}" 2>"$log"; then
  grep -E ': (warning|error):' "$log" | grep -oE '^[^:]+' | sort | uniq -c |
    awk '{ print "check-format: " $2 ": " $1 " place(s) differ" }'
  echo "check-format: run scripts/check-format.sh --fix (or clang-format -i on the files above)"
  exit 1
fi
echo "check-format: ${#files[@]} files as clang-format 14 lays them out"
