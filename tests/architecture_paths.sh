#!/usr/bin/env bash
# Every path docs/ARCHITECTURE.md names exists: each word of a `code span` (outside fenced
# blocks) that holds a '/' or ends in a source file's extension. A path is taken from the top
# of the source tree, or from src/ as an include spells it; a trailing '/' asks for a folder,
# a '*' for at least one match, and a bare file name for a file of that name anywhere in the
# tree.
set -u
top=${1:?usage: architecture_paths.sh SOURCE_DIR [PAGE]}
page=${2:-$top/docs/ARCHITECTURE.md}
[ -f "$page" ] || { echo "architecture_paths: no $page"; exit 1; }

extensions='cpp|h|inc|c|sh|py|awk|md|txt|cmake|json|supp'
mapfile -t paths < <(
  awk '/^```/ { fenced = !fenced; next } !fenced' "$page" |
    grep -o '`[^`]*`' | tr -d '`' | tr -s ' \t' '\n\n' | tr -d '"<>' |
    grep -E "/|\\.($extensions)\$" | sort -u)
if [ ${#paths[@]} -eq 0 ]; then
  echo "architecture_paths: $page names no path"
  exit 1
fi

exists() {
  local path=$1 base
  for base in "$top" "$top/src"; do
    case $path in
      *'*'*) compgen -G "$base/$path" >/dev/null && return 0 ;;
      */) [ -d "$base/$path" ] && return 0 ;;
      */*) [ -e "$base/$path" ] && return 0 ;;
    esac
  done
  case $path in
    */*) return 1 ;;
  esac
  # A bare name (or pattern): a file of that name anywhere but in build folders and .git.
  [ -n "$(find "$top" \( -name '.git' -o -name 'build*' \) -prune -o -name "$path" -type f \
    -print -quit)" ]
}

missing=()
for path in "${paths[@]}"; do
  exists "$path" || missing+=("$path")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "architecture_paths: $(basename "$page") names paths that do not exist:"
  printf '  %s\n' "${missing[@]}"
  exit 1
fi
echo "architecture_paths: all ${#paths[@]} paths of $(basename "$page") exist"
