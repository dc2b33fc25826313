#!/usr/bin/env bash
# Builds everything with warnings as errors, runs every test, checks the code's layout and runs
# clang-tidy. With
# --asan the same in an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/).
# KELVORAN_SKIP_PACKAGE_CHECK=1 leaves out the Debian package's check (scripts/check-package.sh),
# for runs on a machine that another run's package check may be using.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=ci
[ "${1:-}" = "--asan" ] && preset=asan
"$top/scripts/deps.sh" --tests
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
# Twice as many tests at once as there are processors: the end-to-end scripts spend most of
# their time waiting for the program's screens and time-outs. Every test runs under
# tests/guard/process_guard.cpp, which fails a test that leaves a process running.
ctest --preset "$preset" -j"$(($(nproc) * 2))"
# The normal build also makes the Debian package, and checks and tries it.
if [ "$preset" = ci ] && [ "${KELVORAN_SKIP_PACKAGE_CHECK:-0}" != 1 ]; then
  "$top/scripts/check-package.sh" "$top/build"
fi
"$top/scripts/check-format.sh"
# Static analysis of src/ and tools/ (.clang-tidy), on the normal build's compile database
# (the same code as the sanitizer build's).
if [ "$preset" = ci ]; then
  "$top/scripts/check-tidy.sh" "$top/build"
fi
