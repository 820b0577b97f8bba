#!/usr/bin/env bash
# Time from a key reaching the reader's terminal to the first and the last
# byte of the screen update, over ROUNDS (default 100) presses of Down and Up
# in a 100-line article. One frame is 1000/70 = 14.3 ms.
#   bench/term_latency.sh [ROUNDS]    (BUILD=dir for another build directory)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/term_common.sh
make_issue
PYTHONPATH=bench /usr/bin/python3 - "$READER" "$WORK/issue" "${1:-100}" <<'PY'
import sys, time
from pty_reader import PtyReader

reader, issue, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
term = PtyReader(reader, issue)
firsts, lasts = [], []
for i in range(rounds):
    sent = time.perf_counter()
    term.write(b"\x1b[B" if i % 2 == 0 else b"\x1b[A")
    first, last = term.drain(0.05)
    firsts.append((first - sent) * 1000)
    lasts.append((last - sent) * 1000)
term.end()
for name, values in (("first byte", firsts), ("last byte", lasts)):
    values.sort()
    print("%-10s median %5.2f ms   95%% %5.2f ms   max %5.2f ms" %
          (name, values[len(values) // 2], values[int(len(values) * 0.95)], values[-1]))
PY
