#!/usr/bin/env bash
# Start-up time: `kelvoran-plot --version` against a trivial C++ program that prints one line
# through the standard library's stream, like with like: the shared C++ run-time (the default
# build, BUILD-FOLDER) against a trivial program linked the same way, and a build with the
# run-time linked in (KELVORAN_STATIC_RUNTIME=ON, made here in BUILD-FOLDER-static) against a
# trivial program linked statically too. The goal is within 1.5 times for the build that is
# shipped, the shared one (the exit status says whether it is met); the static pair is shown
# beside it, and the last line says what the static run-time saves.
# Usage: bench/startup.sh [BUILD-FOLDER]   (default: build)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
static_build=$build-static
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

echo "startup.sh: building kelvoran-plot with the static C++ run-time in $static_build" >&2
cmake -S "$top" -B "$static_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVORAN_STATIC_RUNTIME=ON -DKELVORAN_TESTS=OFF -DKELVORAN_BENCHMARKS=OFF >/dev/null
cmake --build "$static_build" --target kelvoran-plot -j"$(nproc)" >/dev/null
static_program=$static_build/kelvoran-plot

# Each pair must really be linked as it says.
loads_libstdcxx() { readelf -d "$1" | grep -q 'NEEDED.*libstdc++'; }
loads_libstdcxx "$program" || { echo "startup.sh: $program has no shared C++ run-time" >&2; exit 2; }
if loads_libstdcxx "$static_program"; then
  echo "startup.sh: $static_program loads the shared C++ run-time" >&2
  exit 2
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
# With the build's hardening (symbols bound at start, -z now, costs a little), the trivial
# programs get it too.
hardening=()
if readelf -d "$program" | grep -q BIND_NOW; then
  hardening=(-fstack-protector-strong -fPIE -pie -Wl,-z,relro -Wl,-z,now)
fi
"${CXX:-c++}" -std=c++20 -O2 "${hardening[@]}" -Wl,--as-needed -o "$work/hello-shared" \
  "$work/hello.cpp"
"${CXX:-c++}" -std=c++20 -O2 "${hardening[@]}" -Wl,--as-needed -static-libstdc++ \
  -static-libgcc -o "$work/hello-static" "$work/hello.cpp"

hyperfine --warmup 20 --min-runs 300 -N --export-json "$work/result.json" \
  -n "trivial, shared" "$work/hello-shared" -n "kelvoran-plot, shared" "$program --version" \
  -n "trivial, static" "$work/hello-static" -n "kelvoran-plot, static" "$static_program --version"

python3 - "$work/result.json" <<'PY'
import json, sys
mean = [r["mean"] for r in json.load(open(sys.argv[1]))["results"]]
hello_shared, plot_shared, hello_static, plot_static = mean
for kind, plot, hello, goal in (("shared", plot_shared, hello_shared, " (goal: at most 1.5)"),
                                ("static", plot_static, hello_static, "")):
    print(f"{kind} C++ run-time: kelvoran-plot --version {plot * 1e3:.3f} ms, trivial program "
          f"{hello * 1e3:.3f} ms, ratio {plot / hello:.2f}{goal}")
print(f"the static run-time saves {(plot_shared - plot_static) * 1e3:.3f} ms a start")
sys.exit(0 if plot_shared / hello_shared <= 1.5 else 1)
PY
