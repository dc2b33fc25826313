#!/usr/bin/env bash
# Limits of the system met while printing to a file: a full disk (a small tmpfs) and the file
# size limit each end the run with the printer's run-time error and leave the file as it was
# before the failed job; and signals that end a process by default (SIGUSR1 here) give the
# terminal back wherever they come.
source "$(dirname "$0")/e2e_lib.sh"

DATA=$SOURCE_DIR/examples/iris.dat
DISK=$WORK/disk
unmount() {
  mountpoint -q "$DISK" 2>/dev/null && umount "$DISK"
  cleanup
}
trap unmount EXIT

# first_print NAME PRINTER-FILE [SHELL-LINE]: the program printing to PRINTER-FILE, the prompts
# answered and the first print sent on the laser printer.
first_print() {
  start_program "$1" "export KELVORAN_LPT1=$2 KELVORAN_GRAPHICS=symbols; ${3:-:}"
  wait_for_prompt
  answer_prompts "$DATA" 1,2
  print_once
}

expect_printer_error() {
  expect_restored_end "$1"
  expect_output "$2"
}

size_of() { stat -c %s "$1" 2>/dev/null || echo missing; }

# A full disk: the job that does not fit is taken out of the file again, and once there is
# room the next job is whole; kelvoran-prn then finds exactly the two whole jobs' pages.
mkdir -p "$DISK"
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=256k tmpfs "$DISK" 2>/dev/null; then
  echo "SKIP: the full disk case needs root and a tmpfs mount; not allowed here"
else
  first_print full_disk "$DISK/plot.prn"
  expect_text_at 1 1 "╔Select Operation╗" 5
  one_job=$(size_of "$DISK/plot.prn")
  [ "$one_job" -gt 30000 ] 2>/dev/null || fail "the first job did not reach the file ($one_job)"
  # Fill the disk, then free less than a job: the next job starts to fit, then fails.
  dd if=/dev/zero of="$DISK/filler" bs=4096 2>/dev/null
  truncate -s -16384 "$DISK/filler"
  print_again
  expect_printer_error 159 "kelvoran-plot: printer: $DISK/plot.prn: No space left on device; $DISK/plot.prn was cut back to its length before the job"
  [ "$(size_of "$DISK/plot.prn")" = "$one_job" ] ||
    fail "after the failed job the file has $(size_of "$DISK/plot.prn") bytes, not $one_job"
  rm -f "$DISK/filler"
  first_print disk_freed "$DISK/plot.prn"
  expect_text_at 1 1 "╔Select Operation╗" 5
  keys q
  expect_restored_end 0
  [ "$(size_of "$DISK/plot.prn")" = $((2 * one_job)) ] ||
    fail "two whole jobs are not $((2 * one_job)) bytes but $(size_of "$DISK/plot.prn")"
  "$BUILD_DIR/kelvoran-prn" -o "$WORK/page.png" "$DISK/plot.prn" >"$WORK/prn.out" 2>&1 ||
    fail "kelvoran-prn failed: $(cat "$WORK/prn.out")"
  pages=$(ls "$WORK" | grep -c '^page.*\.png$')
  [ "$pages" = 2 ] || fail "kelvoran-prn rendered $pages pages, not the 2 of the whole jobs"
fi

# The file size limit (20 blocks) is smaller than a job: a write error, not a death by SIGXFSZ.
first_print file_size_limit "$WORK/file_size_limit/plot.prn" "ulimit -f 20"
expect_printer_error 160 "kelvoran-plot: printer: $WORK/file_size_limit/plot.prn: File too large; $WORK/file_size_limit/plot.prn was cut back to its length before the job"
[ "$(size_of "$RUN/plot.prn")" = 0 ] || fail "the failed job left $(size_of "$RUN/plot.prn") bytes"

# SIGUSR1 at the prompt, at the plot and in the menu.
status_of_usr1=$((128 + $(kill -l USR1)))
start_program usr1_prompt "export KELVORAN_GRAPHICS=symbols"
wait_for_prompt
kill -s USR1 "$(program_pid)"
expect_restored_end "$status_of_usr1"

start_program usr1_plot "export KELVORAN_GRAPHICS=symbols"
wait_for_prompt
answer_prompts "$DATA" 1,2
keys Space
wait_until 3 sh -c "tmux -L '$SOCKET' capture-pane -p -t '$SESSION' | grep -q '[▀▄▌▐▖▗▘▝█]'" ||
  fail "no picture shown"
kill -s USR1 "$(program_pid)"
expect_restored_end "$status_of_usr1"

start_program usr1_menu "export KELVORAN_GRAPHICS=symbols"
wait_for_prompt
answer_prompts "$DATA" 1,2
show_plot
expect_text_at 1 1 "╔Select Operation╗"
kill -s USR1 "$(program_pid)"
expect_restored_end "$status_of_usr1"

finish
