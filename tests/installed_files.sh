#!/usr/bin/env bash
# The build installed into a scratch root (as the package's build installs it, prefix /usr)
# passes the package's own tests: the piped sessions and the desktop files. Nothing outside
# the scratch root changes.
# Usage: tests/installed_files.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
source_dir=$1
build_dir=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build_dir" --prefix /usr >/dev/null
for test in $(sed -n 's/^Tests: *//p' "$source_dir/debian/tests/control"); do
  mkdir "$root/test-$test"
  KELVORAN_ROOT=$root AUTOPKGTEST_TMP=$root/test-$test "$source_dir/debian/tests/$test"
done
