#!/usr/bin/env bash
# The save at every set of a bookmark, on a tmpfs and on ext4: how long the
# durable save takes (bench_save_bench: read, merge, write, fsync, link,
# rename, the folder's fsync, under the folder's lock), and whether it shows
# in key->screen latency. The reader runs in the terminal frontend on a pty
# with its issue folder there; the time from a key to the first byte of its
# screen update is taken for Down alone, for Down sent 30 ms after a
# Ctrl-F1 (the save has begun by then), and for Ctrl-F1 and Down sent at
# once (Down's screen then waits for the save: the worst case).
#
#   bench/save_at_set.sh [ROUNDS]    (default 200; BUILD=dir for another build)
#
# ext4 is an image in a file, loop-mounted when this machine lets us (root
# with loop devices), else a folder of an ext4 file system already mounted
# (/tmp, /var/tmp, the home folder), else it is skipped with a word why.
# Fails (exit 1) when the median save is above 5 ms, or when Down after a
# set is more than 1 ms slower (median) than Down alone.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
rounds=${1:-200}
reader=$BUILD/src/zara10
tool=$BUILD/tools/zara10-tool
bench=$BUILD/bench/bench_save_bench
[[ -x $reader && -x $tool && -x $bench ]] || { echo "save_at_set: build first" >&2; exit 2; }
work=$(mktemp -d)
mounted=""
cleanup() {
  if [[ -n $mounted ]]; then umount "$mounted" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

places=()
if [[ $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs ]]; then
  places+=("tmpfs:/dev/shm")
else
  mkdir -p "$work/tmpfs"
  if mount -t tmpfs -o size=16m tmpfs "$work/tmpfs" 2>/dev/null; then
    mounted="$work/tmpfs"
    places+=("tmpfs:$work/tmpfs")
  else
    echo "tmpfs: none here (no /dev/shm, and mounting one is refused): skipped"
  fi
fi
mkdir -p "$work/ext4"
truncate -s 64M "$work/ext4.img"
if mkfs.ext4 -q -F "$work/ext4.img" 2>/dev/null && [[ -z $mounted ]] &&
   mount -o loop "$work/ext4.img" "$work/ext4" 2>/dev/null; then
  mounted="$work/ext4"
  places+=("ext4 (loop image):$work/ext4")
else
  for dir in /tmp /var/tmp "$HOME"; do
    if [[ $(stat -f -c %T "$dir" 2>/dev/null) == ext2/ext3 ]]; then
      places+=("ext4 ($dir):$dir")
      break
    fi
  done
  [[ ${places[-1]} == ext4* ]] || echo "ext4: no loop mount and no ext4 folder here: skipped"
fi

failed=0
for place in "${places[@]}"; do
  name=${place%%:*}
  dir=${place#*:}
  save=$(ZARA10_SAVE_DIR=$dir "$bench" --benchmark_repetitions=10 \
           --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
         awk -F, '/_median/ { print $3 }')
  issue=$(mktemp -d "$dir/zara10-issue-XXXXXX")
  mkdir -p "$issue/DAT"
  for i in $(seq 1 100); do echo "Sor $i: a szokásos piktúrák ($i)"; done >"$work/article.txt"
  "$tool" pack "$work/article.txt" "$issue/DAT/BEVEZET.DAT"
  latency=$(PYTHONPATH=bench /usr/bin/python3 - "$reader" "$issue" "$rounds" <<'PY'
import sys, time
from pty_reader import PtyReader

reader, issue, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
term = PtyReader(reader, issue)
DOWN, UP, SET = b"\x1b[B", b"\x1b[A", b"\x1b[1;5P"  # Ctrl-F1
alone, after, together = [], [], []
for i in range(rounds):  # from line 1 to 2 and back, twice
    sent = time.perf_counter()
    term.write(DOWN)
    alone.append((term.drain(0.05)[0] - sent) * 1000)
    term.write(SET)
    time.sleep(0.03)
    sent = time.perf_counter()
    term.write(UP)
    after.append((term.drain(0.05)[0] - sent) * 1000)
    sent = time.perf_counter()
    term.write(SET + DOWN)
    together.append((term.drain(0.05)[0] - sent) * 1000)
    term.write(UP)
    term.drain(0.05)
term.end()
median = lambda values: sorted(values)[len(values) // 2]
print("%.2f %.2f %.2f" % (median(alone), median(after), median(together)))
PY
)
  read -r alone after together <<<"$latency"
  if [[ $(od -An -tx1 -N1 "$issue/ZARA10.KJL" 2>/dev/null | tr -d ' ') != 01 ]]; then
    echo "save_at_set: Ctrl-F1 set no bookmark on $name" >&2
    failed=1
  fi
  printf '%-22s save median %6.3f ms   key->screen median: Down %5.2f ms, ' "$name" "$save" "$alone"
  printf 'Down after a set %5.2f ms, Ctrl-F1+Down at once %5.2f ms\n' "$after" "$together"
  if awk -v s="$save" -v a="$alone" -v b="$after" 'BEGIN { exit !(s > 5 || b > a + 1) }'; then
    echo "  over 5 ms for the save, or Down slower after a set" >&2
    failed=1
  fi
  rm -rf "$issue"
done
exit "$failed"
