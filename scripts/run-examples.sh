#!/usr/bin/env bash
# Builds the program and starts it in examples/, where the bundled data files are. Only what
# the program needs is installed and built: no tests, no benchmarks.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
"$top/scripts/configure.sh" default build -DKELVORAN_TESTS=OFF -DKELVORAN_BENCHMARKS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target kelvoran-plot kelvoran-prn
cd "$top/examples"
exec "$top/build/kelvoran-plot"
