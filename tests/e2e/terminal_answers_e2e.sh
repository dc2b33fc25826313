#!/usr/bin/env bash
# The real kelvoran-plot on a pseudo-terminal whose other end plays the terminal: it reads the
# start-up queries and answers them as kitty, as a sixel terminal, with DA1 alone or not at
# all, and checks the protocol of the picture, the keys typed before the answers, the time
# paid when nothing answers, that a terminal string typed at the menu is no key, and that
# Ctrl-C typed before the answers gives up the print server's look-up that follows them.
set -eu
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
SOURCE_DIR=$(cd "${2:?source folder}" && pwd)
export LSAN_OPTIONS=suppressions=$SOURCE_DIR/tests/e2e/lsan.supp
exec env PYTHONPATH="$SOURCE_DIR/tests/e2e" python3 - "$BUILD_DIR/kelvoran-plot" "$SOURCE_DIR/examples" <<'PY'
import functools, os, select, socket, sys, tempfile, time

import pty_terminal
from pty_terminal import check, to_menu

program, examples = sys.argv[1], sys.argv[2]
Session = functools.partial(pty_terminal.Session, program, examples)

KITTY = b"\x1b_Gi=31;OK\x1b\\\x1b[6;20;9t\x1b[4;500;720t\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c"
SIXEL = b"\x1b[?2;0;480;325S\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;16;22;28c"
DA1_ONLY = b"\x1b[?65;1;9c"
QUERIES_END = b"\x1b[c"


def plot_session(session, typed_name=False):
    """From the first prompt to the end: the plot shown, then Quit."""
    to_menu(session, typed_name)
    session.type(b"q")
    return session.finish()


cases = [
    ("kitty's answers", "xterm-kitty", KITTY, b"\x1b_Ga=T,f=100"),
    ("a sixel DA1", "xterm", SIXEL, b"\x1bP0;1;0q"),
    ("DA1 alone outweighs a kitty TERM", "xterm-kitty", DA1_ONLY, "\u2580".encode()[:2]),
]
for label, term, answer, picture in cases:
    session = Session(term)
    try:
        session.wait(QUERIES_END)
        session.type(answer)
        status = plot_session(session)
        check(label, status == 0, f"exit status {status}")
        check(label, picture in session.out, f": no {picture!r} in the output")
        if picture != b"\x1b_Ga=T,f=100":
            check(label, b"\x1b_Ga=T" not in session.out, ": a kitty image")
    except TimeoutError as error:
        check(label, False, str(error))
        session.finish()

# Nothing answers: the first screen comes after the time-out, and the environment decides.
session = Session("mlterm")
try:
    asked = session.wait(QUERIES_END)
    shown = session.wait(b"name:")
    waited_ms = (shown - asked) * 1000
    check("silent terminal", 240 <= waited_ms < 3000, f"first screen after {waited_ms:.0f} ms")
    session.type(b"iris.dat\r")
    status = plot_session(session, typed_name=True)
    check("silent terminal", status == 0, f"exit status {status}")
    check("silent terminal", b"\x1bP0;1;0q" in session.out, ": no sixel image for TERM=mlterm")
except TimeoutError as error:
    check("silent terminal", False, str(error))
    session.finish()

# Keys typed before the answers, and between them, count in order.
session = Session("xterm")
try:
    session.wait(QUERIES_END)
    session.type(b"iris")
    session.type(SIXEL[:9])
    time.sleep(0.02)
    session.type(SIXEL[9:] + b".dat\r")
    status = plot_session(session, typed_name=True)
    check("keys around the answers", status == 0, f"exit status {status}")
    check("keys around the answers", b"No. cases" in session.out, ": the file name was lost")
except TimeoutError as error:
    check("keys around the answers", False, str(error))
    session.finish()

# A terminal's DCS string at the menu: its "q" is no hot letter.
session = Session("xterm")
try:
    session.wait(QUERIES_END)
    session.type(DA1_ONLY)
    to_menu(session)
    session.type(b"\x1bP1;2q#0\x1b\\\x1b[<0;10;5M")
    ended = select.select([session.fd], [], [], 0.5)[0] and not os.read(session.fd, 65536)
    check("a DCS string at the menu", not ended, ": the program ended")
    os.kill(session.pid, 0)
    session.type(b"q")
    status = session.finish()
    check("a DCS string at the menu", status == 0, f"exit status {status}")
except (TimeoutError, ProcessLookupError) as error:
    check("a DCS string at the menu", False, str(error))

# Ctrl-C typed before the answers, with lp:office on a print server that takes the connection
# and never answers: the queue's look-up after the queries is given up at once, and the run
# ends before its first screen (the look-up alone would wait 5 s).
with tempfile.TemporaryDirectory() as folder:
    mute = socket.socket(socket.AF_UNIX)
    mute.bind(folder + "/mute.sock")
    mute.listen(8)
    session = Session("xterm", extra_env={"KELVORAN_LPT1": "lp:office",
                                          "CUPS_SERVER": folder + "/mute.sock"})
    label = "Ctrl-C before the answers"
    try:
        session.wait(QUERIES_END)
        typed = time.monotonic()
        session.type(b"\x03" + DA1_ONLY)
        status = session.finish()
        ended_ms = (time.monotonic() - typed) * 1000
        check(label, status == 255, f"exit status {status}")
        check(label, ended_ms < 3000, f": the run ended {ended_ms:.0f} ms after Ctrl-C")
        check(label, b"name:" not in session.out, ": the run reached its first prompt")
        check(label, b"asked about lp:office, before the first screen" in session.out,
              ": not told what was given up")
    except TimeoutError as error:
        check(label, False, str(error))
        session.finish()
    mute.close()

failures = pty_terminal.failures
print("terminal_answers_e2e:", "all passed" if failures == 0 else f"{failures} failed")
sys.exit(1 if failures else 0)
PY
