#!/bin/sh
# Builds kelvoran-plot for the browser: build/web/kelvoran-plot.html, one self-contained page
# that opens from file:// or any static web server, with no network. Needs Debian's
# emscripten (scripts/deps.sh --tests installs it). Incremental: a second run rebuilds only
# what changed.
#   scripts/build-web.sh [BUILD_FOLDER]     (default build/web)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/web}
if ! command -v emcmake >/dev/null 2>&1; then
  echo "build-web: emcmake not found: apt-get install emscripten" >&2
  exit 1
fi
# The compiler's JavaScript optimizer needs acorn: Debian's node finds it by itself, another
# node on the PATH only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# A distribution's flags are for the native programs (a package build exports its hardening
# ones): they mean nothing to WebAssembly, and some of them stop its compiler.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVORAN_HARDENING=OFF >/dev/null
fi
cmake --build "$build" -j"${KELVORAN_JOBS:-6}"
echo "build-web: $build/kelvoran-plot.html ($(wc -c <"$build/kelvoran-plot.html") bytes)"
