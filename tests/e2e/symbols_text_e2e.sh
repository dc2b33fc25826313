#!/usr/bin/env bash
# The plot in symbols mode can be read: the title, the horizontal label and every tick number
# stand on the screen as drawn, each on one line; the vertical label runs down one column;
# each data point shows as its variable's character in the cell where it lies. At several
# terminal sizes (80 x 25 gives the smallest picture), in an ASCII locale and on the Hercules
# and CGA 320 x 200 adapters.
source "$(dirname "$0")/e2e_lib.sh"

# Values from 10000 up: both axes number in exponent form.
BIG=$WORK/big.dat
cat >"$BIG" <<'DATA'
DATA large values: dose, two readings
12000 15000 320000
25000 81000 150000
47000 240000 470000
61000 420000 610000
88000 905000 760000
DATA

screen_text() { tmux -L "$SOCKET" capture-pane -p -t "$SESSION"; }

# The capture with one byte per cell, for awk: the diamond as D, every other character beyond
# ASCII (the blocks) as #.
capture_cells() {
  screen_text | perl -CSD -pe 's/\x{25C6}/D/g; s/[^\x00-\x7F]/#/g'
}

# check_plot NAME COLUMNS ROWS SETTINGS FILE Y-LIST X VERTICAL HORIZONTAL TITLE MODE
# A run up to the plot of FILE at a terminal of COLUMNS x ROWS, then the checks of the
# capture. MODE is "WIDTH HEIGHT PLOT-WIDTH PLOT-HEIGHT" of the adapter's graphics mode.
check_plot() {
  local name=$1 columns=$2 rows=$3 settings=$4 file=$5 ys=$6 x=$7
  local vertical=$8 horizontal=$9 title=${10} mode=${11}
  start_program "$name" "export KELVORAN_GRAPHICS=symbols $settings"
  wait_for_prompt
  keys "$file" Enter
  expect_text_at 9 5 "   No. cases:"
  keys "$ys" Enter "$x" Enter "$vertical" Enter "$horizontal" Enter "$title" Enter Enter Enter
  expect_text_at 2 1 "1.  Press any key to display graphics output"
  tmux -L "$SOCKET" resize-window -t "$SESSION" -x "$columns" -y "$rows"
  keys Space
  # The title is near the top of the picture and the horizontal label near its bottom.
  shows() { screen_text | grep -qF "$1"; }
  wait_until 3 shows "$title" || { fail "$name: no title on the plot"; return; }
  wait_until 2 shows "$horizontal" || { fail "$name: no horizontal label on the plot"; return; }
  sleep 0.1
  capture_cells >"$RUN/screen.txt"
  local report ascii=0
  case "$settings" in *LANG=C*) ascii=1 ;; esac
  report=$(awk -v columns="$columns" -v rows="$rows" -v mode="$mode" -v data="$file" \
    -v ys="$ys" -v x_column="$x" -v vertical="$vertical" -v horizontal="$horizontal" \
    -v title="$title" -v ascii="$ascii" -f "$SOURCE_DIR/tests/e2e/symbols_text_check.awk" \
    "$RUN/screen.txt")
  local status=$?
  echo "$name ($columns x $rows): $report" | head -1
  if [ "$ascii" = 1 ] && screen_text | LC_ALL=C grep -q '[^ -~]'; then
    fail "$name: characters beyond ASCII in an ASCII locale"
  fi
  [ "$status" -eq 0 ] || fail "$name ($columns x $rows):
$report"
}

iris=$SOURCE_DIR/examples/iris.dat
vga="640 480 500 408"
for size in "80 25" "100 30" "132 43" "200 60"; do
  set -- $size
  check_plot "iris-$1" "$1" "$2" "" "$iris" "1,2,3" 4 Centimetres "Petal width" \
    "Iris measurements" "$vga"
  check_plot "large-$1" "$1" "$2" "" "$BIG" "2,3" 1 Height "Dose in mg" "Large readings" "$vga"
done
check_plot iris-ascii 80 25 "LANG=C LC_ALL=C " "$iris" "1,2,3" 4 Centimetres "Petal width" \
  "Iris measurements" "$vga"
check_plot large-ascii 80 25 "LANG=C LC_ALL=C " "$BIG" "2,3" 1 Height "Dose in mg" \
  "Large readings" "$vga"
for size in "80 25" "132 43"; do
  set -- $size
  check_plot "iris-herc-$1" "$1" "$2" "KELVORAN_ADAPTER=herc" "$iris" "1,2,3" 4 Centimetres \
    "Petal width" "Iris measurements" "720 348 500 288"
  check_plot "iris-cga-$1" "$1" "$2" "KELVORAN_ADAPTER=cga:1" "$iris" "1,2,3" 4 Centimetres \
    "Petal width" "Iris measurements" "320 200 180 144"
done
# At 80 x 25 the Hercules picture's cells are 11.25 pixels wide: the frame, the vertical label
# and the eight characters of an exponent number cannot all stand left of the axis, and the
# label gives way. 100 x 30 has the room.
check_plot large-herc 100 30 "KELVORAN_ADAPTER=herc" "$BIG" "2,3" 1 Height "Dose in mg" \
  "Large readings" "720 348 500 288"
finish
