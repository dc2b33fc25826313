#!/usr/bin/env bash
# The plot through resizes: repainted to the new size with nothing of the old picture left,
# the enlarge request alone on a blank terminal, and text mode clean after the plot.
source "$(dirname "$0")/e2e_lib.sh"

has_blocks() { tmux -L "$SOCKET" capture-pane -p -t "$SESSION" | grep -q '[▀▄▌▐▖▗▘▝█]'; }

# show_plot NAME SETTINGS: a run up to the plot of iris.dat, shown as symbols.
show_plot() {
  start_program "$1" "export KELVORAN_GRAPHICS=symbols $2"
  wait_for_prompt
  keys "$SOURCE_DIR/examples/iris.dat" Enter
  expect_text_at 9 5 "   No. cases:  150"
  keys "1,2,3" Enter "4" Enter Enter Enter "Iris" Enter Enter Enter
  expect_text_at 2 1 "1.  Press any key to display graphics output"
  keys Space
}

show_plot resize ""
wait_until 3 has_blocks || fail "no picture shown"

# Larger: the picture is centred again; the columns left of it hold nothing.
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 100 -y 30
sleep 0.5
wait_until 3 has_blocks || fail "no picture after growing the terminal"
left=$(tmux -L "$SOCKET" capture-pane -p -t "$SESSION" | cut -c1-10 | tr -d ' \n')
[ -z "$left" ] || fail "old picture left in the first columns: \"$left\""

# Too small: only the request.
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 60 -y 20
wait_until 3 row_is 1 "Please make the terminal at least 80 x 25 (now 60 x 20)" ||
  fail "the request is not alone on row 1: \"$(screen_row 1)\""
has_blocks && fail "picture cells left beside the request"

# Back to 80 x 25: the request goes and the picture comes back. (Keys typed while the request
# is up are not taken, so the next key waits for the repaint.)
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 80 -y 25
repainted() { ! text_at 1 1 "Please make" && has_blocks; }
wait_until 3 repainted || fail "no picture after the terminal came back to 80 x 25"
keys Space
expect_text_at 1 1 "╔Select Operation╗"
has_blocks && fail "picture cells left in text mode"
keys q
expect_restored_end 0

# The Linux console's fonts lack the quadrant blocks: its picture is drawn in ASCII, with the
# frame still there, and no block element at all.
show_plot console "TERM=linux"
ascii_frame() { tmux -L "$SOCKET" capture-pane -p -t "$SESSION" | grep -q '____________'; }
wait_until 3 ascii_frame || fail "no ASCII picture on the Linux console"
has_blocks && fail "block elements on the Linux console"
keys Space
expect_text_at 1 1 "╔Select Operation╗"
keys q
expect_restored_end 0
finish
