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
exec python3 - "$BUILD_DIR/kelvoran-plot" "$SOURCE_DIR/examples" <<'PY'
import fcntl, os, pty, select, struct, sys, termios, time

program, examples = sys.argv[1], sys.argv[2]
failures = 0
GROW = b"\x1b[8;25;80t"
QUERIES_END = b"\x1b[18t\x1b[c"
REQUEST = b"Please make the terminal at least"
DA1 = b"\x1b[?62;c"


class Session:
    def __init__(self, rows, columns):
        env = {"PATH": os.environ.get("PATH", ""), "HOME": os.environ.get("HOME", "/"),
               "TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
               "KELVORAN_LPT1": "none", "KELVORAN_GRAPHICS": "symbols"}
        for name in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
            os.chdir(examples)
            os.execve(program, [program], env)
        self.out = b""
        self.seen = 0

    def wait(self, text, seconds=10):
        end = time.monotonic() + seconds
        while text not in self.out[self.seen:]:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise TimeoutError(f"no {text!r}")
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                chunk = b""
            if not chunk:
                raise TimeoutError(f"the program ended before {text!r}")
            self.out += chunk
        self.seen = self.out.index(text, self.seen) + len(text)

    def resize(self, rows, columns):
        # The kernel tells the program's process group (SIGWINCH), as a terminal's resize does.
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def type(self, data):
        os.write(self.fd, data)

    def quit(self):
        """Ctrl-C ends the run; returns the exit status."""
        self.type(b"\x03")
        while select.select([self.fd], [], [], 10)[0]:
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            self.out += chunk
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)


def check(label, condition, detail=""):
    global failures
    if not condition:
        failures += 1
        print(f"FAIL: {label} {detail}")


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

print("grow_request_e2e:", "all passed" if failures == 0 else f"{failures} failed")
sys.exit(1 if failures else 0)
PY
