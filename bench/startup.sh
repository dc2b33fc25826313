#!/usr/bin/env bash
# Start-up time: `kelvoran-plot --version` against a trivial C++ program that prints one
# line through the standard library's stream (so both load libstdc++), built here. The goal
# is within 1.5 times.
# Usage: bench/startup.sh [BUILD-FOLDER]   (default: build)
set -eu
build=$(cd "${1:-build}" && pwd)
program=$build/kelvoran-plot
[ -x "$program" ] || { echo "startup.sh: $program not built" >&2; exit 2; }
if ! command -v hyperfine >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y hyperfine >/dev/null
  else
    echo "startup.sh: hyperfine is missing (apt-get install hyperfine)" >&2
    exit 2
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/hello.cpp" <<'CPP'
#include <iostream>
int main() {
  std::cout << "hello 1.1.0\n";
  return 0;
}
CPP
"${CXX:-c++}" -std=c++20 -O2 -o "$work/hello" "$work/hello.cpp"

hyperfine --warmup 20 --min-runs 300 -N --export-json "$work/result.json" \
  "$work/hello" "$program --version"

python3 - "$work/result.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
hello, plot = (r["mean"] for r in results)
ratio = plot / hello
print(f"kelvoran-plot --version: {plot * 1e3:.3f} ms, trivial program: {hello * 1e3:.3f} ms, "
      f"ratio {ratio:.2f} (goal: at most 1.5)")
sys.exit(0 if ratio <= 1.5 else 1)
PY
