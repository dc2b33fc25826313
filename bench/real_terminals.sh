#!/usr/bin/env bash
# A whole session of kelvoran-plot with the default KELVORAN_GRAPHICS=auto in each real
# terminal of Debian 12 on a virtual X display: xterm as a VT340 (with DejaVu Sans Mono 11 and
# with its own default font), plain xterm, mlterm, kitty (software OpenGL), Konsole, foot
# (under weston's X11 back end), tmux in xterm, and tmux with TERM=xterm-kitty. For each it records the program's output (through script(1)), takes a
# screenshot of the plot, tells the protocol chosen and the bytes of the picture, and
# compares the screenshot with the picture the program sent (the sixel image or the PNG
# inside, decoded by ImageMagick): both cut to their lit area, made black and white and
# brought to one size, the share of pixels that differ. For symbols the reference is the
# sixel picture of the first terminal.
#
# Not run by CI: it needs an X server and about a minute and a half. Needs xvfb, xterm,
# mlterm, kitty, konsole, foot, weston, xdotool, imagemagick, tmux and fonts-dejavu-core
# (scripts/deps.sh --real-terminals installs them).
#
#   bench/real_terminals.sh [BUILD-FOLDER] [OUTPUT-FOLDER]
#   TERMINALS="xterm-vt340 foot ..."   only these (default: all nine)
# The screenshots (the plot, and the menu after it) and output logs land in OUTPUT-FOLDER (default /tmp/kelvoran-real-terminals),
# named after each terminal; the table is printed in Markdown.
set -eu
build=$(cd "${1:-build}" && pwd)
output=${2:-/tmp/kelvoran-real-terminals}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$output"
all_terminals="xterm-vt340 xterm-vt340-default xterm mlterm kitty konsole foot tmux tmux-term-kitty"
terminals=${TERMINALS:-$all_terminals}
work=$(mktemp -d)
display=:97
socket=kelvoran-real-$$
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb_pid=$!
weston_pid=
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1
export DISPLAY=$display

# A clean environment, as a user's terminal would give: nothing of this shell's.
clean_env=(env -i HOME="$HOME" PATH="$PATH" DISPLAY="$display" LANG=C.UTF-8
  XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" SHELL=/bin/sh USER="${USER:-root}")
xterm_options=(-fa 'DejaVu Sans Mono' -fs 11 -geometry 80x25+0+0 -bg black -fg grey)

type_line() { xdotool type --delay 5 "$1"; xdotool key Return; sleep 0.2; }

# The program in the examples folder with its output logged; PREFIX goes before it (env).
inner() { echo "cd '$source_dir/examples' && script -q -f -O '$output/$1.log' -c '$2 $build/kelvoran-plot'"; }

# run NAME START-SECONDS TERMINAL-COMMAND...: one session, a screenshot of the plot.
run() {
  local name=$1 start=$2
  shift 2
  case " $terminals " in *" $name "*) ;; *) return 0 ;; esac
  "$@" >"$work/$name.stderr" 2>&1 &
  local terminal_pid=$!
  sleep "$start"
  xdotool mousemove 200 200 2>/dev/null || true
  type_line iris.dat
  type_line 1,2,3
  type_line 4
  type_line "Sepal and petal (cm)"
  type_line "Petal width (cm)"
  type_line "Iris measurements"
  type_line ""
  xdotool type --delay 5 "0 2.5"
  sleep 0.3
  if [ "$name" = xterm-vt340 ]; then
    import -window root -crop 800x480+0+0 "$output/entry_screen.png"
  fi
  xdotool key Return
  sleep 0.5
  xdotool key space
  sleep 2
  import -window root "$output/$name.png"
  xdotool key space
  sleep 1
  # The menu over the text screen: no picture may be left behind.
  import -window root "$output/$name-menu.png"
  xdotool key q
  sleep 1
  kill "$terminal_pid" 2>/dev/null || true
  wait "$terminal_pid" 2>/dev/null || true
}

run xterm-vt340 2 "${clean_env[@]}" xterm -ti vt340 "${xterm_options[@]}" -e sh -c "$(inner xterm-vt340 "")"
# Its own default font (6 x 13 cells): the picture is 414 x 312.
run xterm-vt340-default 2 "${clean_env[@]}" xterm -ti vt340 -geometry 80x25+0+0 -bg black -fg grey \
  -e sh -c "$(inner xterm-vt340-default "")"
run xterm 2 "${clean_env[@]}" xterm "${xterm_options[@]}" -e sh -c "$(inner xterm "")"
run mlterm 2 "${clean_env[@]}" mlterm -g 80x25+0+0 -e sh -c "$(inner mlterm "")"
run kitty 5 "${clean_env[@]}" LIBGL_ALWAYS_SOFTWARE=1 kitty -o initial_window_width=80c \
  -o initial_window_height=25c -o remember_window_size=no sh -c "$(inner kitty "")"
run konsole 8 "${clean_env[@]}" dbus-run-session -- konsole --separate --nofork \
  -p TerminalColumns=80 -p TerminalRows=25 -e sh -c "$(inner konsole "")"
weston --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so --width=900 --height=600 \
  --socket=wayland-kelvoran >"$work/weston.log" 2>&1 &
weston_pid=$!
sleep 2
run foot 5 "${clean_env[@]}" WAYLAND_DISPLAY=wayland-kelvoran foot -W 80x25 \
  sh -c "sleep 2; $(inner foot "")"
# tmux keeps a row for its status line.
tmux_xterm=("${clean_env[@]}" xterm -ti vt340 "${xterm_options[@]}" -geometry 80x26+0+0)
run tmux 2 "${tmux_xterm[@]}" -e tmux -L "$socket" -f /dev/null \
  new-session "$(inner tmux "")"
run tmux-term-kitty 2 "${tmux_xterm[@]}" -e tmux -L "$socket" -f /dev/null \
  new-session "$(inner tmux-term-kitty "env TERM=xterm-kitty")"

# The share of pixels that differ between the screenshot and a reference picture, both cut
# to what is lit, in black and white, at the screenshot's size.
differ() {
  local shot=$1 reference=$2
  convert "$shot" -colorspace gray -threshold 25% -trim +repage "$work/shot.png"
  local size
  size=$(identify -format '%wx%h' "$work/shot.png")
  convert "$reference" -colorspace gray -threshold 25% -trim +repage -resize "$size!" \
    -threshold 50% "$work/reference.png"
  local differing
  differing=$(compare -metric AE "$work/shot.png" "$work/reference.png" null: 2>&1 || true)
  python3 -c "import sys; w, h = map(int, '$size'.split('x')); print(f'{100 * float(sys.argv[1]) / (w * h):.1f} % of {w} x {h}')" "$differing"
}

echo "| terminal | protocol chosen | bytes per picture | screenshot against the picture sent |"
echo "|---|---|---|---|"
sixel_reference=
for name in $terminals; do
  if [ ! -s "$output/$name.log" ]; then
    echo "| $name | (no session: see its log) | | |"
    continue
  fi
  read -r protocol bytes file < <("$source_dir/bench/picture_extract.py" "$output/$name.log" \
    "$work/$name-picture" || true)
  reference=${file:-$sixel_reference}
  [ "$protocol" = sixel ] && [ -z "$sixel_reference" ] && sixel_reference=$file
  comparison=
  [ -n "$reference" ] && comparison=$(differ "$output/$name.png" "$reference")
  echo "| $name | $protocol | $bytes | $comparison |"
done
