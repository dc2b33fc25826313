#!/bin/sh
# Builds kelvoran-plot for the browser: build/web/kelvoran-plot.html, one self-contained page
# that opens from file:// or any static web server, with no network. Needs Debian's
# emscripten (scripts/deps.sh --tests installs it) and ninja-build. Incremental: a second run
# rebuilds only what changed.
#   scripts/build-web.sh [BUILD_FOLDER]     (default build/web)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/web}
for tool in emcmake:emscripten ninja:ninja-build; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "build-web: ${tool%%:*} not found: apt-get install ${tool#*:}" >&2
    exit 1
  fi
done
# The compiler's JavaScript optimizer needs acorn: Debian's node finds it by itself, another
# node on the PATH only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# A distribution's flags are for the native programs (a package build exports its hardening
# ones): they mean nothing to WebAssembly, and some of them stop its compiler.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
# One build at a time in a folder: scripts/test.sh builds the page beside the native programs,
# and the browser test, started meanwhile, waits here for that build, then finds the page
# built.
mkdir -p "$build"
exec 9>"$build/.build-web.lock"
flock 9
# With Ninja, as the native programs: Make's own work was a fifth of the page's build.
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVORAN_HARDENING=OFF \
    >/dev/null
fi
cmake --build "$build" -j"${KELVORAN_JOBS:-6}"
echo "build-web: $build/kelvoran-plot.html ($(wc -c <"$build/kelvoran-plot.html") bytes)"
