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
folder=build
[ "$preset" = asan ] && folder=build-asan
"$top/scripts/configure.sh" "$preset" "$folder" >/dev/null

# Static analysis of src/ and tools/ (.clang-tidy, scripts/check-tidy.sh) reads only the
# compile database that configuring wrote, so it starts now, at a lower priority: on the
# processor time the build leaves (its links, its last large files), then the time the
# end-to-end tests leave while they wait for the program's screens. Its report comes after
# the tests'. It runs in a process group of its own (job control, set -m), ended with the
# command if the build fails; not in a session of its own, where the kernel's autogroups
# would give it half the processors whatever its priority.
tidy_log=$(mktemp)
tidy_pid=
stop_tidy() {
  [ -z "$tidy_pid" ] || kill -- "-$tidy_pid" 2>/dev/null || true
  rm -f "$tidy_log"
}
trap stop_tidy EXIT
if [ "$preset" = ci ]; then
  set -m
  nice -n 10 "$top/scripts/check-tidy.sh" "$top/$folder" </dev/null >"$tidy_log" 2>&1 &
  tidy_pid=$!
  set +m
fi
cmake --build --preset "$preset" -j"$(nproc)"

# Twice as many tests at once as there are processors, for the same reason. Every test runs
# under tests/guard/process_guard.cpp, which fails a test that leaves a process running.
# ctest pads each result line with dots to its longest test name; they are taken out.
status=0
ctest --preset "$preset" -j"$(($(nproc) * 2))" 2>&1 |
  sed -u -E 's/^( *[0-9]+\/[0-9]+ Test +#[0-9]+: [^ ]+) \.+ /\1 /' || status=$?
if [ -n "$tidy_pid" ]; then
  wait "$tidy_pid" || status=1
  tidy_pid=
  cat "$tidy_log"
fi
[ "$status" -eq 0 ] || exit "$status"

# The normal build also makes the Debian package, and checks and tries it unpacked in a
# scratch root (nothing is installed on the machine).
if [ "$preset" = ci ] && [ "${KELVORAN_SKIP_PACKAGE_CHECK:-0}" != 1 ]; then
  "$top/scripts/check-package.sh" "$top/build"
fi
"$top/scripts/check-format.sh"
