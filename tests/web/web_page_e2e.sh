#!/bin/sh
# The page in a real browser: builds kelvoran-plot.html (scripts/build-web.sh, into
# BUILD/web), installs puppeteer-core from tests/web's lock file when it is not there, and
# runs tests/web/page_test.mjs in Debian's headless chromium against the native programs of
# BUILD. Exit status 77 (skipped) when emscripten, ninja, chromium, node, npm or pdftoppm is
# missing.
#   tests/web/web_page_e2e.sh BUILD SOURCE
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
for tool in emcmake ninja chromium node npm pdftoppm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is missing (scripts/deps.sh --tests installs it)"
    exit 77
  fi
done
if [ ! -d "$source/tests/web/node_modules/puppeteer-core" ]; then
  if ! (cd "$source/tests/web" && npm ci --no-audit --no-fund >/dev/null); then
    echo "skipped: npm could not install puppeteer-core"
    exit 77
  fi
fi
"$source/scripts/build-web.sh" "$build/web"
# The native programs may be a sanitizer build (scripts/test.sh --asan): the terminal
# library's allocations are the known leaks of the e2e tests.
export LSAN_OPTIONS="suppressions=$source/tests/e2e/lsan.supp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
node "$source/tests/web/page_test.mjs" "$build/web/kelvoran-plot.html" "$build" "$source" "$work"
