#!/usr/bin/env bash
# Ctrl-C at every wait on a print server that takes the connection and then says nothing. Before
# the first screen (lp:QUEUE and lp: looked up, a bare KELVORAN_LPT1 name checked for a queue's)
# the last row says the server is asked, and Ctrl-C ends the run at once with status 255 and
# the terminal restored, never reaching the first prompt (the look-up alone would wait 5 s).
# At a print, with a private cupsd whose answers stop at the right moment: the queues asked for
# a queue found missing at start-up, and the cancel of a job given up, are the print's waits,
# with their notices, and Ctrl-C ends them at once (each would wait the 60 s time-out).
source "$(dirname "$0")/e2e_lib.sh"

command -v python3 >/dev/null || { echo "skipped: python3 is missing (scripts/deps.sh --tests)"; exit 77; }
DATA=$SOURCE_DIR/examples/iris.dat
unset LPDEST PRINTER
mute_print_server "$WORK/mute.sock" "$WORK/mute.asked" &
PIDS+=($!)
wait_until 5 test -S "$WORK/mute.sock" || fail "no mute server"

# ctrl_c_ends NAME WORDS: once the server has been asked, Ctrl-C ends the run at once, with
# WORDS (ctrl_c_ends_run).
ctrl_c_ends() {
  wait_until 3 test -f "$WORK/mute.asked" || fail "$1: the print server was not asked"
  ctrl_c_ends_run "$@"
}

# The questions before the first screen. Had the run gone on to the first prompt, the held
# Ctrl-C would have ended it there, and its last screen would be on the terminal.
for lpt1 in lp:office lp: office; do
  case $lpt1 in
    lp:office) asked="about lp:office" ;;
    lp:) asked="for its default queue (lp:)" ;;
    office) asked="whether KELVORAN_LPT1=office is a print queue's name" ;;
  esac
  name=start-${lpt1//:/-}
  rm -f "$WORK/mute.asked"
  start_program "$name" "export KELVORAN_LPT1=$lpt1 CUPS_SERVER='$WORK/mute.sock' KELVORAN_GRAPHICS=symbols"
  expect_text_at 25 1 "Asking the print server... (Ctrl-C ends the run)" 3
  ctrl_c_ends "$name" "the run was given up (Ctrl-C) while the print server was asked $asked, before the first screen"
  tmux -L "$SOCKET" capture-pane -p -t "$SESSION" | grep -qF "Enter KELVORAN DATA file name:" &&
    fail "$name: the run reached its first prompt"
done

if [ "$(id -u)" -ne 0 ] || ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "left out: the waits at a print need a private cupsd (root, cupsd and lpadmin)"
  finish
fi
source "$(dirname "$0")/private_cupsd.sh"
start_private_cupsd
lpadmin -p office -v file:///dev/null -E || fail "lpadmin office"
REAL_SERVER=$CUPS_SERVER

# A queue missing at start-up: the server is reached through a link, which points at the
# mute server once the first prompt is there, so that the queues asked for at the print go
# unanswered.
ln -s "$REAL_SERVER" "$WORK/server.sock"
rm -f "$WORK/mute.asked"
start_program missing "export KELVORAN_LPT1=lp:nosuch KELVORAN_LPT1_TIMEOUT=60 CUPS_SERVER='$WORK/server.sock' KELVORAN_GRAPHICS=symbols"
wait_for_prompt
ln -sfn "$WORK/mute.sock" "$WORK/server.sock"
answer_prompts "$DATA" 1,2
print_once
expect_text_at 25 1 "Printing... (Ctrl-C gives up)" 3
ctrl_c_ends missing "lp:nosuch: the queue does not exist, and the print was given up (Ctrl-C) while the print server was asked for its queues: the job is not printed; nothing of it reached the print queue"

# A job given up while its document is sent: the server makes the job, then falls silent at
# the document, so that the cancel goes unanswered.
python3 "$SOURCE_DIR/tests/e2e/print_server_falls_silent.py" "$WORK/silent.sock" "$REAL_SERVER" \
  0x0006 "$WORK/mute.asked" &
PIDS+=($!)
wait_until 5 test -S "$WORK/silent.sock" || fail "no print server that falls silent"
rm -f "$WORK/mute.asked"
start_program cancel "export KELVORAN_LPT1=lp:office KELVORAN_LPT1_TIMEOUT=60 CUPS_SERVER='$WORK/silent.sock' KELVORAN_GRAPHICS=symbols"
wait_for_prompt
answer_prompts "$DATA" 1,2
print_once
wait_until 5 test -f "$WORK/mute.asked" || fail "cancel: the document was not sent"
expect_text_at 25 1 "Printing... (Ctrl-C gives up)" 3
keys C-c
expect_text_at 25 1 "Cancelling the print job... (Ctrl-C gives up)" 3
ctrl_c_ends cancel "the print was given up (Ctrl-C): the job is not printed; job 1 was left on the queue: its cancelling was given up (Ctrl-C)"
lpstat -o office | grep -q '^office-1 ' || fail "cancel: job 1 is not on the queue: $(lpstat -o)"
finish
