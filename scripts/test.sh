#!/usr/bin/env bash
# Builds everything with warnings as errors, runs every test and checks the code's layout. With
# --asan the same in an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=ci
[ "${1:-}" = "--asan" ] && preset=asan
"$top/scripts/deps.sh" --tests
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
# The normal build also makes the Debian package, and checks and tries it unpacked in a
# scratch root (nothing is installed on the machine).
if [ "$preset" = ci ]; then
  "$top/scripts/check-package.sh" "$top/build"
fi
"$top/scripts/check-format.sh"
