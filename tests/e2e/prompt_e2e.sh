#!/usr/bin/env bash
# The start screen, line editing at the file name prompt, and the end on an empty name.
source "$(dirname "$0")/e2e_lib.sh"

start_program prompt
expect_text_at 3 10 "KELVORAN High Resolution Scatter Plot (Version 1.1)"
expect_text_at 21 1 "------------------------------------Messages------------------------------------"
wait_for_prompt
[ "$(pane_flag alternate_on)" = 1 ] || fail "the program does not use the alternate screen"

# Backspace takes back the last typed character.
keys abcx BSpace
expect_text_at 5 1 "Enter KELVORAN DATA file name:  abc"
wait_until 2 row_is 5 "Enter KELVORAN DATA file name:  abc" ||
  fail "backspace left \"$(screen_row 5)\""

# Too small a terminal asks for room, and keys typed blind are not taken; a larger one has
# the screen centred.
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 70 -y 20
expect_text_at 1 1 "Please make the terminal at least 80 x 25 (now 70 x 20)"
keys zz
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 100 -y 31
expect_text_at 6 20 "KELVORAN High Resolution Scatter Plot (Version 1.1)"
expect_text_at 8 11 "Enter KELVORAN DATA file name:  abc"
wait_until 2 flag_is cursor_x 45 || fail "cursor not after the typed name"
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 80 -y 25
expect_text_at 3 10 "KELVORAN High Resolution Scatter Plot (Version 1.1)"
wait_until 2 row_is 5 "Enter KELVORAN DATA file name:  abc" || fail "not redrawn at 80 x 25"

# A missing file: the message, then the prompt again, empty.
keys Enter
expect_text_at 22 5 "-> File does not exist.  Enter a correct file name."
wait_until 4 row_is 5 "Enter KELVORAN DATA file name:" ||
  fail "the prompt was not asked again"

# An empty name: the message stays two seconds, then the run ends with status 0.
keys Enter
expect_text_at 22 5 "-> Program terminated.  Please try again with a file name."
sleep 1.5
program_ended && fail "the program ended before the message had been shown two seconds"
text_at 22 5 "-> Program terminated." || fail "the message went away too soon"
expect_restored_end 0

# What the user saw last stays on the terminal.
expect_text_at 3 10 "KELVORAN High Resolution Scatter Plot (Version 1.1)" 1
expect_text_at 5 1 "Enter KELVORAN DATA file name:" 1
expect_text_at 21 1 "------------------------------------Messages" 1

# A name typed with letters beyond ASCII names the file as the UTF-8 locale spells it.
start_program accented "cp '$SOURCE_DIR/examples/anscombe.dat' 'données.dat'"
wait_for_prompt
keys "données.dat" Enter
expect_text_at 7 5 "File contains"
expect_text_at 8 5 "   No. vars :  8"

# A terminal much larger than the screen, with xterm's entry: every cursor move lands in the
# centred screen, editing included, and the margin round it holds no text. (tmux shows no
# colours of erased cells: the margin's are checked in tests/host_terminal/terminal_host_test.cpp.)
start_program large "export TERM=xterm-256color"
wait_for_prompt
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 200 -y 60
expect_text_at 20 70 "KELVORAN High Resolution Scatter Plot (Version 1.1)"
keys abcd BSpace e
expect_text_at 22 61 "Enter KELVORAN DATA file name:  abce"
wait_until 2 flag_is cursor_x 96 || fail "cursor not after the typed name at 200 x 60"
flag_is cursor_y 21 || fail "cursor on row $(pane_flag cursor_y), not the prompt's"
margin=$(tmux -L "$SOCKET" capture-pane -p -t "$SESSION" |
  awk 'NR <= 17 || NR > 43 { print } NR > 17 && NR <= 43 { print substr($0, 1, 60) substr($0, 141) }' |
  tr -d ' \n')
[ -z "$margin" ] || fail "text in the margin at 200 x 60: \"$margin\""
keys C-c
expect_restored_end 255

finish
