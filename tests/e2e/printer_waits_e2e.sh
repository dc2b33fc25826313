#!/usr/bin/env bash
# A printer that does not answer never freezes the program: a command that never reads, a
# network printer that never accepts or never reads, a named pipe nobody reads or whose reader
# stops. Each ends the run with error 160 after the time-out (2 s here) and says why, or at
# once with status 255 when Ctrl-C gives the print up; the terminal is restored and nothing the
# print started is left running. Also: what a printer command sees and says.
source "$(dirname "$0")/e2e_lib.sh"

DATA=$SOURCE_DIR/examples/iris.dat
HELPERS=()
stop_helpers() {
  for pid in "${HELPERS[@]}"; do kill "$pid" 2>/dev/null; done
  cleanup
}
trap stop_helpers EXIT

# start_printing NAME LPT1: the program with that printer, the prompts answered and the first
# print on the laser printer sent (its bytes reach the printer when the job ends, at the next
# wait: the plot is still shown).
# start_printing NAME LPT1 [TIME-OUT]: a session that prints once to LPT1, with a time-out of
# 2 s unless told.
start_printing() {
  start_program "$1" "export KELVORAN_LPT1=$(printf %q "$2") KELVORAN_LPT1_TIMEOUT=${3:-2} KELVORAN_GRAPHICS=symbols"
  wait_for_prompt
  answer_prompts "$DATA" 1,2
  print_once
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# expect_timed_out STARTED-MS WHAT: the run ended by the 2 s time-out, counted from STARTED-MS
# (taken just after the key that started the print). The window is wide for a loaded machine:
# not much before 2 s, and well before a run that never times out would be stopped.
expect_timed_out() {
  local started=$1 what=$2
  expect_restored_end 160
  local took=$(($(now_ms) - started))
  [ "$took" -ge 1900 ] && [ "$took" -le 10000 ] || fail "ended after $took ms, not after the 2 s time-out"
  expect_output "kelvoran-plot: printer: no answer for 2 s from $what"
}
sleep_running() { pgrep -f "sleep $1" >/dev/null; }

# Ctrl-C 1 s into a print to a command that never reads: the run ends at once, the command
# with it. A time-out of 10 s here, so that a slow end on a loaded machine is still told
# apart from the time-out.
tag=1000.$$1
start_printing ctrl_c "|sleep $tag" 10
sleep 1
expect_text_at 25 1 "Printing... (Ctrl-C gives up)" 2
sleep_running "$tag" || fail "the printer command is not running"
pressed=$(now_ms)
keys C-c
wait_until 3 program_ended || fail "Ctrl-C did not end the run"
took=$(($(now_ms) - pressed))
[ "$took" -le 3000 ] || fail "Ctrl-C took $took ms to end the run"
expect_restored_end 255
expect_output "kelvoran-plot: printer: the print was given up (Ctrl-C): the job is not printed; the printer command was stopped"
sleep_running "$tag" && fail "sleep $tag is left running"

# The same command left alone: the time-out.
tag=1000.$$2
start_printing command_time_out "|sleep $tag"
expect_timed_out "$(now_ms)" "the printer command \"sleep $tag\""
sleep_running "$tag" && fail "sleep $tag is left running"

# A slow command: keys typed while it keeps the program waiting are the program's next keys
# (q: Quit in the menu that follows the print).
start_printing slow_command "|sleep 1.5; cat > /dev/null"
expect_text_at 25 1 "Printing... (Ctrl-C gives up)" 2
keys q
expect_restored_end 0

# A signal that ends the program during the wait ends the command too.
tag=1000.$$3
start_printing command_and_signal "|sleep $tag"
expect_text_at 25 1 "Printing... (Ctrl-C gives up)" 3
kill -s TERM "$(program_pid)"
expect_restored_end 143
wait_until 2 sh -c '! pgrep -f "sleep $0" >/dev/null' "$tag" || fail "sleep $tag is left running"

# listener MODE: a network printer on 127.0.0.1 that never accepts (its queue is full) or that
# accepts and never reads (with a small buffer, as a printer has); its port in $LISTENER_PORT.
listener() {
  rm -f "$WORK/port"
  perl -MSocket -e '
    my ($mode, $port_file) = @ARGV;
    socket(my $server, PF_INET, SOCK_STREAM, 0) or die;
    setsockopt($server, SOL_SOCKET, SO_RCVBUF, 4096);
    bind($server, sockaddr_in(0, INADDR_LOOPBACK)) or die;
    listen($server, 0) or die;
    my ($port) = sockaddr_in(getsockname($server));
    my @queued;
    if ($mode eq "full") {
      # The queue holds one connection; these fill it, and more never complete.
      for (1 .. 3) {
        socket(my $client, PF_INET, SOCK_STREAM, 0) or die;
        my $flags = fcntl($client, 3, 0);  # F_GETFL
        fcntl($client, 4, $flags | 04000);  # F_SETFL O_NONBLOCK
        connect($client, sockaddr_in($port, INADDR_LOOPBACK));
        push @queued, $client;
      }
      select(undef, undef, undef, 0.3);
    }
    open(my $out, ">", $port_file) or die;
    print $out $port;
    close $out;
    if ($mode eq "silent") { accept(my $connection, $server); sleep 60; }
    sleep 60;' "$1" "$WORK/port" &
  HELPERS+=($!)
  wait_until 3 test -s "$WORK/port" || fail "the listener did not start"
  LISTENER_PORT=$(cat "$WORK/port")
}

listener full
start_printing tcp_queue_full "tcp:127.0.0.1:$LISTENER_PORT"
expect_timed_out "$(now_ms)" "127.0.0.1:$LISTENER_PORT"

listener silent
start_printing tcp_never_reads "tcp:127.0.0.1:$LISTENER_PORT"
expect_timed_out "$(now_ms)" "127.0.0.1:$LISTENER_PORT"

# A named pipe nobody reads.
mkfifo "$WORK/nobody.fifo"
start_printing fifo_no_reader "$WORK/nobody.fifo"
expect_timed_out "$(now_ms)" "$WORK/nobody.fifo (nothing reads it)"

# A named pipe read (through a small pipe buffer) to the end of the first job, and then no
# more: the second print times out.
mkfifo "$WORK/stops.fifo"
perl -e '
  my ($fifo, $copy) = @ARGV;
  open(my $in, "+<", $fifo) or die;  # read and write: the first job'"'"'s end is no end of file
  fcntl($in, 1031, 4096);            # F_SETPIPE_SZ
  open(my $out, ">", $copy) or die;
  my $rin = ""; vec($rin, fileno($in), 1) = 1;
  while (select(my $ready = $rin, undef, undef, 1.5) > 0) {
    sysread($in, my $chunk, 4096); syswrite($out, $chunk);
  }
  close $out;
  sleep 60;' "$WORK/stops.fifo" "$WORK/first.prn" &
HELPERS+=($!)
start_printing fifo_reader_stops "$WORK/stops.fifo"
expect_text_at 1 1 "╔Select Operation╗" 5
wait_until 3 sh -c "[ \"\$(stat -c %s '$WORK/first.prn' 2>/dev/null)\" -gt 30000 ]" ||
  fail "the first job did not reach the reader"
sleep 1.5  # the reader has stopped
print_again
expect_timed_out "$(now_ms)" "$WORK/stops.fifo"

# A printer command sees only its standard input, output and error; what it says on its
# standard error is shown only when it fails, its last lines under the report.
start_printing descriptors "|cat > /dev/null; echo 'lp: request id is office-7' >&2; exec ls -l /proc/self/fd > fds"
expect_text_at 1 1 "╔Select Operation╗" 5
keys q
expect_restored_end 0
seen=$(grep -- ' -> ' "$RUN/fds" | grep -v -- '-> /proc/' | sed 's/.* \([0-9]*\) -> .*/\1/' | sort | tr '\n' ' ')
[ "$seen" = "0 1 2 " ] || fail "the printer command has descriptors $seen: $(cat "$RUN/fds")"
tmux -L "$SOCKET" capture-pane -p -J -t "$SESSION" | grep -q "request id" && fail "a printer command that succeeded was heard"

start_printing complaint "|cat > /dev/null; echo 'lp: The printer or class does not exist.' >&2; exit 1"
expect_restored_end 160
expect_output "kelvoran-plot: printer: the printer command exited with status 1;"
expect_output "kelvoran-plot: printer: lp: The printer or class does not exist."

# A printer device that is not there is never made, not even by root.
device=/dev/kelvoran-e2e-lp$$
start_printing missing_device "$device"
expect_restored_end 160
expect_output "kelvoran-plot: printer: $device: no such device"
[ -e "$device" ] && { rm -f "$device"; fail "$device was made"; }

finish
