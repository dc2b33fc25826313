#!/usr/bin/env bash
# Runs clang-tidy 14 (Debian 12's) with the checks of .clang-tidy over every C++ file of src/
# and tools/ that the build compiles, and fails on any finding. The compile database is the
# build's (BUILD-FOLDER/compile_commands.json, made by CMake) with what clang does not take
# from a GCC build left out: GCC's own warning flags (-Wno-restrict), and -Werror, so that a
# warning clang has and GCC has not is no finding of ours.
# Usage: scripts/check-tidy.sh [BUILD-FOLDER]   (default: build); KELVORAN_JOBS=N files at once
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
tidy=
for candidate in clang-tidy-14 clang-tidy; do
  if command -v "$candidate" >/dev/null &&
    "$candidate" --version </dev/null | grep -qE 'LLVM version 14\.'; then
    tidy=$candidate
    break
  fi
done
if [ -z "$tidy" ]; then
  echo "check-tidy: clang-tidy 14 is needed (Debian 12: apt-get install clang-tidy)" >&2
  exit 2
fi
[ -f "$build/compile_commands.json" ] ||
  { echo "check-tidy: no $build/compile_commands.json (configure the build first)" >&2; exit 2; }

database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
python3 - "$build/compile_commands.json" "$database/compile_commands.json" "$top" <<'PY'
import json, shlex, sys
source, target, top = sys.argv[1:4]
gcc_only = {"-Wno-restrict", "-Werror"}
kept = []
for entry in json.load(open(source)):
    if not entry["file"].startswith((f"{top}/src/", f"{top}/tools/")):
        continue
    words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    entry.pop("arguments", None)
    entry["command"] = shlex.join(word for word in words if word not in gcc_only)
    kept.append(entry)
json.dump(kept, open(target, "w"), indent=1)
PY
mapfile -t files < <(python3 -c 'import json, sys; print("\n".join(e["file"] for e in json.load(open(sys.argv[1]))))' \
  "$database/compile_commands.json")
if [ ${#files[@]} -eq 0 ] || [ -z "${files[0]}" ]; then
  echo "check-tidy: the compile database holds no file of src/ or tools/" >&2
  exit 1
fi

log=$database/log
status=0
printf '%s\n' "${files[@]}" |
  xargs -P "${KELVORAN_JOBS:-$(nproc)}" -n 4 "$tidy" -p "$database" --quiet >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE ': (warning|error): ' "$log"; then
  grep -E ": (warning|error): " "$log" | sort -u || tail -20 "$log"
  echo "check-tidy: findings in the files above (${#files[@]} files checked)"
  exit 1
fi
echo "check-tidy: ${#files[@]} files clean"
