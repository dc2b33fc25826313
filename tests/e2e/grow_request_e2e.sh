#!/usr/bin/env bash
# The real kelvoran-plot on a pseudo-terminal of 80 x 24, a row short of the PC's screen,
# whose other end plays the terminal. One that honours the request to grow (CSI 8 ; 25 ; 80 t,
# as mlterm does) is resized and answers its new size: the first screen comes and the user is
# never asked. One that ignores it (as kitty, foot and VTE do) answers its old size: the user
# is asked for a larger terminal, as before, and the screen comes once the window is larger.
# A terminal larger than the PC's screen is not asked at all.
set -eu
BUILD_DIR=$(cd "${1:?build folder}" && pwd)
SOURCE_DIR=$(cd "${2:?source folder}" && pwd)
export LSAN_OPTIONS=suppressions=$SOURCE_DIR/tests/e2e/lsan.supp
exec env PYTHONPATH="$SOURCE_DIR/tests/e2e" python3 - "$BUILD_DIR/kelvoran-plot" "$SOURCE_DIR/examples" <<'PY'
import sys, time

import pty_terminal
from pty_terminal import check

program, examples = sys.argv[1], sys.argv[2]
GROW = b"\x1b[8;25;80t"
QUERIES_END = b"\x1b[18t\x1b[c"
REQUEST = b"Please make the terminal at least"
DA1 = b"\x1b[?62;c"


def Session(rows, columns):
    """A terminal of `rows` x `columns` that reports no pixel size, showing the plot in symbols."""
    return pty_terminal.Session(program, examples, "xterm-256color", pixels=(0, 0),
                                extra_env={"KELVORAN_GRAPHICS": "symbols"},
                                cells=(columns, rows))


# Honoured: resized before it answers, as mlterm and xterm (window operations allowed) do.
session = Session(24, 80)
try:
    session.wait(GROW + QUERIES_END)
    session.resize(25, 80)
    session.type(b"\x1b[8;25;80t" + DA1)
    session.wait(b"name:")
    check("honoured", REQUEST not in session.out, ": the user was asked all the same")
except TimeoutError as error:
    check("honoured", False, str(error))
session.quit()

# Ignored: the old size and DA1 answer, and the user is asked at once.
session = Session(24, 80)
try:
    session.wait(GROW + QUERIES_END)
    asked = time.monotonic()
    session.type(b"\x1b[8;24;80t" + DA1)
    session.wait(REQUEST)
    waited_ms = (time.monotonic() - asked) * 1000
    check("ignored", waited_ms < 200, f": the request came {waited_ms:.0f} ms after the answer")
    session.resize(25, 80)
    session.wait(b"name:")
except TimeoutError as error:
    check("ignored", False, str(error))
session.quit()

# A wide terminal a row short keeps its width; a large one is not asked.
session = Session(24, 132)
try:
    session.wait(b"\x1b[8;25;132t" + QUERIES_END)
    session.type(b"\x1b[8;24;132t" + DA1)
    session.wait(REQUEST)
except TimeoutError as error:
    check("wide", False, str(error))
session.quit()
session = Session(60, 200)
try:
    session.wait(b"name:")
    check("large", b"\x1b[8;" not in session.out, ": a large terminal was asked to change")
except TimeoutError as error:
    check("large", False, str(error))
session.quit()

failures = pty_terminal.failures
print("grow_request_e2e:", "all passed" if failures == 0 else f"{failures} failed")
sys.exit(1 if failures else 0)
PY
