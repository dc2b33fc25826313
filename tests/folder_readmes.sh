#!/usr/bin/env bash
# Each library folder of src/ (one with a CMakeLists.txt) has a README.md that names every
# source file of the folder as a `code span`, and every file name it gives that way is there:
# in the folder itself, or as a path from src/ or from the top of the tree.
set -u
top=$(cd "${1:?usage: folder_readmes.sh SOURCE_DIR}" && pwd)
cd "$top/src" || exit 2

status=0
checked=0
while IFS= read -r cmake; do
  folder=$(dirname "$cmake")
  readme=$folder/README.md
  if [ ! -f "$readme" ]; then
    echo "folder_readmes: src/$folder has no README.md"
    status=1
    continue
  fi
  checked=$((checked + 1))
  named=$(grep -o '`[^`]*`' "$readme" | tr -d '`' | tr -s ', ' '\n\n')
  for file in "$folder"/*.cpp "$folder"/*.h "$folder"/*.inc; do
    [ -e "$file" ] || continue
    if ! grep -qxF "$(basename "$file")" <<<"$named"; then
      echo "folder_readmes: src/$readme does not name $(basename "$file")"
      status=1
    fi
  done
  while IFS= read -r name; do
    [ -e "$folder/$name" ] || [ -e "$name" ] || [ -e "$top/$name" ] || {
      echo "folder_readmes: src/$readme names $name, which is not there"
      status=1
    }
  done < <(grep -E '\.(cpp|h|inc|md)$|/$' <<<"$named")
done < <(find . -mindepth 2 -name CMakeLists.txt -printf '%P\n' | sort)
# A tree without folders would pass on nothing.
[ "$checked" -gt 0 ] || { echo "folder_readmes: no folder with a CMakeLists.txt under src/"; exit 1; }
[ $status -eq 0 ] && echo "folder_readmes: the READMEs of $checked folders name their files"
exit $status
