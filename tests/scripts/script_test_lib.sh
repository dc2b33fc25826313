# What the tests of the project's scripts share, sourced after `set -u`: a scratch folder
# removed at the end ($scratch), fail MESSAGE to count a failure, and finish to end with the
# verdict, named after the test script.
test_name=$(basename "$0" .sh)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/$test_name.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
  [ "$failures" -eq 0 ] || { echo "$test_name: $failures failure(s)"; exit 1; }
  echo "$test_name: passed"
  exit 0
}
