#!/usr/bin/env bash
# Printing through a real CUPS: a private cupsd of its own (a scratch folder, a Unix socket, no
# network), with two queues whose printers are listeners of this test on 127.0.0.1. A session
# prints twice to a raw queue (`|lp -d raw -o raw`): the printer must get the very bytes the
# program sent. Another prints through the PDF route (`|kelvoran-prn --to pdf -o - - | lp -d
# pdf`) to a PDF printer queue: the PDF the printer gets, rendered by pdftoppm, must show the
# plot at its physical size and place; raw bytes sent to that queue "complete" unchanged.
# A print through lp:raw, on a machine whose paper is too narrow for it even turned, is cut
# and says so.
# Exit status 77 means skipped (no root, no CUPS).
source "$(dirname "$0")/e2e_lib.sh"
source "$(dirname "$0")/private_cupsd.sh"
PRN=$BUILD_DIR/kelvoran-prn

for tool in cupsd lpadmin lp lpstat pdftoppm pdfinfo python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/deps.sh --tests)"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "skipped: a private cupsd runs its filters as user lp, which needs root"; exit 77; }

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
for queue in raw pdf; do
  python3 "$WORK/printer.py" "$WORK/$queue" &
  PIDS+=($!)
done
start_private_cupsd
wait_until 5 test -f "$WORK/raw.port" -a -f "$WORK/pdf.port" || { echo "FAIL: no listeners"; exit 1; }
# lpadmin warns that drivers are deprecated; the PDF queue needs its PPD all the same.
lpadmin -p raw -v "socket://127.0.0.1:$(cat "$WORK/raw.port")" -E ||
  { echo "FAIL: lpadmin raw"; exit 1; }
lpadmin -p pdf -v "socket://127.0.0.1:$(cat "$WORK/pdf.port")" -E \
  -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd 2>/dev/null ||
  { echo "FAIL: lpadmin pdf"; exit 1; }

# print_session NAME PRINTER-SETTING...: iris.dat plotted and printed once a setting, with
# KELVORAN_LPT1 as set by the caller, and the machine's paper PAPER (Letter unless told).
print_session() {
  local name=$1
  shift
  # The PDF queue has Letter, and so must kelvoran-prn have, whatever the machine's paper.
  start_program "$name" "export KELVORAN_LPT1='$LPT1' KELVORAN_GRAPHICS=symbols CUPS_SERVER='$CUPS_SERVER' PAPERSIZE=${PAPER:-letter}"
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

# A PCL print at 100 dpi, the plot 632 x 472 dots, so 6.32 x 4.72 inches.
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
"$PRN" --dpi 100 --paper letter -o "$WORK/reference.png" "$WORK/raw/job-1" || fail "kelvoran-prn failed"
PYTHONPATH=$SOURCE_DIR/tests/e2e python3 - "$WORK/received.pbm" "$WORK/reference.png" >"$WORK/measure.txt" <<'PY' || fail "$(cat "$WORK/measure.txt")"
import sys
from page_ink import ink_box, pbm, png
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

# lp:QUEUE on a queue that names no paper prints on the machine's. On Executive (7.25 x 10.5
# inches) setting a's print, 10.53 inches wide, is too wide even turned: the page stays upright
# and is cut at the 8-inch line, as a narrow carriage cuts it, and the run ends saying so. The
# raw queue hands the PDF on as it is.
LPT1=lp:raw PAPER=executive print_session cut-session a
expect_output "lp:raw: "
expect_output "bit-image columns past the right margin were cut off: the print is wider than the paper, even turned"
wait_until 10 test -f "$WORK/raw/job-3" || fail "the raw printer got no PDF job"
pdfinfo "$WORK/raw/job-3" >"$WORK/cut.info" 2>&1 || fail "the cut job is not a PDF: $(head -c 200 "$WORK/cut.info")"
grep -q "^Page size: *522 x 756 pts" "$WORK/cut.info" ||
  fail "the cut job's page is not Executive: $(grep '^Page size' "$WORK/cut.info")"

# What the README warns of: the PDF printer's queue takes the raw PCL job, says it completed,
# and hands the printer bytes it cannot print.
lp -s -d pdf -o raw "$WORK/raw/job-1" || fail "lp refused the raw job"
wait_until 10 test -f "$WORK/pdf/job-2" || fail "the PDF printer got no raw job"
cmp -s "$WORK/raw/job-1" "$WORK/pdf/job-2" || fail "the raw job reached the PDF printer changed"
wait_until 5 sh -c "lpstat -W completed -o pdf | grep -q ." || fail "the raw job is not listed as completed"
finish
