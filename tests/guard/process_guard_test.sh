#!/usr/bin/env bash
# process_guard, directly and as the test runner sees it: a command's status passes through; a
# process left running (even in a session of its own) fails the run, is named, and is killed;
# one that ends within the grace does not count. Then a scratch CMake project registers a
# leaking and a tidy end-to-end script as the real suite does (tests/e2e/e2e_tests.cmake), and
# ctest must fail the leaking one by name and pass the other.
set -u
guard=$(realpath "${1:?usage: process_guard_test.sh PROCESS_GUARD SOURCE_DIR}")
top=${2:?usage: process_guard_test.sh PROCESS_GUARD SOURCE_DIR}
source "$(dirname "$0")/../scripts/script_test_lib.sh"
# A sleep of a length no other process has, to be found by its command line.
tag() { echo "3600.$$$1"; }
running() { pgrep -f "sleep $1" >/dev/null; }

for expected in 0 3 77; do
  "$guard" pass sh -c "exit $expected" 2>"$scratch/err"
  status=$?
  [ "$status" -eq "$expected" ] || fail "exit $expected came through as $status"
  [ -s "$scratch/err" ] && fail "a tidy command got a report: $(cat "$scratch/err")"
done

# Left behind: one in the background, one that left for a session of its own.
t1=$(tag 1) t2=$(tag 2)
"$guard" leaky sh -c "sleep $t1 & setsid sleep $t2 & exit 0" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "a leaking command: status $status, expected 1"
grep -q "process_guard: leaky left 2 process(es) running" "$scratch/err" ||
  fail "the leak is not reported by name: $(cat "$scratch/err")"
grep -q "sleep $t1" "$scratch/err" && grep -q "sleep $t2" "$scratch/err" ||
  fail "the processes left are not named: $(cat "$scratch/err")"
running "$t1" && fail "sleep $t1 is still running after the guard"
running "$t2" && fail "sleep $t2 is still running after the guard"

# A command that fails and leaks keeps its own status.
t3=$(tag 3)
"$guard" failing sh -c "setsid sleep $t3 & exit 5" 2>/dev/null
status=$?
[ "$status" -eq 5 ] || fail "a failing, leaking command: status $status, expected 5"
running "$t3" && fail "sleep $t3 is still running after the guard"

# A server told to quit that takes a moment does not count.
"$guard" slow_end sh -c "setsid sleep 0.5 & exit 0" 2>"$scratch/err"
status=$?
[ "$status" -eq 0 ] || fail "a process ending within the grace failed the run: $(cat "$scratch/err")"

# The suite as ctest runs it.
if command -v cmake >/dev/null && command -v ctest >/dev/null; then
  project=$scratch/project
  mkdir -p "$project/e2e"
  t4=$(tag 4)
  printf '#!/bin/sh\nsetsid sleep %s </dev/null >/dev/null 2>&1 &\nexit 0\n' "$t4" >"$project/e2e/leaky_e2e.sh"
  printf '#!/bin/sh\nsleep 0.1 &\nwait\nexit 0\n' >"$project/e2e/tidy_e2e.sh"
  chmod +x "$project"/e2e/*.sh
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(guard_probe NONE)
enable_testing()
include($top/tests/e2e/e2e_tests.cmake)
kelvoran_e2e_tests($project/e2e $project/build $project $guard)
CMAKE
  if cmake -S "$project" -B "$project/build" >"$scratch/cmake.log" 2>&1; then
    (cd "$project/build" && ctest --output-on-failure) >"$scratch/ctest.log" 2>&1
    status=$?
    [ "$status" -ne 0 ] || fail "ctest passed a leaking test"
    grep -qE "Test +#[0-9]+: e2e\.leaky_e2e .*Failed" "$scratch/ctest.log" ||
      fail "ctest does not name the leaking test as failed: $(cat "$scratch/ctest.log")"
    grep -qE "Test +#[0-9]+: e2e\.tidy_e2e .*Passed" "$scratch/ctest.log" ||
      fail "the tidy test did not pass: $(cat "$scratch/ctest.log")"
    grep -q "process_guard: e2e.leaky_e2e left 1 process(es) running" "$scratch/ctest.log" ||
      fail "the ctest output does not say what was left: $(cat "$scratch/ctest.log")"
    running "$t4" && fail "sleep $t4 is still running after ctest"
  else
    fail "the scratch project did not configure: $(cat "$scratch/cmake.log")"
  fi
fi

finish
