#!/usr/bin/env bash
# Faults of the data file and of the printer file, injected into the real program's system
# calls with strace: each ends as the run-time error it should (its report on the screen, its
# number as the exit status), with the terminal restored, and none passes for success.
source "$(dirname "$0")/e2e_lib.sh"

if ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "$(basename "$0"): strace cannot trace here; skipped"
  exit 0
fi

REAL_PROGRAM=$PROGRAM
DATA=$SOURCE_DIR/examples/wine.dat  # longer than one read of the run-time's buffer

# run_faulty NAME PATH INJECTION: the program under strace, with INJECTION on PATH's calls.
run_faulty() {
  local name=$1 path=$2 injection=$3
  mkdir -p "$WORK/$name"
  cat >"$WORK/$name/traced.sh" <<SCRIPT
#!/bin/sh
# The leak checker of a sanitizer build cannot run under a tracer.
export ASAN_OPTIONS=detect_leaks=0
exec strace -f -o "$WORK/$name/strace.log" -P "$path" -e trace=openat,read,write \
  -e inject=$injection "$REAL_PROGRAM"
SCRIPT
  chmod +x "$WORK/$name/traced.sh"
  PROGRAM=$WORK/$name/traced.sh
  start_program "$name" "export KELVORAN_LPT1=$WORK/$name/printer.prn KELVORAN_GRAPHICS=symbols"
  PROGRAM=$REAL_PROGRAM
  wait_for_prompt
}

expect_runtime_error() {
  local code=$1
  expect_restored_end "$code"
  wait_until 2 sh -c "tmux -L '$SOCKET' capture-pane -p -t '$SESSION' | grep -q '^Runtime error $code at [0-9A-F]\{4\}:[0-9A-F]\{4\}\.'" ||
    fail "no \"Runtime error $code at ....\" report left on the terminal"
}

# The data file: refused at its open (after the existence test) or at a read, first or later.
for row in "open-eacces openat:error=EACCES:when=2 5" "first-read-eio read:error=EIO:when=1 100" \
  "later-read-eio read:error=EIO:when=2 100"; do
  set -- $row
  run_faulty "data-$1" "$DATA" "$2"
  keys "$DATA" Enter
  expect_runtime_error "$3"
  row_is 8 "" || fail "data-$1: counts shown although the file could not be read"
done

# The printer file: the first print's bytes are refused (disk full, broken pipe, I/O error)
# or the file cannot be opened at all.
for row in "enospc write:error=ENOSPC:when=1 159" "epipe write:error=EPIPE:when=1 160" \
  "eio write:error=EIO:when=1 160" "open-eacces openat:error=EACCES:when=1 160"; do
  set -- $row
  run_faulty "printer-$1" "$WORK/printer-$1/printer.prn" "$2"
  answer_prompts "$DATA"
  print_once
  expect_runtime_error "$3"
  # Under the PC's report, the host's words for what happened to the printer.
  wait_until 2 sh -c "tmux -L '$SOCKET' capture-pane -p -t '$SESSION' | grep -q '^kelvoran-plot: printer: '" ||
    fail "printer-$1: no line saying what happened to the printer"
  # The failure ends the run at the plot: the menu that follows a print never came.
  if tmux -L "$SOCKET" capture-pane -p -t "$SESSION" | grep -q 'Select Operation'; then
    fail "printer-$1: the operation menu came back before the failed print was reported"
  fi
done

# A later call: the first print reaches the file whole, the second one fails.
run_faulty printer-second "$WORK/printer-second/printer.prn" "write:error=ENOSPC:when=2+"
answer_prompts "$DATA"
print_once
expect_text_at 1 1 "╔Select Operation╗" 5
first_size=$(stat -c %s "$WORK/printer-second/printer.prn" 2>/dev/null || echo 0)
[ "$first_size" -gt 30000 ] || fail "the first print did not reach the file ($first_size bytes)"
keys p
sleep 0.3
keys Space
sleep 0.3
keys Space
expect_runtime_error 159

finish
