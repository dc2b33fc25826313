#!/usr/bin/env bash
# The program's input edges: keys piped in, keys typed before the program has started, data
# files from other systems, messages that must outlive the screen, entries longer than their
# row, terminals without an alternate screen, terminals of odd sizes.
source "$(dirname "$0")/e2e_lib.sh"

IRIS=$SOURCE_DIR/examples/iris.dat
ANSWERS="$IRIS\r1,2,3\r4\rcm\rpetal width\rIris\r\r\r"
DOWN='\033[B'
UP='\033[A'

# piped NAME SCRIPT [VARIABLE=VALUE...]: the program with SCRIPT (printf's escapes) on its
# standard input, standard output and error and the status kept in $WORK/NAME.*.
piped() {
  local name=$1 script=$2
  shift 2
  printf "$script" | env "$@" "$PROGRAM" >"$WORK/$name.out" 2>"$WORK/$name.err"
  echo $? >"$WORK/$name.status"
}
status_of() { cat "$WORK/$1.status"; }

# A whole session from a pipe: a print on the laser printer (g), Select Printer, a print on
# the Epson (b), Quit. The screen after Quit is blank, so nothing is written for it.
piped letters "$ANSWERS  \rg  sbp  q" KELVORAN_LPT1="$WORK/letters.prn"
[ "$(status_of letters)" = 0 ] || fail "piped session: status $(status_of letters): $(cat "$WORK/letters.err")"
[ ! -s "$WORK/letters.out" ] || fail "piped session: the blank last screen wrote: $(head -3 "$WORK/letters.out")"
[ ! -s "$WORK/letters.err" ] || fail "piped session: $(cat "$WORK/letters.err")"

# The same by arrow keys, Enter and Escape (which chooses in these menus, as Enter does).
arrows="$ANSWERS  \r$DOWN$DOWN$DOWN$DOWN$DOWN$DOWN\r  $DOWN$DOWN\r$UP$UP$UP$UP$UP\033\r  $DOWN\033"
piped arrows "$arrows" KELVORAN_LPT1="$WORK/arrows.prn"
[ "$(status_of arrows)" = 0 ] || fail "arrow keys: status $(status_of arrows): $(cat "$WORK/arrows.err")"
cmp -s "$WORK/letters.prn" "$WORK/arrows.prn" || fail "arrow keys and Escape printed otherwise"

# Cut short: the run ends as by Ctrl-C, names the prompt, and leaves the screen on stdout.
piped short "$IRIS\r1,2,3\r" KELVORAN_LPT1=none
[ "$(status_of short)" = 255 ] || fail "cut short: status $(status_of short)"
[ "$(cat "$WORK/short.err")" = "kelvoran-plot: the keys ran out at the prompt 'X variable :'" ] ||
  fail "cut short: $(cat "$WORK/short.err")"
grep -qx "Y variables:  1,2,3" "$WORK/short.out" || fail "cut short: no last screen: $(cat "$WORK/short.out")"
grep -q ' $' "$WORK/short.out" && fail "cut short: trailing blanks in the last screen"

# The same session typed in a terminal prints the same bytes.
start_program typed "export KELVORAN_LPT1=$WORK/typed.prn KELVORAN_GRAPHICS=symbols"
wait_for_prompt
keys "$IRIS" Enter "1,2,3" Enter "4" Enter "cm" Enter "petal width" Enter "Iris" Enter Enter Enter
through_plot_to_menu
keys Enter
expect_text_at 5 25 "╔══════════Select Printer══════════╗"
keys g
through_plot_to_menu
keys s
expect_text_at 5 25 "╔══════════Select Printer══════════╗"
keys b p
expect_text_at 6 1 "           Adjust your printer"
through_plot_to_menu
keys q
expect_restored_end 0
cmp -s "$WORK/letters.prn" "$WORK/typed.prn" ||
  fail "piped and typed prints differ ($(stat -c %s "$WORK/letters.prn") / $(stat -c %s "$WORK/typed.prn") bytes)"

# A name and Enter typed before the program has set up the terminal load the file; Ctrl-J
# at a prompt is Enter.
start_program ahead
keys "$IRIS" Enter
expect_text_at 9 5 "   No. cases:  150" 5
keys "1,2,3" C-j
expect_text_at 12 1 "X variable :" 3
keys C-c
expect_restored_end 255

# A byte-order mark before DATA: the same counts as without it.
printf '\357\273\277DATA\r\n1 2 3\r\n4 5 6\r\n' >"$WORK/bom.dat"
piped bom "$WORK/bom.dat\r"
grep -qx "       No. vars :  3" "$WORK/bom.out" && grep -qx "       No. cases:  2" "$WORK/bom.out" ||
  fail "a file with a BOM: $(cat "$WORK/bom.out" "$WORK/bom.err")"

# The messages shown and erased as the run ends stay on standard error.
printf 'Data\r\n1 2\r\n' >"$WORK/bad.dat"
printf 'DATA\r\n' >"$WORK/none.dat"
piped identifier "$WORK/bad.dat\r"
piped no_name "\r"
piped no_cases "$WORK/none.dat\r"
# A refused data file ends with a status of its own; an empty name is the way to stop.
for run in identifier:65 no_name:0 no_cases:65; do
  [ "$(status_of "${run%:*}")" = "${run#*:}" ] || fail "$run: status $(status_of "${run%:*}")"
done
grep -qx "kelvoran-plot: Invalid identifier in first line.  Must be 'DATA' or 'data'" "$WORK/identifier.err" ||
  fail "identifier: $(cat "$WORK/identifier.err")"
grep -qx "kelvoran-plot: Program terminated.  Please try again with a file name." "$WORK/no_name.err" ||
  fail "no name: $(cat "$WORK/no_name.err")"
grep -qx "kelvoran-plot: The data file holds no cases.  Nothing to plot." "$WORK/no_cases.err" ||
  fail "no cases: $(cat "$WORK/no_cases.err")"
# In a terminal the line comes below the last screen, once the terminal is restored.
start_program last_word
wait_for_prompt
keys Enter
expect_restored_end 0
row_is 21 "------------------------------------Messages------------------------------------" ||
  fail "the last screen is not left"
row_is 22 "kelvoran-plot: Program terminated.  Please try again with a file name." ||
  fail "no message below the last screen"
# So does a fault of a case, with the status of a refused file.
printf 'DATA\r\n1 2\r\n3 x\r\n' >"$WORK/bad_value.dat"
start_program bad_value_word
wait_for_prompt
keys "$WORK/bad_value.dat" Enter
expect_restored_end 65
expect_output "kelvoran-plot: Invalid value in data file at case no. 2: 3 x"

# A 126-character name that does not exist, then a good one: no fragment of the first.
long_name=$WORK/$(printf 'x%.0s' $(seq $((126 - ${#WORK} - 1))))
start_program long_name
wait_for_prompt
keys "$long_name" Enter
sleep 0.2
keys "$IRIS" Enter
expect_text_at 9 5 "   No. cases:  150" 5
screen_row 6 | grep -q x && fail "a fragment of the long name is left on row 6"
keys C-c
expect_restored_end 255

# Terminals without an alternate screen: after the run the cursor, where the shell's prompt
# goes, is below the last screen, and nothing of the menus is left above it.
for term in linux vt100; do
  start_program "quit_$term" "export TERM=$term"
  wait_for_prompt
  keys "$IRIS" Enter "1,2,3" Enter "4" Enter Enter Enter Enter Enter Enter
  through_plot_to_menu
  keys q
  wait_until 5 program_ended || fail "TERM=$term: the program did not end"
  # Quit leaves a blank screen: the terminal is cleared and the cursor at its top.
  for row in 1 2 3 25; do row_is $row "" || fail "TERM=$term: row $row is left: $(screen_row $row)"; done
  flag_is cursor_y 0 || fail "TERM=$term: the cursor is on row $(pane_flag cursor_y) after Quit"
  # A run that ends on a screen with text and a message: the cursor comes below both.
  start_program "last_word_$term" "export TERM=$term"
  wait_for_prompt
  keys Enter
  wait_until 5 program_ended || fail "TERM=$term: the program did not end"
  row_is 21 "------------------------------------Messages------------------------------------" ||
    fail "TERM=$term: the last screen was overwritten"
  row_is 22 "kelvoran-plot: Program terminated.  Please try again with a file name." ||
    fail "TERM=$term: no message below the last screen"
  flag_is cursor_y 22 || fail "TERM=$term: the cursor is on row $(pane_flag cursor_y), not below"
done

# A terminal that reports 0 x 0: COLUMNS x LINES, else 80 x 25.
start_program zero_sized "sleep 0.3; stty rows 0 cols 0; export COLUMNS=100 LINES=30"
tmux -L "$SOCKET" resize-window -t "$SESSION" -x 100 -y 30
expect_text_at 7 11 "Enter KELVORAN DATA file name:" 5
keys C-c
expect_restored_end 255
start_program zero_unknown "stty rows 0 cols 0; unset COLUMNS LINES"
wait_for_prompt
keys C-c
expect_restored_end 255

# A terminal of 40 columns is asked to grow in words that fit it.
start_program narrow "stty cols 40"
expect_text_at 1 1 "80 x 25 please" 5
row_is 1 "80 x 25 please" || fail "the request is not the short form: $(screen_row 1)"
keys C-c
expect_restored_end 255

finish
