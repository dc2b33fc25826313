#!/bin/sh
# Screenshots of the real program in xterm emulating a VT340 with the default settings (it
# shows sixels) on a virtual X display: the entry screen and the plot of examples/iris.dat,
# as the README shows them (800 x 480 pixels from the top left). Made by real_terminals.sh.
#   bench/program_screenshot.sh BUILD_DIR [OUTPUT_FOLDER]
set -eu
build=${1:?build folder}
output=${2:-/tmp}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TERMINALS=xterm-vt340 "$(dirname "$0")/real_terminals.sh" "$build" "$work" >/dev/null
cp "$work/entry_screen.png" "$output/entry_screen.png"
convert "$work/xterm-vt340.png" -crop 800x480+0+0 +repage "$output/plot_sixel.png"
echo "$output/entry_screen.png $output/plot_sixel.png"
