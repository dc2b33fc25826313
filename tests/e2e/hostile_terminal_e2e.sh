#!/usr/bin/env bash
# The real kelvoran-plot on a pseudo-terminal that gives no pixel size, whose other end plays a
# hostile terminal: absurd cell sizes in its answers, answers a byte at a time, strings that
# never end. The session must reach the plot and end well, within a bound on its memory:
# ulimit -v of 1 GB in a plain build; in a sanitizer build (whose shadow memory needs terabytes
# of address space) the sanitizer's own limits instead, no single allocation above 64 MB and a
# resident size of at most 1 GB, and the peak resident size read back.
set -eu
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
SOURCE_DIR=$(cd "${2:?source folder}" && pwd)
sanitized=0
grep -q '^KELVORAN_SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null && sanitized=1
export LSAN_OPTIONS=suppressions=$SOURCE_DIR/tests/e2e/lsan.supp
if [ "$sanitized" = 1 ]; then
  export ASAN_OPTIONS=max_allocation_size_mb=64:hard_rss_limit_mb=1024:allocator_may_return_null=0
fi
exec env PYTHONPATH="$SOURCE_DIR/tests/e2e" python3 - "$BUILD_DIR/kelvoran-plot" "$SOURCE_DIR/examples" "$sanitized" <<'PY'
import functools, sys, time

import pty_terminal
from pty_terminal import check, to_menu

program, examples, sanitized = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
QUERIES_END = b"\x1b[c"
# No pixel size: the program has only the terminal's answers to go by.
Session = functools.partial(pty_terminal.Session, program, examples, pixels=(0, 0),
                            address_space=None if sanitized else 1 << 30)

SIXEL_DA1 = b"\x1b[?63;1;2;4;6;9;15;16;22;28c"
KITTY = b"\x1b_Gi=31;OK\x1b\\"
SIXEL_PICTURE = b"\x1bP0;1;0q"
KITTY_PICTURE = b"\x1b_Ga=T,f=100"
SYMBOLS_PICTURE = "\u2580".encode()[:2]
cases = []
for size in (b"100000", b"2147483647"):
    for side in (b"6", b"4"):  # the cell, and the text area
        what = "cells" if side == b"6" else "text area"
        report = b"\x1b[" + side + b";" + size + b";" + size + b"t"
        cases.append((f"sixel, {size.decode()} px {what}", "xterm", report + SIXEL_DA1,
                      SIXEL_PICTURE))
        cases.append((f"kitty, {size.decode()} px {what}", "xterm-kitty",
                      KITTY + report + b"\x1b[?62;c", KITTY_PICTURE))
# XTSMGRAPHICS that claims a sixel image of any size.
cases.append(("sixel, 2147483647 px images", "xterm",
              b"\x1b[?2;0;2147483647;2147483647S\x1b[6;1000;1000t" + SIXEL_DA1, SIXEL_PICTURE))
# Cells of a shape no image fits: the symbols.
cases.append(("kitty, 256 x 1 px cells", "xterm-kitty", KITTY + b"\x1b[6;1;256t\x1b[?62;c",
              SYMBOLS_PICTURE))

for label, term, answer, picture in cases:
    session = Session(term)
    try:
        session.wait(QUERIES_END)
        session.type(answer)
        time.sleep(0.2)
        to_menu(session)
        peak = session.peak_kb()
        session.type(b"q")
        status = session.finish()
        check(label, status == 0, f"exit status {status}: {session.out[-300:]!r}")
        check(label, picture in session.out, f": no {picture!r} in the output")
        # The plain build's own figure; a sanitizer's shadow and quarantine come on top.
        limit_kb = 1 << 20 if sanitized else 200 << 10
        check(label, 0 < peak < limit_kb, f": peak resident size {peak} kB")
        print(f"{label}: status {status}, peak {peak} kB, {len(session.out)} bytes shown")
    except TimeoutError as error:
        check(label, False, str(error))
        session.finish()

# Answers a byte every 100 ms, the sixel terminal's all: none of it is typed at the prompt.
session = Session("xterm")
label = "answers a byte at a time"
try:
    session.wait(QUERIES_END)
    for byte in b"\x1b[6;20;10t\x1bP>|XTerm(379)\x1b\\" + SIXEL_DA1:
        session.type(bytes([byte]))
        time.sleep(0.1)
    time.sleep(1.2)
    session.type(b"iris.dat\r")
    session.wait(b"Y variables")
    session.type(b"\x03")  # Ctrl-Break ends the run
    check(label, session.finish() == 255, "")
except TimeoutError as error:
    check(label, False, str(error))
    session.finish()

# A broken report, and a string of 4 MB that never ends, at the prompt: neither is typed, and
# the name typed after them is read whole.
for label, hostile, pause in (
        ("a CSI with bytes no report has", b"\x1b[?62;\xff\xfe4c", 0.1),
        ("an unterminated DCS of 4 MB", b"\x1bPq" + b"#" * (4 << 20), 1.5)):
    session = Session("xterm")
    try:
        session.wait(QUERIES_END)
        session.type(SIXEL_DA1)
        session.wait(b"name:")
        session.type(hostile)
        time.sleep(pause)
        session.type(b"iris.dat\r")
        session.wait(b"Y variables")
        peak = session.peak_kb()
        check(label, 0 < peak < (1 << 20 if sanitized else 200 << 10), f": peak {peak} kB")
        session.type(b"\x03")
        check(label, session.finish() == 255, "")
    except TimeoutError as error:
        check(label, False, str(error))
        session.finish()

# Sizes and names the program cannot use are refused with their reason, before the screen is
# taken: a terminal far too large (as the kernel reports it, or as COLUMNS and LINES say when
# it reports nothing), and the terminal itself as the printer.
refusals = [
    ("a 65535 x 65535 terminal", {"cells": (65535, 65535)},
     b"larger than the 1000 x 1000 the program can draw on; make it smaller", b"COLUMNS"),
    # COLUMNS and LINES count only where the kernel reports no size: named only there.
    ("COLUMNS=LINES=100000 on a 0 x 0 terminal",
     {"cells": (0, 0), "extra_env": {"COLUMNS": "100000", "LINES": "100000"}},
     b"(as COLUMNS and LINES say), larger than the 1000 x 1000 the program can draw on; "
     b"set COLUMNS and LINES to its size"),
    ("COLUMNS=LINES=100000 on a 65535 x 65535 terminal",
     {"cells": (65535, 65535), "extra_env": {"COLUMNS": "100000", "LINES": "100000"}},
     b"65535 x 65535, larger than the 1000 x 1000 the program can draw on; make it smaller",
     b"COLUMNS"),
    ("/dev/tty as the printer", {"extra_env": {"KELVORAN_LPT1": "/dev/tty"}}, b"that is the screen"),
]
for label, options, words, *absent in refusals:
    session = pty_terminal.Session(program, examples, "xterm", **options)
    status = session.finish()
    check(label, status == 2, f"exit status {status}")
    check(label, words in session.out, f": no {words!r} in {session.out[-300:]!r}")
    for wrong in absent:
        check(label, wrong not in session.out, f": {wrong!r} in {session.out[-300:]!r}")
    check(label, b"unknown terminal type" not in session.out, ": taken for a missing terminfo entry")

failures = pty_terminal.failures
print("hostile_terminal_e2e:", "all passed" if failures == 0 else f"{failures} failed")
sys.exit(1 if failures else 0)
PY
