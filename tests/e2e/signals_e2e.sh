#!/usr/bin/env bash
# Every way out gives the terminal back as it was: Ctrl-C, terminating signals, a stop and a
# continue, and a terminal that was in raw mode before the run.
source "$(dirname "$0")/e2e_lib.sh"

# Ctrl-C at the prompt is Ctrl-Break: "^C" is echoed and the run ends with 255.
start_program ctrl_c
wait_for_prompt
keys C-c
expect_restored_end 255
expect_text_at 5 1 "Enter KELVORAN DATA file name:  ^C" 1

# A terminating or fatal signal from outside: restored, and the status is the signal's own.
for signal in TERM HUP QUIT ABRT SEGV; do
  start_program "signal_$signal"
  wait_for_prompt
  kill -s "$signal" "$(program_pid)"
  expect_restored_end $((128 + $(kill -l "$signal")))
  expect_text_at 3 10 "KELVORAN High Resolution Scatter Plot" 1
done

# SIGTSTP from outside gives the terminal back before the stop; SIGCONT takes it again and
# redraws.
start_interactive stop
wait_for_prompt
keys ab
expect_text_at 5 1 "Enter KELVORAN DATA file name:  ab"
pid=$(program_pid)
kill -s TSTP "$pid"
wait_until 3 flag_is alternate_on 0 || fail "stopped, but the alternate screen is still on"
flag_is cursor_flag 1 || fail "stopped, but the cursor is hidden"
stopped() { [ "$(ps -o stat= -p "$pid" | cut -c1)" = T ]; }
wait_until 3 stopped || fail "the program did not stop"
[ "$(stty -g <"$(pane_flag pane_tty)")" = "$(cat "$RUN/modes.before")" ] ||
  fail "stopped, but the terminal modes are not the ones found at the start"
kill -s CONT "$pid"
wait_until 3 flag_is alternate_on 1 || fail "continued, but not back on the alternate screen"
expect_text_at 5 1 "Enter KELVORAN DATA file name:  ab"
expect_text_at 21 1 "------------------------------------Messages"
keys BSpace BSpace Enter
expect_text_at 22 5 "-> Program terminated."
expect_restored_end 0

# A terminal in raw mode before the run is in raw mode again after it, not a sane one.
start_program raw "stty raw -echo"
wait_for_prompt
keys C-c
expect_restored_end 255
grep -q . "$RUN/modes.before" || fail "no modes recorded"
stty_raw=$(cat "$RUN/modes.before")
[ "$(cat "$RUN/modes.after")" = "$stty_raw" ] || fail "raw mode was not given back"

finish
