#!/usr/bin/env bash
# Time from a key reaching the reader's terminal to the first and the last
# byte of the screen update, over ROUNDS (default 100) presses of Down and Up
# in a 100-line article. One frame is 1000/70 = 14.3 ms.
#   bench/term_latency.sh [ROUNDS]    (BUILD=dir for another build directory)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/term_common.sh
make_issue
python3 - "$READER" "$WORK/issue" "${1:-100}" <<'PY'
import fcntl, os, pty, select, struct, sys, termios, time

reader, issue, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm-256color"
    os.execv(reader, [reader, "--frontend=term", "--issue=" + issue])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

def drain(quiet_s):
    """Reads until nothing came for quiet_s; returns (first, last) arrival times."""
    first = last = None
    while True:
        ready, _, _ = select.select([fd], [], [], quiet_s)
        if not ready:
            return first, last
        os.read(fd, 65536)
        last = time.perf_counter()
        first = first or last

drain(0.5)
for key in (b"S", b"N", b"\r"):   # colour, no pictures, open the article
    os.write(fd, key)
    drain(0.3)
firsts, lasts = [], []
for i in range(rounds):
    sent = time.perf_counter()
    os.write(fd, b"\x1b[B" if i % 2 == 0 else b"\x1b[A")
    first, last = drain(0.05)
    firsts.append((first - sent) * 1000)
    lasts.append((last - sent) * 1000)
os.kill(pid, 15)
os.waitpid(pid, 0)
for name, values in (("first byte", firsts), ("last byte", lasts)):
    values.sort()
    print("%-10s median %5.2f ms   95%% %5.2f ms   max %5.2f ms" %
          (name, values[len(values) // 2], values[int(len(values) * 0.95)], values[-1]))
PY
