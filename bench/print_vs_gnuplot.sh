#!/usr/bin/env bash
# What printing adds to a kelvoran-plot session, against gnuplot 5.4 writing the same plot of
# the iris data for the same printer. The goal: (print session - session without printing)
# at most 0.3 times gnuplot's whole run, in wall time and in CPU time.
#
#   pcl:   the printer menu's "g" (PCL at 100 dots per inch) against `set terminal hpljii 100`
#   epson: the printer menu's "e" (Epson ESC * mode 5)     against `set terminal epson_lx800`
#
# The sessions run on a pseudo-terminal of 80 x 25 cells made by bench/drive_session.c, with
# KELVORAN_LPT1 naming a file; each key is typed once its screen has come (see
# session_vs_gnuplot.sh). Without printing: the prompts, a key at the instructions, a key at
# the plot, "q" (Quit) in the first menu. With printing: the same up to the first menu, then
# Enter (Print), the printer's letter in the printer menu, a key at the instructions, a key at
# the plot (which is then printed), "q" (Quit) in the second menu. gnuplot runs as a plain
# process writing its output file: it needs no terminal for that.
#
# Usage: bench/print_vs_gnuplot.sh [BUILD-FOLDER]   (default: build)
#   RUNS=N        timed runs of each process (default 30), after 5 warm-up runs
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

for printer in pcl epson; do
  case $printer in
    pcl) terminal="hpljii 100" ;;
    epson) terminal="epson_lx800" ;;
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
if [ "$failed" != 0 ]; then
  echo "print_vs_gnuplot.sh: a session did not do all it should; nothing measured" >&2
  exit 2
fi

# The printer file grows by one print a run; appending costs what writing to a printer does.
lpt=$work/lpt1.prn
commands=(-n "kelvoran-plot, no printing" "$(session_command noprint "$lpt")")
for printer in $printers; do
  commands+=(-n "kelvoran-plot, printing ($printer)" "$(session_command "$printer" "$lpt")")
done
for printer in $printers; do
  commands+=(-n "gnuplot ($printer)" "gnuplot $work/$printer.gp")
done
echo
hyperfine -N --warmup 5 --runs "$runs" --style basic --export-json "$work/print.json" \
  "${commands[@]}"

python3 - "$work/print.json" $printers <<'PY'
import json, math, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
printers = sys.argv[2:]
goal = 0.3
base = results["kelvoran-plot, no printing"]
def cpu(r):
    return r["user"] + r["system"]
met = True
print(f"{'':28}{'print':>9}{'no print':>10}{'added':>9}{'gnuplot':>9}{'ratio':>7}{'goal':>6}")
for printer in printers:
    printing = results[f"kelvoran-plot, printing ({printer})"]
    reference = results[f"gnuplot ({printer})"]
    for label, measure in (("wall", lambda r: r["mean"]), ("CPU user+system", cpu)):
        added = measure(printing) - measure(base)
        ratio = added / measure(reference)
        met = met and ratio <= goal
        print(f"{printer + ', ' + label:28}{measure(printing) * 1e3:6.2f} ms"
              f"{measure(base) * 1e3:7.2f} ms{added * 1e3:6.2f} ms"
              f"{measure(reference) * 1e3:6.2f} ms{ratio:7.2f}{goal:6.2f}"
              f"  {'met' if ratio <= goal else 'MISSED'}")
    spread = math.hypot(printing["stddev"], base["stddev"]) * 1e3
    print(f"{'':28}(standard deviation of the added wall time: {spread:.2f} ms)")
sys.exit(0 if met else 1)
PY
