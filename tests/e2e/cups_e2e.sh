#!/usr/bin/env bash
# Printing through a real CUPS: a private cupsd of its own (a scratch folder, a Unix socket, no
# network), with two queues whose printers are listeners of this test on 127.0.0.1. A session
# prints twice to a raw queue (`|lp -d raw -o raw`): the printer must get the very bytes the
# program sent. Another prints through the PDF route (`|kelvoran-prn --to pdf -o - - | lp -d
# pdf`) to a PDF printer queue: the PDF the printer gets, rendered by pdftoppm, must show the
# plot at its physical size and place; raw bytes sent to that queue "complete" unchanged.
# Exit status 77 means skipped (no root, no CUPS).
source "$(dirname "$0")/e2e_lib.sh"
PRN=$BUILD_DIR/kelvoran-prn

for tool in cupsd lpadmin lp lpstat pdftoppm python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/deps.sh --tests)"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "skipped: a private cupsd runs its filters as user lp, which needs root"; exit 77; }

# Filters run as lp: everything they read must be reachable.
chmod 755 "$WORK"
CUPS=$WORK/cups
mkdir -p "$CUPS"/etc/ppd "$CUPS"/spool/tmp "$CUPS"/cache "$CUPS"/state "$CUPS"/log "$CUPS"/run
cat >"$CUPS/etc/cupsd.conf" <<CONF
LogLevel warn
Listen $CUPS/run/cups.sock
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$CUPS/etc/cups-files.conf" <<CONF
ServerRoot $CUPS/etc
RequestRoot $CUPS/spool
TempDir $CUPS/spool/tmp
CacheDir $CUPS/cache
StateDir $CUPS/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
ErrorLog $CUPS/log/error_log
AccessLog $CUPS/log/access_log
PageLog $CUPS/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root lpadmin
Printcap $CUPS/run/printcap
Sandboxing Relaxed
CONF
# Debian's raw types let a stream that no rule recognises (our Epson jobs) through as raw.
cp /etc/cups/raw.types /etc/cups/raw.convs "$CUPS/etc/"

# A printer on 127.0.0.1: saves each connection (one a job) as job-N in its folder and
# writes its port to a file once it listens.
cat >"$WORK/printer.py" <<'PY'
import socket, sys, os
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(4)
with open(folder + ".port.tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
os.rename(folder + ".port.tmp", folder + ".port")
count = 0
while True:
    connection, _ = server.accept()
    count += 1
    data = b""
    while True:
        piece = connection.recv(65536)
        if not piece:
            break
        data += piece
    connection.close()
    with open("%s/job-%d.tmp" % (folder, count), "wb") as f:
        f.write(data)
    os.rename("%s/job-%d.tmp" % (folder, count), "%s/job-%d" % (folder, count))
PY
PIDS=()
stop_all() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  cleanup
}
trap stop_all EXIT
for queue in raw pdf; do
  python3 "$WORK/printer.py" "$WORK/$queue" &
  PIDS+=($!)
done
cupsd -f -c "$CUPS/etc/cupsd.conf" -s "$CUPS/etc/cups-files.conf" </dev/null >/dev/null 2>&1 &
PIDS+=($!)
export CUPS_SERVER=$CUPS/run/cups.sock
wait_until 10 sh -c 'lpstat -r 2>/dev/null | grep -q "is running"' || { echo "FAIL: cupsd did not start"; exit 1; }
wait_until 5 test -f "$WORK/raw.port" -a -f "$WORK/pdf.port" || { echo "FAIL: no listeners"; exit 1; }
# lpadmin warns that drivers are deprecated; the PDF queue needs its PPD all the same.
lpadmin -p raw -v "socket://127.0.0.1:$(cat "$WORK/raw.port")" -E ||
  { echo "FAIL: lpadmin raw"; exit 1; }
lpadmin -p pdf -v "socket://127.0.0.1:$(cat "$WORK/pdf.port")" -E \
  -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd 2>/dev/null ||
  { echo "FAIL: lpadmin pdf"; exit 1; }

# print_session NAME PRINTER-SETTING...: iris.dat plotted and printed once a setting, with
# KELVORAN_LPT1 as set by the caller.
print_session() {
  local name=$1
  shift
  start_program "$name" "export KELVORAN_LPT1='$LPT1' KELVORAN_GRAPHICS=symbols CUPS_SERVER='$CUPS_SERVER'"
  wait_for_prompt
  keys "$SOURCE_DIR/examples/iris.dat" Enter
  expect_text_at 9 5 "   No. cases:  150"
  keys "1,2,3" Enter "4" Enter "cm" Enter "petal width" Enter "Iris" Enter Enter Enter
  expect_text_at 2 1 "1.  Press any key to display graphics output"
  keys Space
  sleep 0.3
  keys Space
  expect_text_at 1 1 "╔Select Operation╗"
  local first=1
  for setting in "$@"; do
    if [ $first = 1 ]; then keys Enter; else keys s; fi
    expect_text_at 5 25 "╔══════════Select Printer══════════╗"
    keys "$setting"
    [ $first = 1 ] || keys p
    first=0
    expect_text_at 2 1 "1.  Press any key to display graphics output"
    keys Space
    sleep 0.3
    keys Space
    expect_text_at 1 1 "╔Select Operation╗" 5
  done
  keys q
  expect_restored_end 0
}

# The raw queue: a PCL and an Epson print; the copy tee keeps is what the program sent.
LPT1="|tee -a $WORK/raw-session/direct.prn | lp -s -d raw -o raw"
print_session raw-session g e
wait_until 10 test -f "$WORK/raw/job-2" || fail "the raw printer did not get two jobs"
cat "$WORK/raw/job-1" "$WORK/raw/job-2" >"$WORK/raw-received.prn" 2>/dev/null
[ -s "$WORK/raw-session/direct.prn" ] || fail "nothing was printed"
cmp -s "$WORK/raw-session/direct.prn" "$WORK/raw-received.prn" ||
  fail "the raw queue changed the bytes ($(stat -c %s "$WORK/raw-session/direct.prn") sent, $(stat -c %s "$WORK/raw-received.prn") received)"

# The PDF route: a PCL print at 100 dpi, the plot 632 x 472 dots, so 6.32 x 4.72 inches.
LPT1="|'$PRN' --to pdf -o - - | lp -s -d pdf"
print_session pdf-session g
wait_until 10 test -f "$WORK/pdf/job-1" || fail "the PDF printer got no job"
# The queue wraps the PDF in PJL; the document is what lies from %PDF- to %%EOF.
python3 - "$WORK/pdf/job-1" "$WORK/received.pdf" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
start, end = data.find(b"%PDF-"), data.rfind(b"%%EOF")
open(sys.argv[2], "wb").write(data[start:end + 5] + b"\n" if start >= 0 and end > start else b"")
PY
size=$(stat -c %s "$WORK/received.pdf")
[ "$size" -gt 1000 ] && [ "$size" -lt 100000 ] || fail "the PDF job is $size bytes, not tens of KB"
pdftoppm -r 100 -mono -singlefile "$WORK/received.pdf" "$WORK/received" ||
  fail "pdftoppm cannot read what the printer got"
# The reference: the same print as kelvoran-prn plays it, from the raw session's PCL job.
"$PRN" --dpi 100 -o "$WORK/reference.png" "$WORK/raw/job-1" || fail "kelvoran-prn failed"
python3 - "$WORK/received.pbm" "$WORK/reference.png" >"$WORK/measure.txt" <<'PY' || fail "$(cat "$WORK/measure.txt")"
import sys, zlib, struct
def ink_box(rows, width):
    ys = [y for y, row in enumerate(rows) if any(row)]
    xs = [x for x in range(width) if any(row[x // 8] >> (7 - x % 8) & 1 for row in rows)]
    return (xs[0], ys[0], xs[-1] + 1, ys[-1] + 1) if ys else None
def pbm(path):
    data = open(path, "rb").read()
    magic, size, body = data.split(b"\n", 2)
    w, h = map(int, size.split())
    rb = (w + 7) // 8
    return w, h, [body[y * rb:(y + 1) * rb] for y in range(h)]
def png(path):
    data, i, idat = open(path, "rb").read(), 8, b""
    while i < len(data):
        n, kind = struct.unpack(">I", data[i:i + 4])[0], data[i + 4:i + 8]
        if kind == b"IHDR":
            w, h = struct.unpack(">II", data[i + 8:i + 16])
        if kind == b"IDAT":
            idat += data[i + 8:i + 8 + n]
        i += 12 + n
    raw, rb = zlib.decompress(idat), (w + 7) // 8
    return w, h, [bytes(255 - b for b in raw[y * (rb + 1) + 1:(y + 1) * (rb + 1)]) for y in range(h)]
w, h, rows = pbm(sys.argv[1])
rw, rh, reference = png(sys.argv[2])
got, want = ink_box(rows, w), ink_box(reference, rw)
print("page %d x %d, ink %s; reference page %d x %d, ink %s" % (w, h, got, rw, rh, want))
if (w, h) != (850, 1100) or got is None:
    sys.exit(1)
for a, b in zip(got, want):
    if abs(a - b) > 0.01 * 632:  # within 1 % of the plot's width, each edge
        sys.exit(1)
# The plot's 632 x 472 dots at 100 dpi: 6.32 x 4.72 inches on paper.
width, height = got[2] - got[0], got[3] - got[1]
if abs(width - 632) > 0.01 * 632 or abs(height - 472) > 0.01 * 472:
    sys.exit(1)
PY
echo "measured: $(cat "$WORK/measure.txt")"

# What the README warns of: the PDF printer's queue takes the raw PCL job, says it completed,
# and hands the printer bytes it cannot print.
lp -s -d pdf -o raw "$WORK/raw/job-1" || fail "lp refused the raw job"
wait_until 10 test -f "$WORK/pdf/job-2" || fail "the PDF printer got no raw job"
cmp -s "$WORK/raw/job-1" "$WORK/pdf/job-2" || fail "the raw job reached the PDF printer changed"
wait_until 5 sh -c "lpstat -W completed -o pdf | grep -q ." || fail "the raw job is not listed as completed"
finish
