"""The reader's terminal frontend on a pseudo-terminal of 80x25, opened at
its first article: what the terminal benchmarks time keys against."""
import fcntl
import os
import pty
import select
import struct
import termios
import time


class PtyReader:
    def __init__(self, reader, issue):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "xterm-256color"
            os.execv(reader, [reader, "--frontend=term", "--issue=" + issue])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.drain(0.5)
        for key in (b"S", b"N", b"\r"):  # colour, no pictures, open the article
            self.write(key)
            self.drain(0.3)

    def write(self, data):
        os.write(self.fd, data)

    def drain(self, quiet_s):
        """Reads until nothing came for quiet_s; (first, last) arrival times."""
        first = last = None
        while True:
            ready, _, _ = select.select([self.fd], [], [], quiet_s)
            if not ready:
                return first, last
            os.read(self.fd, 65536)
            last = time.perf_counter()
            first = first or last

    def end(self):
        os.kill(self.pid, 15)
        os.waitpid(self.pid, 0)
