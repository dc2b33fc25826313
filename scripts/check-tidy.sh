#!/usr/bin/env bash
# Runs clang-tidy 14 (Debian 12's) with the checks of .clang-tidy over every C++ file of src/
# and tools/ that the build compiles, and fails on any finding. The compile database is the
# build's (BUILD-FOLDER/compile_commands.json, made by CMake when it configures: the build
# need not have run) with what clang does not take from a GCC build left out: GCC's own
# warning flags (-Wno-restrict), and -Werror, so that a warning clang has and GCC has not is
# no finding of ours. The files are read a few at a time (scripts/tidy-batches.py), and a
# finding is always that of its file checked alone.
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
"$top/scripts/tidy-batches.py" "$database" "$tidy" "$top/.clang-tidy" "${KELVORAN_JOBS:-$(nproc)}"
