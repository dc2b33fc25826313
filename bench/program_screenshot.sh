#!/bin/sh
# Screenshots of the real program in xterm emulating a VT340 (sixel graphics) on a virtual X
# display: the entry screen and the plot of examples/iris.dat. Needs xterm, xvfb, xdotool and
# imagemagick.
#   bench/program_screenshot.sh BUILD_DIR [OUTPUT_FOLDER]
set -eu
build=$(cd "${1:?build folder}" && pwd)
output=${2:-/tmp}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
display=:98
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
cd "$source_dir/examples"
xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
  -fa 'DejaVu Sans Mono' -fs 11 -geometry 80x25+0+0 -bg black -fg grey -T kelvoran \
  -e env KELVORAN_GRAPHICS=sixel "$build/kelvoran-plot" &
sleep 2
type_line() { xdotool type --delay 5 "$1"; xdotool key Return; sleep 0.2; }
type_line iris.dat
type_line 1,2,3
type_line 4
type_line "Sepal and petal (cm)"
type_line "Petal width (cm)"
type_line "Iris measurements"
type_line ""
xdotool type --delay 5 "2 4.5"
sleep 0.3
import -window root -crop 800x480+0+0 "$output/entry_screen.png"
xdotool key Return
sleep 0.5
xdotool key space
sleep 1.5
import -window root -crop 800x480+0+0 "$output/plot_sixel.png"
xdotool key space
sleep 0.5
xdotool key q
sleep 0.5
echo "$output/entry_screen.png $output/plot_sixel.png"
