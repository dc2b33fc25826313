#!/usr/bin/env bash
# The printer command as a process of its own: one that floods its standard error still prints
# well; one that ignores SIGTERM is stopped with its whole group when the program is ended by a
# signal, piped or in a terminal; what commands leave behind is reaped as it ends.
source "$(dirname "$0")/e2e_lib.sh"

cd "$SOURCE_DIR/examples"
SESSION=
PROMPTS='iris.dat\r1,2,3\r4\r\r\r\r\r\r'
# Print in the menu after the plot, printer g; the dump is made as the plot shows again.
PRINT='  \rg  '

# 50 MB on standard error after the whole job is read: blocking there is the command's right.
flood='|cat >/dev/null; yes "stderr line" | head -c 50000000 >&2'
good=0
for run in 1 2 3 4 5 6 7 8 9 10; do
  printf "${PROMPTS}${PRINT}q" | KELVORAN_LPT1=$flood "$PROGRAM" >"$WORK/flood.out" 2>"$WORK/flood.err"
  status=$?
  if [ "$status" = 0 ]; then good=$((good + 1)); else cat "$WORK/flood.err"; fi
done
[ "$good" = 10 ] || fail "stderr flood: $good of 10 prints had status 0"

# No printer by any spelling of none: the print is refused, and no file of that name is made;
# blanks alone are no setting at all.
mkdir "$WORK/names"
printf "$SOURCE_DIR/examples/${PROMPTS}${PRINT}q" >"$WORK/names.keys"
for value in NONE " none " "	None"; do
  (cd "$WORK/names" && KELVORAN_LPT1=$value "$PROGRAM" <"$WORK/names.keys" >/dev/null 2>"$WORK/names.err")
  status=$?
  [ "$status" = 160 ] || fail "KELVORAN_LPT1='$value': status $status"
  grep -q "there is no printer" "$WORK/names.err" || fail "KELVORAN_LPT1='$value': $(cat "$WORK/names.err")"
done
(cd "$WORK/names" && KELVORAN_LPT1=" " "$PROGRAM" <"$WORK/names.keys" >/dev/null 2>"$WORK/names.err")
status=$?
[ "$status" = 2 ] || fail "KELVORAN_LPT1=' ': status $status, $(cat "$WORK/names.err")"
[ -z "$(ls -A "$WORK/names")" ] || fail "files made for a printer named none: $(ls -A "$WORK/names")"

# command_pids TAG: the processes of the command marked TAG.
command_pids() { pgrep -f "sleep 1000\.$1"; }
command_gone() { ! command_pids "$1" >/dev/null; }
stop_left() { for pid in $(command_pids "$1"); do kill -9 "$pid"; done; }
stubborn() { echo "|trap '' TERM; sleep 1000.$1"; }

# Piped: the keys end after the print, and the run waits for the command to take its job.
printf "${PROMPTS}${PRINT}" >"$WORK/print.keys"
for signal in TERM HUP INT; do
  tag=$$$(kill -l "$signal")1
  # A background job of a script starts with SIGINT ignored; the program keeps what it finds.
  KELVORAN_LPT1=$(stubborn "$tag") env --default-signal=INT "$PROGRAM" <"$WORK/print.keys" \
    >/dev/null 2>&1 &
  pid=$!
  if wait_until 10 command_pids "$tag" >/dev/null; then
    kill -s "$signal" "$pid"
    wait "$pid" 2>/dev/null
    status=$?
    [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "piped $signal: status $status"
    sleep 2
    command_gone "$tag" || fail "piped $signal: the printer command still runs 2 s later"
  else
    fail "piped $signal: the printer command did not start"
  fi
  stop_left "$tag"
done

# In a terminal: the same, the terminal given back as well.
for signal in TERM HUP INT; do
  tag=$$$(kill -l "$signal")2
  start_program "terminal_$signal" "export KELVORAN_LPT1=$(printf %q "$(stubborn "$tag")") KELVORAN_GRAPHICS=symbols"
  wait_for_prompt
  answer_prompts "$SOURCE_DIR/examples/iris.dat"
  print_once
  if wait_until 10 command_pids "$tag" >/dev/null; then
    kill -s "$signal" "$(program_pid)"
    expect_restored_end $((128 + $(kill -l "$signal")))
    sleep 2
    command_gone "$tag" || fail "terminal $signal: the printer command still runs 2 s later"
  else
    fail "terminal $signal: the printer command did not start"
  fi
  stop_left "$tag"
done

# Twenty prints whose command leaves a short-lived child behind: each is reaped as it ends.
start_program zombies "export KELVORAN_LPT1='|(sleep 0.3 &); cat >/dev/null' KELVORAN_GRAPHICS=symbols"
wait_for_prompt
pid=$(program_pid)
answer_prompts "$SOURCE_DIR/examples/iris.dat"
print_once
for run in $(seq 19); do
  expect_text_at 1 1 "╔Select Operation╗"
  print_again
done
expect_text_at 1 1 "╔Select Operation╗"
sleep 1
zombies=$(ps -o pid=,stat=,args= --ppid "$pid" | awk '$2 ~ /^Z/' | wc -l)
[ "$zombies" = 0 ] || fail "zombies: $zombies left after 20 prints"
keys q
expect_restored_end 0

finish
