#!/usr/bin/env bash
# Whole sessions of kelvoran-plot against gnuplot 5.4 drawing the same plot of the iris data
# (sepal length, sepal width and petal length against petal width, as points). Each process
# runs on its own pseudo-terminal of 80 x 25 cells (800 x 500 pixels, so that both pictures
# are 640 x 480) made by bench/drive_session.c, which types each screen's keys as soon as the
# screen appears and reads all output until the process ends.
#
#   sixel:   KELVORAN_GRAPHICS=sixel   against `set terminal sixelgd size 640,480`
#            goals: wall time and CPU time at most 0.15 times gnuplot's
#   symbols: KELVORAN_GRAPHICS=symbols against `set terminal dumb size 80,25`
#            goals: wall time at most 0.7 times, CPU time at most 1.0 times gnuplot's
#   both:    peak memory (maximum resident set) at most 0.6 times gnuplot's
#
# The two run interleaved, one of each a round (bench/interleaved.py), each timed alone by the
# driver (wait4: wall from its start to its end, user + system CPU, maximum resident memory).
# Printed: the medians, and the median of the per-round ratios with its quartiles; the goals
# are judged by that median ratio.
#
# The session: at the first prompt, the file name, Y variables "1,2,3", X variable "4", three
# labels and two empty ranges typed ahead; at the instructions a key; once the picture has
# come, a key; at the first menu "q" (Quit). The program brings the terminal up to date only
# when it waits for a key, so each of those keys is typed only once its screen has come:
# typed ahead, the plot would be drawn but never shown.
#
# Usage: bench/session_vs_gnuplot.sh [BUILD-FOLDER]   (default: build)
#   RUNS=N      timed rounds (default 30), after 5 warm-up rounds
#   MODES=...   "sixel symbols" (default) or one of them
# Exit status: 0 when every goal is met, 1 when one is missed, 2 when nothing could be
# measured.
set -eu
script_name=session_vs_gnuplot.sh
source "$(dirname "$0")/comparison_lib.sh"
modes=${MODES:-sixel symbols}
if ! gnuplot -e 'set terminal' 2>&1 | grep -qw sixelgd; then
  echo "session_vs_gnuplot.sh: this gnuplot has no sixelgd terminal; terminals it has:" >&2
  gnuplot -e 'set terminal' >&2 || true
  exit 2
fi

# The picture's first bytes: a sixel image begins with DCS (ESC P); the symbols are the
# block elements (U+2580 to U+259F, E2 96 xx in UTF-8), which no text screen here holds.
for mode in sixel symbols; do
  case $mode in sixel) picture='\eP' ;; symbols) picture='\xe2\x96' ;; esac
  cat >"$work/session-$mode" <<SESSION
wait name:
type $data\r1,2,3\r4\r$vertical_label\r$horizontal_label\r$title\r\r\r
wait display graphics
type \x20
wait $picture
type \x20
wait Operation
type q
SESSION
done

for terminal in "sixelgd size 640,480" "dumb size 80,25"; do
  name=${terminal%% *}
  cat >"$work/$name.gp" <<GNUPLOT
set terminal $terminal
set title "$title"
set xlabel "$horizontal_label"
set ylabel "$vertical_label"
set key off
data = "$data"
plot data skip 1 using 4:1 with points pt 1, \
     data skip 1 using 4:2 with points pt 2, \
     data skip 1 using 4:3 with points pt 3
GNUPLOT
done

terminal_settings="-e TERM=xterm-256color -e LC_ALL=C.UTF-8"
program_command() {  # $1: sixel or symbols
  echo "$drive -S $work/session-$1 $terminal_settings -e KELVORAN_GRAPHICS=$1 -- $program"
}
gnuplot_command() {  # $1: sixelgd or dumb
  echo "$drive $terminal_settings -- gnuplot $work/$1.gp"
}

# One run of each with its output kept, to see that it did what is timed. The driver fails a
# run that never reached one of its session's steps, so exit status 0 means the program showed
# the instructions, the picture and the menu.
verify() {  # $1: label, $2: bytes the output must hold (a Python bytes literal), $3: command
  local label=$1 expected=$2 command=$3 status=0
  # The driver's own options go before "--".
  # shellcheck disable=SC2086
  ${command/ -- / -o $work/$label.out -- } || status=$?
  if [ "$status" != 0 ]; then
    echo "  $label: exit status $status" >&2
    return 1
  fi
  python3 - "$work/$label.out" "$label" "$expected" <<'PY'
import ast, sys
output = open(sys.argv[1], "rb").read()
expected = ast.literal_eval(sys.argv[3])
print(f"  {sys.argv[2]}: exit status 0, {len(output)} bytes to the terminal"
      + ("" if expected in output else f", but no {expected!r} among them"))
sys.exit(0 if expected in output else 1)
PY
}

echo "Checking the sessions once (build: $build, data: $data)"
failed=0
for mode in $modes; do
  case $mode in
    sixel) reference=sixelgd; expected="b'\\x1bPq'" ;;
    symbols) reference=dumb; expected="b'Petal width'" ;;
    *) echo "session_vs_gnuplot.sh: unknown mode $mode" >&2; exit 2 ;;
  esac
  verify "kelvoran-$mode" "b'Select Operation'" "$(program_command "$mode")" || failed=1
  verify "gnuplot-$reference" "$expected" "$(gnuplot_command "$reference")" || failed=1
done
if [ "$failed" != 0 ]; then
  echo "session_vs_gnuplot.sh: a session did not do all it should; nothing measured" >&2
  exit 2
fi

verdict=0
for mode in $modes; do
  case $mode in
    sixel) reference=sixelgd; wall_goal=0.15; cpu_goal=0.15 ;;
    symbols) reference=dumb; wall_goal=0.7; cpu_goal=1.0 ;;
  esac
  echo
  echo "== $mode: kelvoran-plot against gnuplot's $reference terminal, $runs rounds, interleaved"
  python3 "$root/bench/interleaved.py" "$runs" 5 "$work/$mode.json" \
    kelvoran "$(program_command "$mode")" gnuplot "$(gnuplot_command "$reference")"
  python3 - "$root/bench" "$work/$mode.json" "$wall_goal" "$cpu_goal" 0.6 <<'PY' || verdict=1
import sys
sys.path.insert(0, sys.argv[1])
from interleaved import describe, load, median, ratio_summary
rounds = load(sys.argv[2])
wall_goal, cpu_goal, memory_goal = map(float, sys.argv[3:6])
met = True
print(f"{'':14}{'kelvoran':>13}{'gnuplot':>13}  ratio [quartiles]   goal")
for label, key, unit, scale, goal in (("wall", "wall", "ms", 1e3, wall_goal),
                                      ("CPU", "cpu", "ms", 1e3, cpu_goal),
                                      ("peak memory", "rss", "KiB", 1, memory_goal)):
    ours = median(r["kelvoran"][key] for r in rounds) * scale
    theirs = median(r["gnuplot"][key] for r in rounds) * scale
    summary = ratio_summary(rounds, lambda r: r["kelvoran"][key], lambda r: r["gnuplot"][key])
    ok = summary[0] <= goal
    met = met and ok
    print(f"{label:14}{ours:9.2f} {unit:3}{theirs:9.2f} {unit:3}  {describe(summary):17}"
          f"{goal:6.2f} {'met' if ok else 'MISSED'}")
print("medians of the processes alone (wait4), ratios per round")
sys.exit(0 if met else 1)
PY
done
exit $verdict
