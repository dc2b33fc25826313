#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test. With --asan the same in an
# AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/). The normal build also
# makes the Debian package and tries it (scripts/check-package.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=ci
[ "${1:-}" = "--asan" ] && preset=asan
"$top/scripts/deps.sh" --tests
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
if [ "$preset" = ci ]; then
  "$top/scripts/check-package.sh" "$top/build"
fi
