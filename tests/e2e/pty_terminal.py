"""kelvoran-plot on a pseudo-terminal whose other end the test plays: it reads what the program
shows, types, and answers the program's queries as a terminal would."""
import fcntl, os, pty, resource, select, struct, termios, time

failures = 0


class Session:
    """One run. `cells` and `pixels` are the size the terminal reports (pixels 0, 0 for none,
    as many do); `address_space` a limit on the program's virtual memory in bytes, or None."""

    def __init__(self, program, examples, term, pixels=(800, 500), address_space=None,
                 extra_env=None, cells=(80, 25)):
        env = {"PATH": os.environ.get("PATH", ""), "HOME": os.environ.get("HOME", "/"),
               "TERM": term, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "KELVORAN_LPT1": "none"}
        for name in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        env.update(extra_env or {})
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", cells[1], cells[0], *pixels))
            if address_space:
                resource.setrlimit(resource.RLIMIT_AS, (address_space, address_space))
            os.chdir(examples)
            os.execve(program, [program], env)
        self.out = b""
        self.seen = 0  # what `wait` has looked at

    def wait(self, text, seconds=10):
        """Reads until `text` shows; returns the time it did."""
        end = time.monotonic() + seconds
        while text not in self.out[self.seen:]:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise TimeoutError(f"no {text!r}")
            try:
                chunk = os.read(self.fd, 1 << 20)
            except OSError:
                chunk = b""
            if not chunk:
                raise TimeoutError(f"the program ended before {text!r}")
            self.out += chunk
        self.seen = self.out.index(text, self.seen) + len(text)
        return time.monotonic()

    def type(self, data):
        os.write(self.fd, data)

    def resize(self, rows, columns):
        """The kernel tells the program's process group (SIGWINCH), as a terminal's resize does."""
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def peak_kb(self):
        """The program's peak resident size so far, in kB."""
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return -1

    def finish(self):
        """Reads what is left and returns the exit status."""
        while True:
            try:
                if not select.select([self.fd], [], [], 20)[0]:
                    break
                chunk = os.read(self.fd, 1 << 20)
            except OSError:
                break
            if not chunk:
                break
            self.out += chunk
        _, status = os.waitpid(self.pid, 0)
        os.close(self.fd)
        return os.waitstatus_to_exitcode(status)

    def quit(self):
        """Ctrl-C ends the run; returns the exit status."""
        self.type(b"\x03")
        return self.finish()


def check(label, condition, detail=""):
    global failures
    if not condition:
        failures += 1
        print(f"FAIL: {label} {detail}")


def to_menu(session, typed_name=False):
    """From the first prompt to the menu after the plot was shown."""
    if not typed_name:
        session.wait(b"name:")
        session.type(b"iris.dat\r")
    session.wait(b"Y variables")
    session.type(b"1,2,3\r4\rSepal\rPetal\rIris\r\r\r")
    session.wait(b"display graphics")
    session.type(b" ")
    session.wait(b"\x1b[?25l")  # the picture's screen hides the cursor
    time.sleep(0.3)
    session.type(b" ")
    session.wait(b"Operation")
