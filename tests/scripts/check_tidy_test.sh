#!/usr/bin/env bash
# scripts/check-tidy.sh on a scratch tree whose files it reads in one batch: files whose
# file-local names clash are still checked, a finding in one of them or in a header is
# reported as clang-tidy reports it for the file alone, and a database of no file fails.
set -u
top=${1:?usage: check_tidy_test.sh SOURCE_DIR}
source "$(dirname "$0")/script_test_lib.sh"

tidy=
for candidate in clang-tidy-14 clang-tidy; do
  command -v "$candidate" >/dev/null && "$candidate" --version </dev/null |
    grep -qE 'LLVM version 14\.' && tidy=$candidate && break
done
[ -n "$tidy" ] || { echo "skipped: clang-tidy 14 is missing (scripts/deps.sh --tests)"; exit 77; }

tree=$scratch/tree
mkdir -p "$tree/scripts" "$tree/src/lib" "$tree/build"
cp "$top/scripts/check-tidy.sh" "$top/scripts/tidy-batches.py" "$tree/scripts/"
cp "$top/.clang-tidy" "$tree/"

# No standard header, so that each run of clang-tidy is quick.
cat >"$tree/src/lib/bag.h" <<'EOF'
#pragma once
struct Bag {
  int size() const { return count; }
  bool empty() const { return count == 0; }
  int count = 0;
};
EOF
# limited NAME TYPE: src/lib/NAME.cpp, with a file-local constant kLimit of TYPE.
limited() {
  printf '#include "bag.h"\nnamespace {\nconstexpr %s kLimit = 1;\n}  // namespace\n' "$2" \
    >"$tree/src/lib/$1.cpp"
  printf '%s %sLimit() { return kLimit; }\n' "$2" "$1" >>"$tree/src/lib/$1.cpp"
}
# Two files of a file-local kLimit each, which read together do not compile.
limited first int
limited second long
cat >"$tree/src/lib/third.cpp" <<'EOF'
#include "bag.h"
int Third() { return 3; }
EOF

# database FILE...: the build's compile database of the files (src/lib/NAME.cpp).
database() {
  local first=1
  {
    echo "["
    for name in "$@"; do
      [ "$first" -eq 1 ] || echo ","
      first=0
      printf '{"directory": "%s", "file": "%s", "command": "/usr/bin/c++ -std=c++20 -Wall -c %s -o %s.o"}' \
        "$tree" "$tree/src/lib/$name.cpp" "$tree/src/lib/$name.cpp" "$name"
    done
    echo "]"
  } >"$tree/build/compile_commands.json"
}

check() {
  output=$(timeout 120 bash "$tree/scripts/check-tidy.sh" "$tree/build" 2>&1)
  status=$?
}

database first second third
check
[ "$status" -eq 0 ] || fail "clean files whose names clash failed: $output"
grep -q "check-tidy: 3 files clean" <<<"$output" || fail "not the 3 files clean: $output"
grep -q "; 1 files checked alone" <<<"$output" || fail "the clashing file was not checked alone: $output"

# A finding in the second file, which clashes with the first: the line clang-tidy gives for
# the file alone.
sed -i 's/return kLimit; }/Bag bag; return bag.size() == 0 ? 0 : kLimit; }/' "$tree/src/lib/second.cpp"
alone=$(cd "$tree" && "$tidy" -p build --quiet src/lib/second.cpp 2>&1 | grep -E ': (warning|error): ')
grep -q "readability-container-size-empty" <<<"$alone" || fail "no finding in the file alone: $alone"
check
[ "$status" -eq 1 ] || fail "a finding in a clashing file: status $status: $output"
grep -qxF "$alone" <<<"$output" || fail "not the finding of the file alone ($alone): $output"
grep -q "first.cpp\|third.cpp" <<<"$output" && fail "a clean file is named: $output"
sed -i 's/Bag bag; return bag.size() == 0 ? 0 : kLimit; }/return kLimit; }/' "$tree/src/lib/second.cpp"

# A finding in the header, in a batch that compiles: reported once, at the header's line.
database first third
echo 'inline bool Empty(const Bag& bag) { return bag.size() == 0; }' >>"$tree/src/lib/bag.h"
check
[ "$status" -eq 1 ] || fail "a finding in a header: status $status: $output"
[ "$(grep -c 'bag.h:7:.*readability-container-size-empty' <<<"$output")" -eq 1 ] ||
  fail "the header's finding is not reported once: $output"

# A database of no file of src/ or tools/ checks nothing, and fails.
echo "[]" >"$tree/build/compile_commands.json"
check
[ "$status" -ne 0 ] || fail "a database of no file passed: $output"

finish
