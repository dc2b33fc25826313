#!/usr/bin/env bash
# A link another user planted in a shared folder (sticky, world-writable, as /tmp): neither
# the printer file nor kelvoran-prn's output is written through it, whatever the system's
# fs.protected_symlinks; links of one's own, and links elsewhere, are followed as usual. Runs
# as root, with a user, a folder and links of its own; skipped otherwise.
set -u
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
SOURCE_DIR=$(cd "${2:?source folder}" && pwd)
export LSAN_OPTIONS=suppressions=$SOURCE_DIR/tests/e2e/lsan.supp
if [ "$(id -u)" != 0 ] || ! command -v useradd >/dev/null; then
  echo "planted_link_e2e: needs root and useradd; skipped"
  exit 77
fi
PLOT=$BUILD_DIR/kelvoran-plot
PRN=$BUILD_DIR/kelvoran-prn
WORK=$(mktemp -d)
PLANTER=kvplant$$
failures=0
cleanup() {
  userdel "$PLANTER" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
useradd -M -N -s /usr/sbin/nologin "$PLANTER" || { echo "planted_link_e2e: useradd failed; skipped"; exit 77; }

shared=$WORK/shared
mkdir -m 1777 "$shared"
private=$WORK/private
mkdir -m 0755 "$private"
target=$WORK/target
echo "precious" >"$target"
# plant NAME FOLDER OWNER: a link NAME in FOLDER to the target, owned by OWNER.
plant() {
  ln -s "$target" "$2/$1"
  chown -h "$3" "$2/$1"
}
plant planted.prn "$shared" "$PLANTER"
plant planted.png "$shared" "$PLANTER"
plant own.prn "$shared" root
plant elsewhere.prn "$private" "$PLANTER"

cd "$SOURCE_DIR/examples"
KEYS='iris.dat\r1,2,3\r4\r\r\r\r\r\r  \rg  q'
# print_to PATH: a piped print of the plot to PATH; its status, its standard error in ERR.
print_to() {
  printf "$KEYS" | KELVORAN_LPT1=$1 "$PLOT" >/dev/null 2>"$WORK/err"
}

print_to "$shared/planted.prn"
status=$?
[ "$status" != 0 ] || fail "the print through the planted link succeeded"
grep -q "symbolic link another user put in a shared folder" "$WORK/err" ||
  fail "no word of the planted link: $(cat "$WORK/err")"
[ "$(cat "$target")" = precious ] || fail "the target was written through the planted link"

# kelvoran-prn's output, named plainly, through a planted link: refused, the target kept.
print_to "$WORK/job.pcl" || fail "a plain print failed: $(cat "$WORK/err")"
"$PRN" -o "$shared/planted.png" "$WORK/job.pcl" 2>"$WORK/err" && fail "kelvoran-prn wrote through the planted link"
grep -q "symbolic link another user put in a shared folder" "$WORK/err" ||
  fail "kelvoran-prn: no word of the planted link: $(cat "$WORK/err")"
[ "$(cat "$target")" = precious ] || fail "kelvoran-prn replaced the target through the planted link"

# One's own link in the shared folder, and another user's in a private folder: followed.
for link in "$shared/own.prn" "$private/elsewhere.prn"; do
  echo "precious" >"$target"
  print_to "$link" || fail "$link: status $? ($(cat "$WORK/err"))"
  [ "$(stat -c %s "$target")" -gt 9 ] || fail "$link: the print did not reach the link's target"
done

[ "$failures" = 0 ] || { echo "planted_link_e2e: $failures failure(s)"; exit 1; }
echo "planted_link_e2e: passed"
