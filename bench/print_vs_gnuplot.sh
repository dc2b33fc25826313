#!/usr/bin/env bash
# Printing in kelvoran-plot against gnuplot 5.4 writing the same plot of the iris data for the
# same printer, like for like, two ways:
#
#   whole: our whole print session against gnuplot's whole print run;
#   added: what printing adds to our session (print session - the same session without
#          printing) against what printing adds to gnuplot's run (its run for the printer -
#          the same run with `set terminal unknown`, which draws the plot to no device).
#   goal:  the added print at most 0.3 of gnuplot's added print, in wall and in CPU time
#          (the ratio of the medians of the per-round differences; a ratio of two small
#          differences per round has a denominator that crosses zero).
#
#   pcl:   the printer menu's "g" (PCL at 100 dots per inch) against `set terminal hpljii 100`
#   epson: the printer menu's "e" (Epson ESC * mode 5)     against `set terminal epson_lx800`
#
# The sessions run on a pseudo-terminal of 80 x 25 cells made by bench/drive_session.c, with
# KELVORAN_LPT1 naming a file; each key is typed once its screen has come (see
# session_vs_gnuplot.sh). Without printing: the prompts, a key at the instructions, a key at
# the plot, "q" (Quit) in the first menu. With printing: the same up to the first menu, then
# Enter (Print), the printer's letter in the printer menu, a key at the instructions, a key at
# the plot (which is then printed), "q" (Quit) in the second menu. gnuplot runs under the same
# driver, with no keys, writing its output file.
#
# Every command runs once a round, interleaved (bench/interleaved.py), each timed alone by the
# driver (wait4). Printed: the medians, and the median of the per-round ratios with its
# quartiles; the goal is judged by that median.
#
# Usage: bench/print_vs_gnuplot.sh [BUILD-FOLDER]   (default: build)
#   RUNS=N        timed rounds (default 30), after 5 warm-up rounds
#   PRINTERS=...  "pcl epson" (default) or one of them
#   GRAPHICS=...  how the program shows its plots: symbols (default) or sixel
# Exit status: 0 when every goal is met, 1 when one is missed, 2 when nothing could be
# measured or a session did not do all it should.
set -eu
script_name=print_vs_gnuplot.sh
source "$(dirname "$0")/comparison_lib.sh"
printers=${PRINTERS:-pcl epson}
graphics=${GRAPHICS:-symbols}

# The picture's first bytes: DCS (ESC P) for a sixel image, one of the block elements
# (U+2580 to U+259F, E2 96 xx in UTF-8) for symbols.
case $graphics in
  sixel) picture='\eP' ;;
  symbols) picture='\xe2\x96' ;;
  *) echo "print_vs_gnuplot.sh: GRAPHICS is sixel or symbols" >&2; exit 2 ;;
esac
cat >"$work/session-noprint" <<SESSION
wait name:
type $data\r1,2,3\r4\r$vertical_label\r$horizontal_label\r$title\r\r\r
wait display graphics
type \x20
wait $picture
type \x20
wait Operation
SESSION
for session in pcl epson; do
  case $session in pcl) letter=g ;; epson) letter=e ;; esac
  cat "$work/session-noprint" - >"$work/session-$session" <<SESSION
type \r
wait Printer
type $letter
wait display graphics
type \x20
wait $picture
type \x20
wait Operation
type q
SESSION
done
echo "type q" >>"$work/session-noprint"

for printer in pcl epson unknown; do
  case $printer in
    pcl) terminal="hpljii 100" ;;
    epson) terminal="epson_lx800" ;;
    unknown) terminal="unknown" ;;
  esac
  cat >"$work/$printer.gp" <<GNUPLOT
set terminal $terminal
set output "$work/gnuplot-$printer.prn"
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

session_command() {  # $1: noprint, pcl or epson; $2: the printer file
  echo "$drive -S $work/session-$1 -e TERM=xterm-256color -e LC_ALL=C.UTF-8" \
    "-e KELVORAN_GRAPHICS=$graphics -e KELVORAN_LPT1=$2 -- $program"
}

# One run of each session with its printer file and screen output kept, to see that it did
# all that is measured.
echo "Checking the sessions once (build: $build, data: $data, graphics: $graphics)"
failed=0
for session in noprint $printers; do
  printed=$work/check-$session.prn
  status=0
  command=$(session_command "$session" "$printed")
  # The driver's own options go before "--".
  # shellcheck disable=SC2086
  ${command/ -- / -o $work/check-$session.out -- } || status=$?
  if [ "$status" != 0 ]; then
    echo "  $session: exit status $status" >&2
    failed=1
    continue
  fi
  python3 - "$session" "$work/check-$session.out" "$printed" <<'PY' || failed=1
import os, sys
session, screen_path, printed_path = sys.argv[1:4]
screen = open(screen_path, "rb").read()
printed = open(printed_path, "rb").read() if os.path.exists(printed_path) else b""
expected = {
    "noprint": [],
    "pcl": [b"\x1bE", b"\x1b*t100R", b"\x1b*r1A", b"\x1b*rB"],
    "epson": [b"\x1b*\x05", b"\x0c\r\n"],
}[session]
problems = []
if b"Select Operation" not in screen:
    problems.append("no menu on the screen")
if session == "noprint" and printed:
    problems.append(f"{len(printed)} bytes printed")
problems += [f"no {text!r} in the printer file" for text in expected if text not in printed]
print(f"  {session}: exit status 0, {len(screen)} bytes to the terminal, {len(printed)} bytes "
      f"to the printer" + (": " + "; ".join(problems) if problems else ""))
sys.exit(1 if problems else 0)
PY
done
for printer in $printers; do
  gnuplot "$work/$printer.gp"
  echo "  gnuplot ($printer): $(wc -c <"$work/gnuplot-$printer.prn") bytes to its file"
done
gnuplot "$work/unknown.gp" 2>/dev/null
if [ -s "$work/gnuplot-unknown.prn" ]; then
  echo "  gnuplot (unknown): wrote $(wc -c <"$work/gnuplot-unknown.prn") bytes, expected none" >&2
  failed=1
fi
if [ "$failed" != 0 ]; then
  echo "print_vs_gnuplot.sh: a session did not do all it should; nothing measured" >&2
  exit 2
fi

# The printer file grows by one print a run; appending costs what writing to a printer does.
lpt=$work/lpt1.prn
commands=(noprint "$(session_command noprint "$lpt")")
for printer in $printers; do
  commands+=("print-$printer" "$(session_command "$printer" "$lpt")")
done
commands+=(gnuplot-unknown "$drive -- gnuplot $work/unknown.gp")
for printer in $printers; do
  commands+=("gnuplot-$printer" "$drive -- gnuplot $work/$printer.gp")
done
echo
echo "== $runs rounds, interleaved"
python3 "$root/bench/interleaved.py" "$runs" 5 "$work/print.json" "${commands[@]}"

python3 - "$root/bench" "$work/print.json" $printers <<'PY'
import statistics, sys
sys.path.insert(0, sys.argv[1])
from interleaved import describe, load, median, ratio_summary
rounds = load(sys.argv[2])
printers = sys.argv[3:]
goal = 0.3
met = True
def ms(name, key):
    return median(r[name][key] for r in rounds) * 1e3
print(f"{'':20}{'kelvoran':>10}{'gnuplot':>10}   ratio [quartiles]")
for key, label in (("wall", "wall"), ("cpu", "CPU")):
    print(f"{'no print, ' + label:20}{ms('noprint', key):7.2f} ms{ms('gnuplot-unknown', key):7.2f} ms"
          "   (gnuplot: set terminal unknown)")
def quartiles(values):
    values = sorted(values)
    return statistics.quantiles(values, n=4)[0::2] if len(values) >= 4 else [values[0], values[-1]]
for printer in printers:
    ours, theirs = f"print-{printer}", f"gnuplot-{printer}"
    for key, label in (("wall", "wall"), ("cpu", "CPU")):
        whole = ratio_summary(rounds, lambda r: r[ours][key], lambda r: r[theirs][key])
        print(f"{printer + ', whole, ' + label:20}{ms(ours, key):7.2f} ms{ms(theirs, key):7.2f} ms"
              f"   {describe(whole)}")
        # A ratio of two small differences is no per-round figure (its denominator crosses
        # zero): the added prints are the medians of the per-round differences, each with its
        # quartiles, and their ratio.
        our_added = [(r[ours][key] - r["noprint"][key]) * 1e3 for r in rounds]
        their_added = [(r[theirs][key] - r["gnuplot-unknown"][key]) * 1e3 for r in rounds]
        ours_q, theirs_q = quartiles(our_added), quartiles(their_added)
        mine, other = median(our_added), median(their_added)
        if other > 0 and theirs_q[0] > 0:
            ratio = mine / other
            ok = ratio <= goal
            verdict = f"{ratio:.2f}  goal {goal:.2f} {'met' if ok else 'MISSED'}"
        else:
            ok = False
            verdict = f"none: gnuplot's added print is within its noise; goal {goal:.2f} MISSED"
        met = met and ok
        print(f"{printer + ', added, ' + label:20}{mine:7.2f} ms{other:7.2f} ms   {verdict}")
        print(f"{'':20}[{ours_q[0]:.2f} to {ours_q[1]:.2f}] [{theirs_q[0]:.2f} to {theirs_q[1]:.2f}]"
              " (quartiles of the differences)")
print("medians of the processes alone (wait4); added = per-round differences")
sys.exit(0 if met else 1)
PY
