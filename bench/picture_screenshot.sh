#!/bin/sh
# Screenshot of the picture painter's real output in xterm emulating a VT340 (sixels), on a
# virtual X display. Needs xterm, xvfb, x11-apps and imagemagick.
#   bench/picture_screenshot.sh BUILD_DIR [PROTOCOL] [OUTPUT.png]
set -eu
build=${1:?build folder}
protocol=${2:-sixel}
output=${3:-/tmp/picture_${protocol}.png}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'kill "$xterm_pid" "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

cmake --build "$build" --target kelvoran_host_terminal >/dev/null
c++ -std=c++20 -O2 -I"$source_dir/src" "$source_dir/bench/picture_show.cpp" \
  "$build/src/host/terminal/libkelvoran_host_terminal.a" "$build/src/host/libkelvoran_host.a" \
  $(pkg-config --cflags --libs zlib) \
  -o "$work/picture_show"

display=:99
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY=$display xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' \
  -xrm 'XTerm*numColorRegisters: 256' -xrm 'XTerm*sixelScrolling: true' \
  -fa 'DejaVu Sans Mono' -fs 10 -geometry 100x40+0+0 -bg black -fg grey \
  -e "$work/picture_show" "$protocol" 20 &
xterm_pid=$!
sleep 4
DISPLAY=$display import -window root "$output"
echo "$output"
