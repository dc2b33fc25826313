#!/usr/bin/env bash
# A data file that does not answer never takes the keyboard away: a FIFO whose writer stays
# silent is waited for with Ctrl-C still ending the run, and the program's own terminal typed
# as the data file is refused as a folder is.
source "$(dirname "$0")/e2e_lib.sh"

# The writer opens the FIFO (and waits there until the program opens it to read), then
# writes nothing for a minute.
start_program fifo "mkfifo silent.fifo; sleep 60 >silent.fifo & writer=\$!"
wait_for_prompt
keys "$RUN/silent.fifo" Enter
sleep 0.5
program_ended && fail "fifo: the run ended before Ctrl-C"
keys C-c
wait_until 1 program_ended || fail "fifo: Ctrl-C did not end the run within 1 s"
expect_restored_end 255

# name_given NAME TYPED: a new run, TYPED given as the data file's name; ROW is the message
# row after it.
name_given() {
  start_program "$1"
  wait_for_prompt
  keys "$2" Enter
  sleep 0.5
  ROW=$(screen_row 22)
}
name_given folder /
folder_row=$ROW
[ -n "$(echo "$folder_row" | tr -d ' ')" ] || fail "folder: no message"
keys C-c
expect_restored_end 255
for terminal in /dev/tty /dev/stdin /proc/self/fd/0; do
  name_given "terminal_$(echo "$terminal" | tr -c 'a-z0-9\n' _)" "$terminal"
  [ "$ROW" = "$folder_row" ] || fail "$terminal: \"$ROW\", not as a folder: \"$folder_row\""
  keys C-c
  expect_restored_end 255
done

finish
