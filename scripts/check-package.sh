#!/usr/bin/env bash
# Builds the Debian package the Debian way (dpkg-buildpackage, in a copy of the source),
# checks it with lintian, unpacks it into a scratch root (dpkg -x) and tries it there: the
# files it holds, the programs (hardened, on the shared C++ run-time), the manual pages, the
# bash completion, and the package's own tests (debian/tests) run against the unpacked
# programs. Nothing is installed on the system and no root is needed.
# Usage: scripts/check-package.sh [BUILD-FOLDER]   (default: build; the package is made in
# BUILD-FOLDER/package)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$top/build}" && cd "${1:-$top/build}" && pwd)
package=kelvoran-plot
log() { echo "check-package: $*"; }
fail() {
  echo "check-package: FAILED: $*" >&2
  exit 1
}

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
out=$build/package
rm -rf "$out"
source_copy=$out/$package-$version
mkdir -p "$source_copy"
# The source as a tarball of it would hold it: no build folders (this one included, wherever
# it is), no version control, not the browser test's npm packages.
excludes=(--exclude=./build --exclude='./build-*' --exclude=./.git --exclude='./obj-*'
  --exclude=./tests/web/node_modules)
case $build in "$top"/*) excludes+=(--exclude="./${build#"$top"/}") ;; esac
tar -C "$top" "${excludes[@]}" -cf - . | tar -C "$source_copy" -xf -

# At most 6 compilers at once: the machines this runs on are shared.
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
# The source package and the binary one, so that lintian sees both.
(cd "$source_copy" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc) \
  >"$out/build.log" 2>&1 || { tail -40 "$out/build.log" >&2; fail "dpkg-buildpackage (log: $out/build.log)"; }
deb=$out/${package}_${version}_$(dpkg --print-architecture).deb
changes=${deb%.deb}.changes
[ -f "$deb" ] && [ -f "$changes" ] && [ -f "$out/${package}_$version.dsc" ] ||
  fail "dpkg-buildpackage made no $(basename "$deb"), .dsc and .changes"
log "built $(basename "$deb") ($(stat -c %s "$deb") bytes) and the source package" \
  "($(stat -c %s "$out/${package}_$version.tar.xz") bytes) with dpkg-buildpackage"

# lintian, pedantic, on the .changes (source and binary packages): nothing at all (lintian's
# own note on running as root aside).
lintian_out=$(lintian --pedantic "$changes" 2>&1 | grep -v "running with root privileges" || true)
if [ -n "$lintian_out" ]; then
  echo "$lintian_out" >&2
  fail "lintian --pedantic has something to say"
fi
log "lintian --pedantic: clean"

root=$out/root
dpkg -x "$deb" "$root"
# What dpkg -L would list once installed: the package's own file list.
listed=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||')
for path in /usr/bin/kelvoran-plot /usr/bin/kelvoran-prn \
  /usr/share/man/man1/kelvoran-plot.1.gz /usr/share/man/man1/kelvoran-prn.1.gz \
  /usr/share/doc/kelvoran-plot/README.md.gz /usr/share/doc/kelvoran-plot/README.examples.md \
  /usr/share/doc/kelvoran-plot/copyright /usr/share/doc/kelvoran-plot/changelog.gz \
  /usr/share/doc/kelvoran-plot/docs/plot_sixel.png /usr/share/doc/kelvoran-plot/examples \
  /usr/share/kelvoran-plot/examples/iris.dat /usr/share/kelvoran-plot/examples/anscombe.dat \
  /usr/share/kelvoran-plot/examples/wine.dat \
  /usr/share/applications/kelvoran-plot.desktop \
  /usr/share/icons/hicolor/scalable/apps/kelvoran-plot.svg \
  /usr/share/mime/packages/kelvoran-plot.xml \
  /usr/share/bash-completion/completions/kelvoran-plot \
  /usr/share/bash-completion/completions/kelvoran-prn \
  /usr/share/kelvoran-plot/web/kelvoran-plot.html; do
  grep -qxF "$path" <<<"$listed" || fail "the package does not list $path"
  [ -e "$root$path" ] || fail "$path is listed but not unpacked"
done
log "unpacked into $root: $(grep -c . <<<"$listed") paths, the expected ones among them"

# The C++ run-time is the distribution's shared library, and the package depends on it.
grep -q 'NEEDED.*libstdc++' <<<"$(readelf -d "$root/usr/bin/kelvoran-plot")" ||
  fail "kelvoran-plot does not load the shared C++ run-time"
dpkg-deb -f "$deb" Depends | grep -q 'libstdc++6' || fail "the package does not depend on libstdc++6"
# libcups is loaded at run time, for the print queues: the package names it, the program's
# start does not need it.
dpkg-deb -f "$deb" Depends | grep -q 'libcups2' || fail "the package does not depend on libcups2"
if grep -q 'NEEDED.*libcups' <<<"$(readelf -d "$root/usr/bin/kelvoran-plot")"; then
  fail "kelvoran-plot needs libcups to start"
fi

# Hardened as a distribution builds: position-independent, relocations read-only and bound at
# start, fortified calls in use.
for program in "$root/usr/bin/kelvoran-plot" "$root/usr/bin/kelvoran-prn"; do
  # Read whole first: grep -q would stop readelf early, a failure under pipefail.
  header=$(readelf -h "$program") segments=$(readelf -lW "$program")
  dynamic=$(readelf -d "$program") symbols=$(readelf --dyn-syms -W "$program")
  grep -q 'Type: *DYN' <<<"$header" || fail "$program is not position-independent"
  grep -q GNU_RELRO <<<"$segments" || fail "$program has no read-only relocations"
  grep -q BIND_NOW <<<"$dynamic" || fail "$program does not bind its symbols at start"
  grep -q '__[a-z_]*_chk@' <<<"$symbols" || fail "$program calls no fortified function"
done

said=$("$root/usr/bin/kelvoran-plot" --version | head -1)
[ "$said" = "kelvoran-plot ${version%-*}" ] || fail "kelvoran-plot --version says '$said'"
"$root/usr/bin/kelvoran-prn" --version >/dev/null || fail "kelvoran-prn --version"
log "$said, hardened"

# The manual pages, found as man finds installed ones, format and name what they must.
pages=$(MANPATH=$root/usr/share/man man -w kelvoran-plot kelvoran-prn) ||
  fail "man -w kelvoran-plot kelvoran-prn"
[ "$pages" = "$root/usr/share/man/man1/kelvoran-plot.1.gz"$'\n'"$root/usr/share/man/man1/kelvoran-prn.1.gz" ] ||
  fail "man -w found: $pages"
for page in kelvoran-plot kelvoran-prn; do
  text=$(MANPATH=$root/usr/share/man MANWIDTH=80 man "$page" 2>/dev/null) || fail "man $page"
  for part in OPTIONS "EXIT STATUS" "REPORTING BUGS"; do
    grep -q "^$part" <<<"$text" || fail "man $page has no $part"
  done
done
log "man pages: OPTIONS, EXIT STATUS and REPORTING BUGS in both"

for program in kelvoran-plot kelvoran-prn; do
  bash -c 'source "$1" && complete -p "$2" >/dev/null' _ \
    "$root/usr/share/bash-completion/completions/$program" "$program" ||
    fail "the completion of $program does not load"
done
log "bash completion loads for both programs"

# The package's own tests, as autopkgtest runs them but against the unpacked programs:
# autopkgtest itself would install the package on the machine it runs on.
for test in $(sed -n 's/^Tests: *//p' "$top/debian/tests/control"); do
  scratch=$(mktemp -d "$out/test-$test.XXXX")
  KELVORAN_ROOT=$root AUTOPKGTEST_TMP=$scratch "$top/debian/tests/$test" >"$out/test-$test.log" 2>&1 ||
    { cat "$out/test-$test.log" >&2; fail "debian/tests/$test"; }
  sed "s/^/check-package: $test: /" "$out/test-$test.log"
done
log "the package passes"
