#!/usr/bin/env bash
# scripts/check-format.sh on scratch trees: it finds the files with git and without it, never
# reads standard input (given one that never ends, it must still finish), fails on a tree
# with no C++ file, and fails naming a badly laid out file.
set -u
top=${1:?usage: check_format_test.sh SOURCE_DIR}
source "$(dirname "$0")/script_test_lib.sh"

if ! command -v clang-format-14 >/dev/null && ! clang-format --version 2>/dev/null | grep -q ' 14\.'; then
  echo "skipped: clang-format 14 is missing (scripts/deps.sh --tests)"
  exit 77
fi

# Standard input that never ends: a FIFO this shell holds open for writing, so that a read of
# it blocks instead of seeing its end.
mkfifo "$scratch/stdin"
exec 3<>"$scratch/stdin"

# A PATH of every command but git.
mkdir "$scratch/no-git"
for dir in /usr/local/bin /usr/bin /bin; do
  [ -d "$dir" ] && for tool in "$dir"/*; do
    [ -e "$scratch/no-git/${tool##*/}" ] || ln -s "$tool" "$scratch/no-git/${tool##*/}"
  done
done
rm -f "$scratch/no-git/git"
env PATH="$scratch/no-git" sh -c 'command -v git' >/dev/null && fail "the PATH without git has git"

# tree NAME: a scratch source tree holding only the scripts.
tree() {
  mkdir -p "$scratch/$1/scripts"
  cp "$top/scripts/check-format.sh" "$top/scripts/source-files.sh" "$scratch/$1/scripts/"
  cp "$top/.clang-format" "$scratch/$1/"
  echo "$scratch/$1"
}

# check TREE [PATH]: runs the check in TREE with the never-ending input, at most 30 s; sets
# $status and $output.
check() {
  output=$(env PATH="${2:-$PATH}" timeout 30 bash "$1/scripts/check-format.sh" <"$scratch/stdin" 2>&1)
  status=$?
  [ "$status" -ne 124 ] || fail "check-format in $1 was still running after 30 s (reading its input?)"
}

good='int Twice(int x) { return 2 * x; }'
bad='int  Twice( int x ){return 2*x;}'

# An empty tree fails, with and without git.
empty=$(tree empty)
mkdir -p "$empty/src"
for path in "$PATH" "$scratch/no-git"; do
  check "$empty" "$path"
  [ "$status" -ne 0 ] || fail "an empty tree passed (PATH=$path): $output"
  grep -q "no C++ file" <<<"$output" || fail "an empty tree: no reason given: $output"
done

# Without git: every file on disk is found; a bad one fails the check, by name.
plain=$(tree plain)
mkdir -p "$plain/src/a" "$plain/tools" "$plain/build/src"
echo "$good" >"$plain/src/a/good.cpp"
echo "$good" >"$plain/tools/good.h"
echo "$bad" >"$plain/build/src/ignored.cpp"
check "$plain" "$scratch/no-git"
[ "$status" -eq 0 ] || fail "a laid-out tree without git failed: $output"
grep -q "check-format: 2 files" <<<"$output" || fail "without git, not the 2 files: $output"
echo "$bad" >"$plain/src/a/bad.cpp"
check "$plain" "$scratch/no-git"
[ "$status" -eq 1 ] || fail "a bad file without git: status $status: $output"
grep -q "src/a/bad.cpp" <<<"$output" || fail "the bad file is not named: $output"

# A git work tree: the tracked files only, and without git on the PATH the files on disk.
if command -v git >/dev/null; then
  repo=$(tree repo)
  mkdir -p "$repo/src"
  echo "$good" >"$repo/src/tracked.cpp"
  git -C "$repo" init -q && git -C "$repo" add src/tracked.cpp
  echo "$bad" >"$repo/src/untracked.cpp"
  check "$repo"
  [ "$status" -eq 0 ] || fail "with git, an untracked file was checked: $output"
  grep -q "check-format: 1 files" <<<"$output" || fail "with git, not the 1 tracked file: $output"
  check "$repo" "$scratch/no-git"
  [ "$status" -eq 1 ] && grep -q "src/untracked.cpp" <<<"$output" ||
    fail "a git tree without git: the file on disk was not checked: $output"
  # A git tree with nothing tracked is empty too, even with files on disk.
  git -C "$repo" rm -q --cached src/tracked.cpp
  check "$repo"
  [ "$status" -ne 0 ] || fail "a git tree tracking no file passed: $output"
fi

finish
