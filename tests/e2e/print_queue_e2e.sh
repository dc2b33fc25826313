#!/usr/bin/env bash
# KELVORAN_LPT1=lp:QUEUE and the default print queue, against a private cupsd (a scratch
# folder, a Unix socket) whose two queues, one of A4 and one of Letter, lead to an emulated
# IPP Everywhere printer on loopback (ippeveprinter, taking PDF, keeping what it gets). A piped
# session prints settings g, e and a through lp:a4 and through the default queue (letter):
# each print must reach the printer as one PDF on the queue's paper, under the plot's title,
# with the plot at its true size and where the printer puts it (kelvoran-prn's play of the
# same stream on the same paper), setting a's page turned and whole. A stopped queue and a
# missing one end the run with error 160 and the reason, and so does a server that does not
# answer, after the time-out; a queue's bare name is refused with a hint. Exit status 77 means skipped (no root, or tools missing).
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/private_cupsd.sh"
PRN=$BUILD_DIR/kelvoran-prn
# No tmux here: the failures have no screen to show.
SESSION=none

for tool in cupsd lpadmin cupsdisable ippeveprinter ipptool dbus-daemon unshare mount pdftoppm pdfinfo python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/deps.sh --tests)"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "skipped: a private cupsd and the printer's own hosts file need root"; exit 77; }

# ippeveprinter wants a system bus for DNS-SD (a private one will do, nothing answers on it)
# and a localhost of IPv6 as well as IPv4, which it gets from a hosts file of its own.
cat >"$WORK/bus.conf" <<CONF
<busconfig>
  <type>system</type>
  <listen>unix:path=$WORK/bus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
printf '127.0.0.1 localhost\n::1 localhost\n' >"$WORK/hosts"
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

[ -z "${KEEP_WORK:-}" ] || echo "work folder: $WORK"
dbus-daemon --config-file="$WORK/bus.conf" --nofork </dev/null >/dev/null 2>&1 &
PIDS+=($!)
wait_until 5 test -S "$WORK/bus.sock" || { echo "FAIL: no private D-Bus daemon"; exit 1; }
# One printer for each queue, each keeping the documents it gets in a folder of its own. Its
# "printing" is a command that does nothing (without one it sleeps 5 to 15 s per job).
declare -A PORTS
for queue in a4 letter; do
  PORTS[$queue]=$(free_port)
  mkdir -p "$WORK/printed-$queue"
  DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WORK/bus.sock unshare -m sh -c \
    "mount --bind '$WORK/hosts' /etc/hosts && exec ippeveprinter -p ${PORTS[$queue]} -d '$WORK/printed-$queue' -k -c /bin/true -r off -n localhost -f application/pdf,image/pwg-raster office-$queue" \
    </dev/null >"$WORK/printer-$queue.log" 2>&1 &
  PIDS+=($!)
done
start_private_cupsd
# IPP Everywhere queues; the A4 one has A4 as its page size, as an administrator sets it.
for queue in a4 letter; do
  uri=ipp://127.0.0.1:${PORTS[$queue]}/ipp/print
  wait_until 10 sh -c "ipptool -q '$uri' get-printer-attributes.test 2>/dev/null" ||
    { echo "FAIL: ippeveprinter did not start: $(cat "$WORK/printer-$queue.log")"; exit 1; }
  lpadmin -p $queue -v "$uri" -m everywhere -E 2>/dev/null || { echo "FAIL: lpadmin $queue"; exit 1; }
  # Made from the printer's answers; then the queue hands each job on without waiting for
  # the printer to finish it.
  wait_until 5 sh -c "grep -q 'IPP Everywhere' '$CUPS/etc/ppd/$queue.ppd' 2>/dev/null" || { echo "FAIL: no IPP Everywhere queue $queue"; exit 1; }
  lpadmin -p $queue -v "$uri?waitjob=false" || { echo "FAIL: lpadmin -v $queue"; exit 1; }
done
lpadmin -p a4 -o PageSize=A4 && lpadmin -d letter || { echo "FAIL: lpadmin options"; exit 1; }
# The machine's own paper must not decide: the queues' must.
export PAPERSIZE=executive

IRIS=$SOURCE_DIR/examples/iris.dat
# piped NAME[.SETTING] [VARIABLE=VALUE...]: a session on the program's standard input that
# plots iris.dat under the title NAME and prints it in settings g, e and a (or in SETTING
# alone), then quits; its output, errors and status in $WORK/NAME[.SETTING].*.
piped() {
  local name=$1 prints="g  sep  sap"
  shift
  [ "${name#*.}" = "$name" ] || prints=${name#*.}
  printf "$IRIS\r1,2,3\r4\rcm\rpetal width\r${name%%.*}\r\r\r  \r$prints  q" |
    env "$@" "$PROGRAM" >"$WORK/$name.out" 2>"$WORK/$name.err"
  echo $? >"$WORK/$name.status"
}


# expect_status SESSION STATUS: the session ended with STATUS.
expect_status() {
  [ "$(cat "$WORK/$1.status")" = "$2" ] || fail "$1: status $(cat "$WORK/$1.status"), not $2: $(cat "$WORK/$1.err")"
}

# jobs_named QUEUE: the names of the jobs the queue's printer got, a line each, as the printer
# has them (what cupsd lists of jobs it has handed on came back empty now and then under load).
cat >"$WORK/jobs.test" <<'TEST'
{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name $user
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-name
}
TEST
jobs_named() {
  ipptool -tv "ipp://127.0.0.1:${PORTS[$1]}/ipp/print" "$WORK/jobs.test" 2>&1 |
    tee -a "$WORK/ipptool.log" | sed -n 's/^ *job-name (nameWithoutLanguage) = //p'
}

# titled QUEUE SESSION: the queue's printer got three jobs titled as the session's prints.
titled() { [ "$(jobs_named "$1" | grep -c "^kelvoran-plot: $2\$")" = 3 ]; }

# check_prints SESSION QUEUE: the three prints of the session SESSION on QUEUE (a4 or
# letter), the printer's jobs FIRST to FIRST+2: each one PDF of one page of the queue's
# paper under the session's title, the plot as kelvoran-prn draws the same stream on that
# paper (within 1 % of its size), turned or not.
check_prints() {
  local session=$1 queue=$2 first=$3
  local paper=$queue
  # The printer may list a job it has taken a moment later.
  wait_until 10 titled "$queue" "$session" ||
    fail "$session: the queue's jobs are not three titled 'kelvoran-plot: $session': $(jobs_named "$queue")"
  wait_until 20 sh -c "ls '$WORK/printed-$queue' | grep -q '^$((first + 2))-'" ||
    fail "$session: the printer did not get jobs $first to $((first + 2)): $(ls "$WORK/printed-$queue")"
  local settings=(g e a)
  for i in 0 1 2; do
    # The reference: the print's stream, as the program sends it, played by kelvoran-prn.
    rm -f "$WORK/reference.png" "$WORK/direct.prn"
    piped "$session.${settings[$i]}" KELVORAN_LPT1="$WORK/direct.prn"
    expect_status "$session.${settings[$i]}" 0
    "$PRN" --dpi 100 --paper "$paper" -o "$WORK/reference.png" "$WORK/direct.prn" ||
      fail "kelvoran-prn cannot play the print's stream"
    local job=$((first + i))
    local file
    file=$(ls "$WORK/printed-$queue/$job"-*.pdf 2>/dev/null | head -1)
    [ -n "$file" ] || { fail "$session: printer job $job is not a PDF: $(ls "$WORK/printed-$queue")"; continue; }
    pdfinfo "$file" >"$WORK/info.txt" 2>&1 || { fail "$session: job $job: $(cat "$WORK/info.txt")"; continue; }
    grep -q '^Pages: *1$' "$WORK/info.txt" || fail "$session: job $job is not one page: $(cat "$WORK/info.txt")"
    pdftoppm -r 100 -mono -singlefile "$file" "$WORK/job" || { fail "$session: pdftoppm job $job"; continue; }
    PYTHONPATH=$SOURCE_DIR/tests/e2e python3 "$WORK/measure.py" "$WORK/job.pbm" "$WORK/reference.png" "$paper" "${settings[$i]}" >"$WORK/measure.txt" 2>&1 ||
      fail "$session: setting ${settings[$i]}: $(cat "$WORK/measure.txt")"
    echo "$session, setting ${settings[$i]}: $(cat "$WORK/measure.txt")"
  done
}

# Measures a printed page against kelvoran-prn's: the paper, the plot's box and its turn.
cat >"$WORK/measure.py" <<'PY'
import sys
from page_ink import ink_box as box, pbm, png
page, reference, paper, setting = sys.argv[1:5]
w, h, rows = pbm(page)
rw, rh, ref_rows = png(reference)
got, want = box(rows, w), box(ref_rows, rw)
print("page %d x %d, plot %s; kelvoran-prn's %d x %d, plot %s" % (w, h, got, rw, rh, want))
sizes = {"a4": (827, 1169), "letter": (850, 1100)}
def paper_is(width, height, name):
    # A renderer may round a side of A4 (11.69 in) up rather than to the nearest pixel.
    return all(abs(a - b) <= 1 for a, b in zip(sorted((width, height)), sorted(sizes[name])))
if got is None or want is None:
    sys.exit("no plot")
if not paper_is(w, h, paper) or not paper_is(rw, rh, paper):
    sys.exit("not on %s paper" % paper)
turned = rw > rh
# Settings e and a are wider than the 8-inch line of a narrow carriage.
if (setting in "ea") != turned:
    sys.exit("kelvoran-prn turned the wrong page")
if (w > h) != turned:
    # A turned page may come printed upright with the plot turned on it, either way round.
    x0, y0, x1, y1 = want
    ways = [(rh - y1, x0, rh - y0, x1), (y0, rw - x1, y1, rw - x0)]
else:
    ways = [want]
size = max(want[2] - want[0], want[3] - want[1])
if not any(all(abs(a - b) <= 0.01 * size for a, b in zip(got, way)) for way in ways):
    sys.exit("the plot is not where kelvoran-prn puts it, at its size")
# The plot's width across the print line: 632 dots at 100, 72 and 60 dpi, and a pin's dot.
inches = {"g": 6.32, "e": 632 / 72 + 1 / 72, "a": 632 / 60 + 1 / 72}[setting]
long_side = max(got[2] - got[0], got[3] - got[1]) / 100
if abs(long_side - inches) > 0.01 * inches:
    sys.exit("the plot is %.2f in wide, not %.2f" % (long_side, inches))
PY

# lp:a4, then the default queue, by lp: and with KELVORAN_LPT1 unset (no printer device here).
piped ToA4 KELVORAN_LPT1=lp:a4
expect_status ToA4 0
check_prints ToA4 a4 1
piped ToDefault KELVORAN_LPT1=lp:
expect_status ToDefault 0
check_prints ToDefault letter 1
if [ ! -e /dev/usb/lp0 ] && [ ! -e /dev/lp0 ]; then
  piped Unset -u KELVORAN_LPT1
  expect_status Unset 0
  check_prints Unset letter 4
fi

# expect_refusal NAME STATUS TEXT: the run ended with STATUS and TEXT on standard error.
expect_refusal() {
  expect_status "$1" "$2"
  grep -qF -- "$3" "$WORK/$1.err" || fail "$1: no \"$3\" in: $(cat "$WORK/$1.err")"
}
cupsdisable -r "paper jam" a4 || fail "cupsdisable"
piped stopped KELVORAN_LPT1=lp:a4
expect_refusal stopped 160 "kelvoran-plot: printer: lp:a4: the queue is stopped (paper jam)"
piped missing KELVORAN_LPT1=lp:office
expect_refusal missing 160 "kelvoran-plot: printer: lp:office: the queue does not exist; printers here: a4, letter"
# A server that takes the connection and then says nothing: the look-up at start-up and the
# print each wait for the time-out, then the print ends with 160.
mute_print_server "$WORK/mute.sock" &
PIDS+=($!)
wait_until 5 test -S "$WORK/mute.sock" || fail "no mute server"
piped mute KELVORAN_LPT1=lp:a4 KELVORAN_LPT1_TIMEOUT=1 CUPS_SERVER="$WORK/mute.sock"
expect_refusal mute 160 "kelvoran-plot: printer: no answer for 1 s from lp:a4"
# A queue's name alone would have been a file of that name.
(cd "$WORK" && piped bare KELVORAN_LPT1=letter)
expect_refusal bare 2 "did you mean lp:letter?"
[ ! -e "$WORK/letter" ] || fail "KELVORAN_LPT1=letter made a file"
piped scheme KELVORAN_LPT1=ipp://localhost/printers/a4
expect_refusal scheme 2 "expected lp:QUEUE"
finish
