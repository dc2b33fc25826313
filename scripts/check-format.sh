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

# The files come from source-files.sh, which finds them with or without git and fails when
# there are none. clang-format never gets an empty list, nor the terminal as its input: with
# no file it would format standard input instead.
list=$("$top/scripts/source-files.sh" src tests bench tools) || {
  echo "check-format: no C++ file to check" >&2
  exit 1
}
mapfile -t files <<<"$list"

if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}" </dev/null
  exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "$format" --dry-run --Werror "${files[@]}" </dev/null 2>"$log"; then
  grep -E ': (warning|error):' "$log" | grep -oE '^[^:]+' | sort | uniq -c |
    awk '{ print "check-format: " $2 ": " $1 " place(s) differ" }'
  echo "check-format: run scripts/check-format.sh --fix (or clang-format -i on the files above)"
  exit 1
fi
echo "check-format: ${#files[@]} files as clang-format 14 lays them out"
