#!/usr/bin/env bash
# libcups is loaded only by a run that prints to a print queue or asks the print server about
# one. A session that prints to a file (named alone, so that the server is asked in a child
# whether it is a queue's name, or by its path), to a command, to a network printer, to a
# printer device found with KELVORAN_LPT1 unset, or has no printer, never maps it, checked in
# /proc/PID/maps at the screen after the print; a queue route maps it from the start (the
# control). Without a usable libcups (an impostor found first by LD_LIBRARY_PATH) the queue
# routes end with error 160 and say why. The default queue asked for at the first print is a
# print's wait: the last row says so, and Ctrl-C gives the print up, with a server that takes
# the connection and never answers.
source "$(dirname "$0")/e2e_lib.sh"

command -v python3 >/dev/null || { echo "skipped: python3 is missing (scripts/deps.sh --tests)"; exit 77; }
DATA=$SOURCE_DIR/examples/iris.dat
# No print server is asked but one of the test's own.
export CUPS_SERVER=$WORK/no-server.sock
unset LPDEST PRINTER

# maps_libcups: the running program has libcups mapped.
maps_libcups() { grep -q 'libcups\.so' "/proc/$(program_pid)/maps" 2>/dev/null; }
program_running() { [ "$(program_pid)" != none ]; }

# session_to NAME LPT1 [PROGRAM]: a session that prints once (setting g) to LPT1 and waits in
# the menu after the print.
session_to() {
  start_program "$1" "export KELVORAN_LPT1=$(printf %q "$2") KELVORAN_GRAPHICS=symbols"
  wait_for_prompt
  answer_prompts "$DATA" 1,2
  print_once
  expect_text_at 1 1 "╔Select Operation╗"
}

# expect_printed_unmapped NAME FILE: the print reached FILE, and the program, still at its
# menu, has no libcups mapped; then q ends the run.
expect_printed_unmapped() {
  wait_until 5 test -s "$2" || fail "$1: nothing was printed into $2"
  program_running || fail "$1: the program is not running at its menu"
  maps_libcups && fail "$1: a session that printed to $2 has libcups mapped"
  keys q
  expect_restored_end 0
}

# The control: a queue route looks its queue up at start-up, so it maps libcups at once.
start_program control "export KELVORAN_LPT1=lp:office"
wait_for_prompt
wait_until 2 maps_libcups || fail "control: lp:office does not map libcups: the check sees nothing"
keys C-c
expect_restored_end 255

# A file named alone that is not there yet: the server is asked (from a child) whether it is a
# queue's name before the screen comes.
session_to bare_name plot.prn
expect_printed_unmapped bare_name "$WORK/bare_name/plot.prn"
session_to file_path "$WORK/by-path.prn"
expect_printed_unmapped file_path "$WORK/by-path.prn"
session_to command "|cat >> '$WORK/by-command.prn'"
expect_printed_unmapped command "$WORK/by-command.prn"

# A network printer on loopback that keeps what it reads.
cat >"$WORK/printer.py" <<'PY'
import os, socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(4)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    connection, _ = server.accept()
    with open(sys.argv[2], "ab") as out:
        while piece := connection.recv(65536):
            out.write(piece)
    connection.close()
PY
python3 "$WORK/printer.py" "$WORK/printer.port" "$WORK/by-tcp.prn" &
PIDS+=($!)
wait_until 5 test -f "$WORK/printer.port" || fail "no network printer"
session_to tcp "tcp:127.0.0.1:$(cat "$WORK/printer.port")"
expect_printed_unmapped tcp "$WORK/by-tcp.prn"

# No printer: checked at the menu before printing, which then ends the run.
start_program none "export KELVORAN_LPT1=none KELVORAN_GRAPHICS=symbols"
wait_for_prompt
answer_prompts "$DATA" 1,2
through_plot_to_menu
maps_libcups && fail "none: a session without a printer has libcups mapped"
keys q
expect_restored_end 0

# KELVORAN_LPT1 unset with a printer device: /dev a private one (a mount namespace) of the
# terminal's nodes and /dev/lp0, a file of the test's.
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null; then
  : >"$WORK/lp0"
  cat >"$WORK/in-namespace.sh" <<SCRIPT
mkdir -p '$WORK/real-dev' && mount --rbind /dev '$WORK/real-dev' && mount -t tmpfs none /dev || exit 1
for node in null zero full random urandom tty ptmx lp0; do
  : >/dev/\$node
  if [ \$node = lp0 ]; then mount --bind '$WORK/lp0' /dev/lp0; else mount --bind '$WORK/real-dev'/\$node /dev/\$node; fi
done
mkdir /dev/pts && mount --bind '$WORK/real-dev/pts' /dev/pts && ln -s /proc/self/fd /dev/fd
umount -l '$WORK/real-dev'
exec '$PROGRAM'
SCRIPT
  printf '#!/bin/sh\nexec unshare -m sh %q\n' "$WORK/in-namespace.sh" >"$WORK/with-lp0"
  chmod +x "$WORK/with-lp0"
  PROGRAM_ITSELF=$PROGRAM
  PROGRAM=$WORK/with-lp0
  start_program device "unset KELVORAN_LPT1; export KELVORAN_GRAPHICS=symbols"
  PROGRAM=$PROGRAM_ITSELF
  wait_for_prompt
  answer_prompts "$DATA" 1,2
  print_once
  expect_text_at 1 1 "╔Select Operation╗"
  expect_printed_unmapped device "$WORK/lp0"
else
  echo "left out: the printer device found with KELVORAN_LPT1 unset needs root for a /dev of its own"
fi

# Without a usable libcups: a file that is no library, and a library without its calls, each
# found before the real one. Piped sessions that print setting g once.
mkdir -p "$WORK/no-library" "$WORK/no-calls"
echo "not a library" >"$WORK/no-library/libcups.so.2"
impostors=(no-library)
if command -v cc >/dev/null; then
  echo 'int kelvoran_nothing(void) { return 0; }' >"$WORK/nothing.c"
  cc -shared -fPIC -o "$WORK/no-calls/libcups.so.2" "$WORK/nothing.c" && impostors+=(no-calls)
fi
declare -A SAID=(
  [no-library]="cannot load libcups.so.2, the CUPS client library (Debian package libcups2), to reach the print server: $WORK/no-library/libcups.so.2: file too short"
  [no-calls]="libcups.so.2, the CUPS client library (Debian package libcups2), lacks a call this program makes: cupsServer: $WORK/no-calls/libcups.so.2: undefined symbol: cupsServer"
)
has_device=$([ -e /dev/usb/lp0 ] || [ -e /dev/lp0 ] && echo yes || echo no)
for impostor in "${impostors[@]}"; do
  for route in lp:office lp: unset; do
    [ $route = unset ] && [ $has_device = yes ] && continue
    setting=(KELVORAN_LPT1=$route)
    [ $route = unset ] && setting=(-u KELVORAN_LPT1)
    printf "$DATA\r1,2\r4\r\r\r\r\r\r  \rg  q" |
      env "${setting[@]}" LD_LIBRARY_PATH="$WORK/$impostor" "$PROGRAM" >"$WORK/out" 2>"$WORK/err"
    status=$?
    case $route in
      lp:office) words="kelvoran-plot: printer: lp:office: ${SAID[$impostor]}" ;;
      lp:) words="kelvoran-plot: printer: lp: ${SAID[$impostor]}" ;;
      unset) words="kelvoran-plot: printer: no printer device could be opened (/dev/usb/lp0, /dev/lp0), and no print queue can be used: ${SAID[$impostor]}" ;;
    esac
    [ $status = 160 ] || fail "$impostor, $route: status $status, not 160: $(cat "$WORK/err")"
    grep -qxF -- "$words" "$WORK/err" || fail "$impostor, $route: not told why; said: $(cat "$WORK/err")"
  done
done

# The default queue asked for at the first print, of a server that takes the connection and
# then says nothing: the print's wait, with its notice, and Ctrl-C gives the print up at once
# (the look-up would wait 5 s, then fail the print with error 160).
if [ $has_device = no ]; then
  mute_print_server "$WORK/mute.sock" "$WORK/mute.asked" &
  PIDS+=($!)
  wait_until 5 test -S "$WORK/mute.sock" || fail "no mute server"
  start_program ctrl_c "unset KELVORAN_LPT1; export CUPS_SERVER='$WORK/mute.sock' KELVORAN_GRAPHICS=symbols"
  wait_for_prompt
  answer_prompts "$DATA" 1,2
  print_once
  expect_text_at 25 1 "Printing... (Ctrl-C gives up)" 3
  wait_until 2 test -f "$WORK/mute.asked" || fail "the print server was not asked"
  ctrl_c_ends_run ctrl_c "the print was given up (Ctrl-C) while the print server was asked for its default queue; nothing of it reached a print queue"
else
  echo "left out: Ctrl-C at the default queue's look-up (a printer device is there)"
fi
finish
