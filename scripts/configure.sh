#!/usr/bin/env bash
# Configures the build folder of a CMake preset: cmake --preset PRESET [CMAKE-ARGS...], afresh
# (--fresh) when the folder was configured with another generator than the presets' Ninja,
# as folders made before the presets named it were (with Make): CMake refuses to switch a
# folder's generator by itself.
# Usage: scripts/configure.sh PRESET FOLDER [CMAKE-ARGS...]   (FOLDER: the preset's, e.g. build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:?usage: configure.sh PRESET FOLDER [CMAKE-ARGS...]}
folder=${2:?usage: configure.sh PRESET FOLDER [CMAKE-ARGS...]}
shift 2
fresh=()
cache=$top/$folder/CMakeCache.txt
if [ -f "$cache" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
  fresh=(--fresh)
fi
cd "$top"
cmake --preset "$preset" "${fresh[@]}" "$@"
