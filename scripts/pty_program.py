"""The real program in a pseudo-terminal, for the scripts that measure it: what it sends, what
is typed to it, its size, its CPU time and its peak memory."""
import fcntl
import os
import pty
import select
import signal
import struct
import termios
import time

# The end of a frame of the terminal front end (synchronized output ends).
FRAME_END = b"\x1b[?2026l"


class PtyProgram:
    def __init__(self, path, env):
        self.started = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execve(path, [path], env)
        self.received = b""

    def resize(self, rows, columns):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def read_some(self, timeout):
        """What comes within `timeout` seconds: b"" for nothing, None once the program is gone."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return b""
        try:
            return os.read(self.fd, 65536)
        except OSError:
            return None

    def read_until(self, done, limit=10.0):
        """Reads until done(everything received) holds or `limit` seconds pass; whether it held."""
        end = time.monotonic() + limit
        while not done(self.received) and time.monotonic() < end:
            got = self.read_some(0.05)
            if got is None:
                break
            self.received += got
        return done(self.received)

    def read_for(self, seconds):
        """Everything sent in the next `seconds`."""
        end = time.monotonic() + seconds
        got = b""
        while (left := end - time.monotonic()) > 0:
            more = self.read_some(left)
            if more is None:
                break
            got += more
        self.received += got
        return got

    def read_until_quiet(self, quiet=0.3, limit=10.0):
        """Everything sent until nothing more comes for `quiet` seconds."""
        got = b""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            more = self.read_some(quiet)
            if not more:
                break
            got += more
        self.received += got
        return got

    def type(self, data):
        os.write(self.fd, data)

    def cpu_seconds(self):
        """CPU time of all the program's threads, to the nanosecond."""
        total = 0
        for thread in os.listdir(f"/proc/{self.pid}/task"):
            try:
                with open(f"/proc/{self.pid}/task/{thread}/schedstat") as stat:
                    total += int(stat.read().split()[0])
            except OSError:
                pass  # the thread ended meanwhile
        return total / 1e9

    def end(self):
        """Ends the program; its peak resident memory in KiB."""
        try:
            os.kill(self.pid, signal.SIGTERM)
        except OSError:
            pass
        while True:
            try:
                os.read(self.fd, 65536)
            except OSError:
                break
            pid, _, usage = os.wait4(self.pid, os.WNOHANG)
            if pid != 0:
                return usage.ru_maxrss
        _, _, usage = os.wait4(self.pid, 0)
        return usage.ru_maxrss
