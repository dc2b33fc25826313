#!/usr/bin/env bash
# Prints the C++ files (*.cpp, *.h) under the given folders of the source tree, one a line:
# those git tracks when the tree is a git work tree of its own and git is installed, else every
# such file found on disk (build folders and .git left out), so that a tree unpacked from a
# tarball, or one on a machine without git, lists its files too. Never reads standard input.
# Fails, saying so, when no file is found: a check of no file checks nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
[ $# -gt 0 ] || { echo "usage: source-files.sh FOLDER..." >&2; exit 2; }

tracked_by_git() {
  command -v git >/dev/null || return 1
  [ "$(git -C "$top" rev-parse --show-toplevel 2>/dev/null </dev/null)" = "$top" ]
}

if tracked_by_git; then
  patterns=()
  for folder in "$@"; do patterns+=("$folder/*.cpp" "$folder/*.h"); done
  list=$(git ls-files -- "${patterns[@]}" </dev/null)
else
  folders=()
  for folder in "$@"; do [ -d "$folder" ] && folders+=("$folder"); done
  list=
  if [ ${#folders[@]} -gt 0 ]; then
    list=$(find "${folders[@]}" \( -name '.git' -o -name 'build*' \) -prune -o -type f \
      \( -name '*.cpp' -o -name '*.h' \) -print </dev/null | LC_ALL=C sort)
  fi
fi
if [ -z "$list" ]; then
  echo "source-files: no *.cpp or *.h file under $* in $top" >&2
  exit 1
fi
printf '%s\n' "$list"
