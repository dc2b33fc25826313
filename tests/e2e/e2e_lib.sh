# Helpers of the end-to-end tests: the real kelvoran-plot in a detached tmux session of
# 80 x 25, keys by send-keys, the screen by capture-pane. Sourced by the *_e2e.sh scripts,
# which are called with the build folder and the source folder.
set -u

BUILD_DIR=$(cd "${1:?build folder}" && pwd)
SOURCE_DIR=$(cd "${2:?source folder}" && pwd)
PROGRAM=$BUILD_DIR/kelvoran-plot
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# In a sanitizer build: what the terminal library keeps for good is not ours to free.
export LSAN_OPTIONS=suppressions=$SOURCE_DIR/tests/e2e/lsan.supp
unset TMUX
# Run over ssh without a terminal, the program would add its word on ssh -t to what the tests
# compare; the test that wants it sets it.
unset SSH_CONNECTION

# A socket of our own, so that tests can run side by side and never touch a user's tmux.
SOCKET=kelvoran-e2e-$(basename "$0" .sh)-$$
WORK=$(mktemp -d)
FAILURES=0

cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCKET"
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
# What a test starts in the background (listeners, servers) goes in PIDS, stopped at exit.
PIDS=()
stop_all() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  cleanup
}
trap stop_all EXIT

# mute_print_server SOCKET [MARK]: a print server on the Unix socket SOCKET that takes every
# connection and then says nothing (MARK, when given, is made at the first one). Only in the
# background (it becomes the server), its pid put in PIDS.
mute_print_server() {
  exec python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
held = []
while True:
    held.append(server.accept()[0])
    if sys.argv[2]:
        open(sys.argv[2], "w").close()
' "$1" "${2:-}"
}

# ctrl_c_ends_run LABEL WORDS: Ctrl-C, pressed now, ends the run within 3 s (waits on a print
# server are bounded by 5 s and more) with status 255, the terminal restored and
# "kelvoran-plot: printer: WORDS" left on it.
ctrl_c_ends_run() {
  local pressed took
  pressed=$(($(date +%s%N) / 1000000))
  keys C-c
  wait_until 3 program_ended || fail "$1: Ctrl-C did not end the wait for the print server"
  took=$(($(date +%s%N) / 1000000 - pressed))
  [ "$took" -le 3000 ] || fail "$1: Ctrl-C took $took ms to end the run"
  expect_restored_end 255
  expect_output "kelvoran-plot: printer: $2"
}

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tmux -L "$SOCKET" capture-pane -p -t "$SESSION" 2>/dev/null
  echo "---"
  FAILURES=$((FAILURES + 1))
}

# start_program NAME [SHELL-LINE-BEFORE [ARGUMENTS]]: runs the program in a new session NAME,
# with ARGUMENTS (shell words) on its command line. A wrapper
# records the terminal modes before and after, and the exit status, then keeps the pane
# open so that what the program left on the terminal can be looked at. What the tests wait
# for (status, modes.after) is written aside and renamed, so that it is never seen half
# written.
start_program() {
  local name=$1 before=${2:-:}
  mkdir -p "$WORK/$name"
  cat >"$WORK/$name/run.sh" <<SCRIPT
cd "$WORK/$name"
ulimit -c 0
$before
stty -g > modes.before
"$PROGRAM" ${3:-}
echo \$? > status.tmp && mv status.tmp status
stty -g > modes.tmp && mv modes.tmp modes.after
exec sleep 600
SCRIPT
  open_session "$name" "sh '$WORK/$name/run.sh'"
  RUN=$WORK/$name
}

# open_session NAME COMMAND: a new session NAME of 80 x 25 running COMMAND, in place of the
# current one. The old session goes only once the new one is there: a server left without
# sessions exits, and a new session asked of it meanwhile fails.
open_session() {
  local old=${SESSION:-}
  [ "$old" = "$1" ] && tmux -L "$SOCKET" kill-session -t "$old" 2>/dev/null
  SESSION=$1
  tmux -L "$SOCKET" -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 "$2"
  [ -n "$old" ] && [ "$old" != "$1" ] && tmux -L "$SOCKET" kill-session -t "$old" 2>/dev/null
  return 0
}

# start_interactive NAME: an interactive shell (with job control, as a user's) in a new
# session NAME, which runs the program as its job and records what start_program records.
start_interactive() {
  local name=$1
  mkdir -p "$WORK/$name"
  RUN=$WORK/$name
  open_session "$name" "env PS1='$ ' bash --norc --noprofile -i"
  # Keys typed before readline is ready would be flushed away.
  wait_until 5 text_at 1 1 '$' || fail "the shell did not start"
  cat >"$RUN/job.sh" <<SCRIPT
cd "$RUN"
stty -g > modes.before
"$PROGRAM"
echo \$? > status.tmp && mv status.tmp status
stty -g > modes.tmp && mv modes.tmp modes.after
SCRIPT
  # The job is the script and the program together, in a process group of their own under
  # the shell: a stop signal really stops it there, as it does for a user's job.
  keys "sh '$RUN/job.sh'" Enter
}

# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds.
wait_until() {
  local tries=$(($1 * 10))
  shift
  while [ "$tries" -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

screen_row() { tmux -L "$SOCKET" capture-pane -p -t "$SESSION" 2>/dev/null | sed -n "$1p"; }
pane_flag() { tmux -L "$SOCKET" display -p -t "$SESSION" "#{$1}" 2>/dev/null; }
program_pid() {
  local tty
  tty=$(pane_flag pane_tty)
  pgrep -x -t "${tty#/dev/}" kelvoran-plot || echo none
}
program_ended() { [ -f "$RUN/status" ]; }
keys() { tmux -L "$SOCKET" send-keys -t "$SESSION" "$@"; }

# text_at ROW COLUMN TEXT: TEXT on the screen at that 1-based place.
text_at() {
  local line
  line=$(screen_row "$1")
  [ "${line:$(($2 - 1)):${#3}}" = "$3" ]
}

# row_is ROW TEXT: the whole row reads TEXT (trailing blanks aside).
row_is() { [ "$(screen_row "$1")" = "$2" ]; }
flag_is() { [ "$(pane_flag "$1")" = "$2" ]; }

expect_text_at() {
  wait_until "${4:-3}" text_at "$1" "$2" "$3" || fail "expected \"$3\" at row $1 column $2"
}

# The program has ended with STATUS and left the terminal as it found it.
expect_restored_end() {
  local status=$1
  wait_until 5 program_ended || { fail "the program did not end"; return; }
  [ "$(cat "$RUN/status")" = "$status" ] || fail "status $(cat "$RUN/status"), expected $status"
  wait_until 2 test -f "$RUN/modes.after" || fail "no terminal modes after the run"
  cmp -s "$RUN/modes.before" "$RUN/modes.after" ||
    fail "stty -g differs: $(cat "$RUN/modes.before") / $(cat "$RUN/modes.after")"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "the alternate screen is still on"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "the cursor is still hidden"
}

wait_for_prompt() {
  expect_text_at 5 1 "Enter KELVORAN DATA file name:" 5
  wait_until 2 flag_is cursor_x 32 || fail "cursor not after the prompt"
}

# Past the instructions and the plot, each by a key, back to the operation menu.
through_plot_to_menu() {
  expect_text_at 2 1 "1.  Press any key to display graphics output"
  show_plot
  expect_text_at 1 1 "╔Select Operation╗"
}

# answer_prompts DATA [Y-VARIABLES]: the questions answered for the data file DATA (Y variables
# 1,2,3 unless told, X variable 4, the rest left empty), up to the instructions.
answer_prompts() {
  keys "$1" Enter
  expect_text_at 11 1 "Y variables:"
  keys "${2:-1,2,3}" Enter "4" Enter Enter Enter Enter Enter Enter
  expect_text_at 2 1 "1.  Press any key to display graphics output"
}

# show_plot: from the instructions, the plot and the key that goes on from it.
show_plot() {
  keys Space
  sleep 0.3
  keys Space
}

# print_once: from the instructions, the plot, Print in the first menu and printer g (PCL 100
# dots per inch), then the instructions and the plot again; the bytes go to the printer port as
# soon as the dump is sent, with the plot still shown.
print_once() {
  show_plot
  expect_text_at 1 1 "╔Select Operation╗"
  keys Enter
  expect_text_at 5 25 "╔══════════Select Printer"
  keys g
  expect_text_at 2 1 "1.  Press any key to display graphics output"
  show_plot
}

# print_again: Print in the operation menu after a print, to the same printer.
print_again() {
  keys p
  expect_text_at 2 1 "1.  Press any key to display graphics output"
  show_plot
}

# expect_output TEXT: TEXT on the terminal after the run (wrapped lines joined).
expect_output() {
  wait_until 2 sh -c "tmux -L '$SOCKET' capture-pane -p -J -t '$SESSION' | grep -qF -- \"\$0\"" "$1" ||
    fail "no \"$1\" on the terminal"
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$(basename "$0"): $FAILURES failure(s)"
    exit 1
  fi
  echo "$(basename "$0"): passed"
  exit 0
}
