#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, checks it with lintian, installs
# it with apt-get as a user would, tries the installed programs and manual pages, and removes
# it again. Needs root for the install; run as another user it only says what it skipped.
# Usage: scripts/check-package.sh [BUILD-FOLDER]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
package=kelvoran-plot
log() { echo "check-package: $*"; }
fail() {
  echo "check-package: FAILED: $*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  log "skipped: installing the package needs root (apt-get install ./build/${package}_*.deb)"
  exit 0
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
  log "skipped: $package is installed already, and this check would replace and remove it"
  exit 0
fi

rm -f "$build"/${package}_*.deb
(cd "$build" && cpack -G DEB) >"$build/check-package-cpack.log" 2>&1 ||
  { cat "$build/check-package-cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$build"/${package}_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one ${package}_*.deb in $build"
deb=${debs[0]}
log "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# lintian: no error; its warnings are shown.
lintian_out=$(lintian "$deb" 2>&1 | grep -v "running with root privileges" || true)
[ -z "$lintian_out" ] || echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then fail "lintian reports errors"; fi
log "lintian: no error"

work=$(mktemp -d)
cleanup() {
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    apt-get remove -y -qq -o DPkg::Lock::Timeout=300 --purge "$package" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Another apt-get may hold the lock for a while (the dependencies of a parallel build).
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install $deb"; }
log "installed"

listed=$(dpkg -L "$package")
for path in /usr/bin/kelvoran-plot /usr/bin/kelvoran-prn \
  /usr/share/man/man1/kelvoran-plot.1.gz /usr/share/man/man1/kelvoran-prn.1.gz \
  /usr/share/doc/kelvoran-plot/README.md /usr/share/doc/kelvoran-plot/README.examples.md \
  /usr/share/doc/kelvoran-plot/copyright /usr/share/doc/kelvoran-plot/changelog.Debian.gz \
  /usr/share/kelvoran-plot/examples/iris.dat /usr/share/kelvoran-plot/examples/anscombe.dat \
  /usr/share/kelvoran-plot/examples/wine.dat; do
  grep -qxF "$path" <<<"$listed" || fail "dpkg -L $package does not list $path"
  [ -e "$path" ] || fail "$path is listed but not installed"
done
# The web page goes in when scripts/build-web.sh built it into the build folder (the browser
# test does), byte for byte.
if [ -f "$build/web/kelvoran-plot.html" ]; then
  page=/usr/share/kelvoran-plot/web/kelvoran-plot.html
  grep -qxF "$page" <<<"$listed" || fail "dpkg -L $package does not list $page"
  cmp -s "$page" "$build/web/kelvoran-plot.html" || fail "$page is not the page that was built"
  log "the web page is installed"
fi

# The C++ run-time is the distribution's shared library, and the package depends on it.
grep -q 'NEEDED.*libstdc++' <<<"$(readelf -d /usr/bin/kelvoran-plot)" ||
  fail "kelvoran-plot does not load the shared C++ run-time"
dpkg-query -W -f='${Depends}' "$package" | grep -q 'libstdc++6' ||
  fail "the package does not depend on libstdc++6"

# Hardened as a distribution builds: position-independent, relocations read-only and bound at
# start, fortified calls in use.
for program in /usr/bin/kelvoran-plot /usr/bin/kelvoran-prn; do
  # Read whole first: grep -q would stop readelf early, a failure under pipefail.
  header=$(readelf -h "$program") segments=$(readelf -lW "$program")
  dynamic=$(readelf -d "$program") symbols=$(readelf --dyn-syms -W "$program")
  grep -q 'Type: *DYN' <<<"$header" || fail "$program is not position-independent"
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
  grep -q BIND_NOW <<<"$dynamic" || fail "$program does not bind its symbols at start"
  grep -q '__[a-z_]*_chk@' <<<"$symbols" || fail "$program calls no fortified function"
done

version=$(/usr/bin/kelvoran-plot --version)
[ "$version" = "kelvoran-plot $(dpkg-query -W -f='${Version}' "$package" | sed 's/-[^-]*$//')" ] ||
  fail "kelvoran-plot --version says '$version'"
/usr/bin/kelvoran-prn --version >/dev/null || fail "kelvoran-prn --version"
log "$version, hardened"

pages=$(man -w kelvoran-plot kelvoran-prn) || fail "man -w kelvoran-plot kelvoran-prn"
[ "$pages" = $'/usr/share/man/man1/kelvoran-plot.1.gz\n/usr/share/man/man1/kelvoran-prn.1.gz' ] ||
  fail "man -w found: $pages"
man_text=$(MANWIDTH=80 man kelvoran-plot 2>/dev/null) || fail "man kelvoran-plot"
grep -q "KELVORAN_LPT1" <<<"$man_text" || fail "man kelvoran-plot shows no KELVORAN_LPT1"
log "man -w: $(tr '\n' ' ' <<<"$pages")"

# Sessions with the keys from a pipe, in the installed examples folder: iris.dat, Y 1,2,3
# against X 4, printed on the PCL printer (p, g), then Quit; and one whose keys run out at
# the second prompt, which leaves that screen on the standard output.
piped_run() {
  local keys=$1 status=0
  (cd /usr/share/kelvoran-plot/examples &&
    printf "$keys" | KELVORAN_LPT1="$work/iris.prn" NO_COLOR=1 timeout 60 \
      /usr/bin/kelvoran-plot >"$work/screen.txt" 2>"$work/errors.txt") || status=$?
  echo "$status"
}
status=$(piped_run 'iris.dat\n1,2,3\n4\ncm\npetal width\nIris\n\n\n  pg  q')
[ "$status" -eq 0 ] || { cat "$work/errors.txt" >&2; fail "the piped session ended with $status"; }
[ -s "$work/iris.prn" ] || fail "the piped session printed nothing"
/usr/bin/kelvoran-prn -o "$work/iris.png" "$work/iris.prn" 2>/dev/null ||
  fail "the installed kelvoran-prn could not render the print"
[ "$(head -c 8 "$work/iris.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "kelvoran-prn wrote no PNG"
log "piped session: status 0, $(stat -c %s "$work/iris.prn") printed bytes rendered"

status=$(piped_run 'iris.dat\n')
[ "$status" -eq 255 ] || fail "a piped session whose keys run out ended with $status, not 255"
grep -q "No. cases:  150" "$work/screen.txt" || fail "the last screen lacks the counts of iris.dat"
grep -q "ran out" "$work/errors.txt" || fail "no word on the keys running out"
log "piped session cut short: status 255, $(head -1 "$work/errors.txt")"

apt-get remove -y -qq -o DPkg::Lock::Timeout=300 --purge "$package" >/dev/null 2>&1 || fail "apt-get remove $package"
for path in /usr/bin/kelvoran-plot /usr/share/man/man1/kelvoran-plot.1.gz \
  /usr/share/doc/kelvoran-plot /usr/share/kelvoran-plot; do
  [ ! -e "$path" ] || fail "$path is left after the package was removed"
done
log "removed; the package passes"
