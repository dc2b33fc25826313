#!/usr/bin/env bash
# What a larger terminal costs: the same sixel session of the iris plot (as in
# session_vs_gnuplot.sh) on pseudo-terminals of 80 x 25, 200 x 60 and 400 x 120 cells, all of
# 800 x 500 pixels, so that the picture keeps about its size and what grows is the text
# screen's margin. Interleaved: each round runs every size once, in an order that turns each
# round, and each round gives the ratio of each size to 80 x 25; the figures are the medians of
# those ratios (and of the times), so that a slow spell of a shared machine falls on all sizes
# of a round alike.
#
#   bench/big_terminals.sh [BUILD-FOLDER] [OTHER-PROGRAM]
#   RUNS=N   rounds (default 30), after 3 warm-up rounds
# With OTHER-PROGRAM (another build's kelvoran-plot) both programs run in each round, one after
# the other, and their ratios are set side by side.
# Goals: at most 1.15 at 200 x 60 and 1.3 at 400 x 120, in wall and in CPU time.
# Exit status 0 when the goals are met, 1 when one is missed, 2 when nothing was measured.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
other=${2:-}
runs=${RUNS:-30}
programs=("$build/kelvoran-plot")
[ -n "$other" ] && programs+=("$other")
for program in "${programs[@]}"; do
  [ -x "$program" ] || { echo "big_terminals.sh: $program not built" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drive=$work/drive_session
"${CC:-cc}" -std=c11 -O2 -Wall -Wextra -o "$drive" "$root/bench/drive_session.c"
cd "$root"
cat >"$work/session" <<'SESSION'
wait name:
type examples/iris.dat\r1,2,3\r4\rSepal and petal (cm)\rPetal width (cm)\rIris\r\r\r
wait display graphics
type \x20
wait \eP
type \x20
wait Operation
type q
SESSION

sizes=(80x25 200x60 400x120)
run() {  # $1: program index, $2: size, $3: usage file
  "$drive" -S "$work/session" -s "$2" -p 800x500 -r "$3" -e TERM=xterm-256color \
    -e LC_ALL=C.UTF-8 -e KELVORAN_GRAPHICS=sixel -- "${programs[$1]}" >/dev/null
}
for round in $(seq -3 "$runs"); do
  for p in "${!programs[@]}"; do
    for i in 0 1 2; do
      size=${sizes[$(((i + round + 3) % 3))]}
      file=$work/$p-$size.usage
      [ "$round" -le 0 ] && file=/dev/null
      run "$p" "$size" "$file" || { echo "big_terminals.sh: a session failed at $size" >&2; exit 2; }
    done
  done
done

python3 - "$root/bench" "$work" "${#programs[@]}" "${programs[@]}" <<'PY'
import statistics, sys
sys.path.insert(0, sys.argv[1])
from round_ratios import ratio_summary
work, count, programs = sys.argv[2], int(sys.argv[3]), sys.argv[4:]
goals = {"200x60": 1.15, "400x120": 1.3}
verdict = 0
print("| program | size | wall (median) | CPU (median) | wall / 80 x 25 | CPU / 80 x 25 | goal |")
print("|---|---|---|---|---|---|---|")
for p in range(count):
    rows = {}
    for size in ("80x25", "200x60", "400x120"):
        lines = open(f"{work}/{p}-{size}.usage").read().split("\n")
        rows[size] = [(float(w), float(u) + float(s)) for w, u, s, _ in
                      (line.split() for line in lines if line)]
    name = "this build" if p == 0 else programs[p]
    for size, runs in rows.items():
        wall = statistics.median(r[0] for r in runs) * 1e3
        cpu = statistics.median(r[1] for r in runs) * 1e3
        ratio_wall, _, _ = ratio_summary((a[0], b[0]) for a, b in zip(runs, rows["80x25"]))
        ratio_cpu, _, _ = ratio_summary((a[1], b[1]) for a, b in zip(runs, rows["80x25"]) if b[1] > 0)
        goal = goals.get(size)
        mark = ""
        if goal is not None:
            met = ratio_wall <= goal and ratio_cpu <= goal
            mark = f"{goal} {'met' if met else 'missed'}"
            if p == 0 and not met:
                verdict = 1
        print(f"| {name} | {size} | {wall:.2f} ms | {cpu:.2f} ms | {ratio_wall:.2f} | {ratio_cpu:.2f} | {mark} |")
sys.exit(verdict)
PY
