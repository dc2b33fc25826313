#!/usr/bin/env bash
# Builds everything with warnings as errors, runs every test, checks the code's layout and runs
# clang-tidy. With --asan the same in an AddressSanitizer + UndefinedBehaviorSanitizer build
# (build-asan/), clang-tidy aside (the code it reads is the same).
# KELVORAN_SKIP_PACKAGE_CHECK=1 leaves out the Debian package's check (scripts/check-package.sh),
# for a quicker run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=ci
[ "${1:-}" = "--asan" ] && preset=asan
"$top/scripts/deps.sh" --tests
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"

# Static analysis of src/ and tools/ (.clang-tidy, scripts/check-tidy.sh) runs at a lower
# priority beside the tests, on the processor time the end-to-end scripts leave while they
# wait for the program's screens; its report comes after theirs.
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
tidy_pid=
if [ "$preset" = ci ]; then
  nice -n 10 "$top/scripts/check-tidy.sh" "$top/build" >"$tidy_log" 2>&1 &
  tidy_pid=$!
fi
# Twice as many tests at once as there are processors, for the same reason. Every test runs
# under tests/guard/process_guard.cpp, which fails a test that leaves a process running.
# ctest pads each result line with dots to its longest test name; they are taken out.
status=0
ctest --preset "$preset" -j"$(($(nproc) * 2))" 2>&1 |
  sed -u -E 's/^( *[0-9]+\/[0-9]+ Test +#[0-9]+: [^ ]+) \.+ /\1 /' || status=$?
if [ -n "$tidy_pid" ]; then
  wait "$tidy_pid" || status=1
  cat "$tidy_log"
fi
[ "$status" -eq 0 ] || exit "$status"

# The normal build also makes the Debian package, and checks and tries it unpacked in a
# scratch root (nothing is installed on the machine).
if [ "$preset" = ci ] && [ "${KELVORAN_SKIP_PACKAGE_CHECK:-0}" != 1 ]; then
  "$top/scripts/check-package.sh" "$top/build"
fi
"$top/scripts/check-format.sh"
