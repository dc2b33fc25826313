#!/usr/bin/env bash
# Start-up time: `kelvoran-plot --version` against a hello program (one line through the
# standard library's stream) linked to the very same shared libraries, so that both pay the
# same loading and binding and the ratio shows what the program's own start costs. The goal:
# at most 1.5 times, for the build that is shipped (BUILD-FOLDER, shared libraries; the exit
# status says whether it is met).
#
# Shown beside it, built here: the C++ run-time linked in (KELVORAN_STATIC_RUNTIME=ON, in
# BUILD-FOLDER-static) and every library linked in as a static position-independent program
# (KELVORAN_STATIC_PIE=ON, in BUILD-FOLDER-static-pie), against a hello linked the same way,
# and each against the shipped build.
#
# All six commands run once a round, interleaved (bench/interleaved.py), each timed alone by
# bench/drive_session.c (wait4, from its start to its end) on a pseudo-terminal. Printed: the
# medians, and the median of the per-round ratios with its quartiles.
# Usage: bench/startup.sh [BUILD-FOLDER]   (default: build); RUNS=N rounds (default 300)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${RUNS:-300}
program=$build/kelvoran-plot
[ -x "$program" ] || { echo "startup.sh: $program not built" >&2; exit 2; }

for kind in static static-pie; do
  case $kind in
    static) option=-DKELVORAN_STATIC_RUNTIME=ON ;;
    static-pie) option=-DKELVORAN_STATIC_PIE=ON ;;
  esac
  echo "startup.sh: building kelvoran-plot ($kind) in $build-$kind" >&2
  cmake -S "$top" -B "$build-$kind" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$option" \
    -DKELVORAN_TESTS=OFF -DKELVORAN_BENCHMARKS=OFF >/dev/null
  cmake --build "$build-$kind" --target kelvoran-plot -j"$(nproc)" >/dev/null
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drive=$work/drive_session
"${CC:-cc}" -std=c11 -O2 -Wall -Wextra -o "$drive" "$top/bench/drive_session.c"
cat >"$work/hello.cpp" <<'CPP'
#include <iostream>
int main() {
  std::cout << "hello 1.1.0\n";
  return 0;
}
CPP
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort; }
# The build's hardening (symbols bound at start with -z now costs a little) for the hellos too.
hardening=()
if readelf -d "$program" | grep -q BIND_NOW; then
  hardening=(-fstack-protector-strong -fPIE -pie -Wl,-z,relro -Wl,-z,now)
fi
libraries=()
for library in $(needed "$program"); do libraries+=("-l:$library"); done
static_libraries=()
for library in $(needed "$build-static/kelvoran-plot"); do static_libraries+=("-l:$library"); done
cxx=${CXX:-c++}
"$cxx" -std=c++20 -O2 "${hardening[@]}" -o "$work/hello-shared" "$work/hello.cpp" \
  -Wl,--no-as-needed "${libraries[@]}"
"$cxx" -std=c++20 -O2 "${hardening[@]}" -static-libstdc++ -static-libgcc \
  -o "$work/hello-static" "$work/hello.cpp" -Wl,--no-as-needed "${static_libraries[@]}"
"$cxx" -std=c++20 -O2 -fPIE -static-pie -Wl,-z,relro -Wl,-z,now -o "$work/hello-static-pie" \
  "$work/hello.cpp"

# Each pair must really be linked as it says.
[ "$(needed "$program")" = "$(needed "$work/hello-shared")" ] ||
  { echo "startup.sh: the hello does not load the program's libraries" >&2; exit 2; }
[ "$(needed "$build-static/kelvoran-plot")" = "$(needed "$work/hello-static")" ] ||
  { echo "startup.sh: the static hello does not load the program's libraries" >&2; exit 2; }
needed "$build-static/kelvoran-plot" | grep -q libstdc &&
  { echo "startup.sh: the static build loads the shared C++ run-time" >&2; exit 2; }
for static_pie in "$build-static-pie/kelvoran-plot" "$work/hello-static-pie"; do
  file -L "$static_pie" | grep -q 'static-pie linked' ||
    { echo "startup.sh: $static_pie is not static-pie linked" >&2; exit 2; }
done
echo "startup.sh: the shipped build loads: $(needed "$program" | tr '\n' ' ')" >&2

terminal="-e TERM=xterm-256color"
python3 "$top/bench/interleaved.py" "$runs" 20 "$work/startup.json" \
  hello-shared "$drive $terminal -- $work/hello-shared" \
  plot-shared "$drive $terminal -- $program --version" \
  hello-static "$drive $terminal -- $work/hello-static" \
  plot-static "$drive $terminal -- $build-static/kelvoran-plot --version" \
  hello-static-pie "$drive $terminal -- $work/hello-static-pie" \
  plot-static-pie "$drive $terminal -- $build-static-pie/kelvoran-plot --version"

python3 - "$top/bench" "$work/startup.json" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from interleaved import describe, load, median, ratio_summary
rounds = load(sys.argv[2])
def ms(name):
    return median(r[name]["wall"] for r in rounds) * 1e3
def ratio(a, b):
    return describe(ratio_summary(rounds, lambda r: r[a]["wall"], lambda r: r[b]["wall"]))
goal = ratio_summary(rounds, lambda r: r["plot-shared"]["wall"],
                     lambda r: r["hello-shared"]["wall"])[0]
print(f"{'build':34}{'kelvoran-plot':>14}{'hello':>10}   ratio [quartiles]   against shared")
for kind, label in (("shared", "shared libraries (shipped)"),
                    ("static", "C++ run-time linked in"),
                    ("static-pie", "static-pie, every library in")):
    print(f"{label:34}{ms('plot-' + kind):10.3f} ms{ms('hello-' + kind):7.3f} ms   "
          f"{ratio('plot-' + kind, 'hello-' + kind):19}"
          f"{ratio('plot-' + kind, 'plot-shared') if kind != 'shared' else ''}")
print(f"goal: the shipped build at most 1.5 times its hello: {goal:.2f} "
      f"{'met' if goal <= 1.5 else 'MISSED'} (medians of wall time, the process alone)")
sys.exit(0 if goal <= 1.5 else 1)
PY
