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

# Beside the build and the tests, at a lower priority, on the processor time the build leaves
# (its links, its last large files) and then the time the end-to-end tests leave while they
# wait for the program's screens; each in a process group of its own (job control, set -m),
# ended with the command if it stops early, but not in a session of its own, where the
# kernel's autogroups would give it half the processors whatever its priority:
# - the static analysis of src/ and tools/ (.clang-tidy, scripts/check-tidy.sh), which reads
#   only the compile database that configuring wrote. Its report comes after the tests'.
# - the web page (scripts/build-web.sh, into the build folder's web/), which needs nothing of
#   the native build. The browser test (tests/web) waits for it, then finds it built; a page
#   that does not build is built again and reported by that test.
log_folder=$(mktemp -d)
groups=()
stop_beside() {
  local group
  for group in "${groups[@]}"; do kill -- "-$group" 2>/dev/null || true; done
  rm -rf "$log_folder"
}
trap stop_beside EXIT
set -m
tidy_pid=
if [ "$preset" = ci ]; then
  nice -n 10 "$top/scripts/check-tidy.sh" "$top/$folder" </dev/null >"$log_folder/tidy" 2>&1 &
  tidy_pid=$!
  groups+=("$tidy_pid")
fi
if command -v emcmake >/dev/null && command -v ninja >/dev/null; then
  KELVORAN_JOBS=$(nproc) nice -n 10 "$top/scripts/build-web.sh" "$top/$folder/web" </dev/null \
    >"$log_folder/web" 2>&1 &
  groups+=("$!")
fi
set +m
cmake --build --preset "$preset" -j"$(nproc)"

# Twice as many tests at once as there are processors, for the same reason. Every test runs
# under tests/guard/process_guard.cpp, which fails a test that leaves a process running.
# ctest pads each result line with dots to its longest test name; they are taken out.
status=0
ctest --preset "$preset" -j"$(($(nproc) * 2))" 2>&1 |
  sed -u -E 's/^( *[0-9]+\/[0-9]+ Test +#[0-9]+: [^ ]+) \.+ /\1 /' || status=$?
if [ -n "$tidy_pid" ]; then
  wait "$tidy_pid" || status=1
  cat "$log_folder/tidy"
fi
[ "$status" -eq 0 ] || exit "$status"

# The normal build also makes the Debian package, and checks and tries it unpacked in a
# scratch root (nothing is installed on the machine).
if [ "$preset" = ci ] && [ "${KELVORAN_SKIP_PACKAGE_CHECK:-0}" != 1 ]; then
  "$top/scripts/check-package.sh" "$top/build"
fi
"$top/scripts/check-format.sh"
