#!/bin/sh
# The page's size and timings (bench/README.md): builds it (scripts/build-web.sh), prints its
# size, then the times of bench/web_page.mjs in headless chromium.
#   bench/web_page.sh [BUILD_FOLDER] [RUNS]      (default build/web, 10)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build/web}
"$top/scripts/build-web.sh" "$build" >/dev/null
echo "page: $(wc -c <"$build/kelvoran-plot.html") bytes"
node "$top/bench/web_page.mjs" "$(cd "$build" && pwd)/kelvoran-plot.html" "${2:-10}"
