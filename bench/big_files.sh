#!/usr/bin/env bash
# A 4 GiB sparse picture (its pixels and palette at the start, nothing but
# zeros behind): how long the reader takes to show it as the title picture,
# and pcx2png and check to take it, with their peak resident memory. Then a
# 1 TiB sparse article of one endless line (read to its first 64 MiB, the
# rest counted as its end): the reader, check and export; a SIGTERM while
# the reader loads it from a slow disk (every read a millisecond late, by
# strace) and how long the reader takes to end, its bookmarks saved; and a
# PNG of 1 MB that declares 16000x16000 pixels, which png2pcx refuses.
#
#   bench/big_files.sh [BUILD_DIR]      (default: build)
#
# Fails (exit 1) above 0.5 s or 64 MiB for any of the picture's three,
# above 1 s for the reader's article, 5 s for check and export, 1 s from
# the SIGTERM to the end, 0.1 s for png2pcx, or 64 MiB for any of them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
reader=$build/src/zara10
tool=$build/tools/zara10-tool
sample=$build/sample-issue
[[ -x $reader && -x $tool && -d $sample ]] || { echo "big_files: build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$sample" "$work/issue"
picture=$work/issue/GFX/K10SR2.PCX
# The sample picture, then zeros up to 4 GiB: a remainder of 4 GiB whose
# last 768 bytes are the palette the reader takes (black here).
truncate -s 4G "$picture"
for name in K10CYBER K10MAGUS K10TF; do ln -f "$picture" "$work/issue/GFX/$name.PCX"; done
echo "'S' 'V' vga $work/title.vga Space Esc End Enter" >"$work/script.txt"

failed=0
measure() {
  local what=$1 max_seconds=$2
  shift 2
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
  read -r seconds kib < <(tail -1 "$work/time")
  printf '%-32s %6.2f s %7d KiB\n' "$what" "$seconds" "$kib"
  if awk -v s="$seconds" -v m="$max_seconds" -v k="$kib" 'BEGIN { exit !(s > m || k > 65536) }'; then
    echo "  over $max_seconds s or 64 MiB" >&2
    failed=1
  fi
}
measure "reader, title picture" 0.5 "$reader" --frontend=headless --issue="$work/issue" \
  --script="$work/script.txt" --seed=1
[[ -s $work/title.vga ]] || { echo "big_files: the picture was not shown" >&2; exit 1; }
measure "zara10-tool pcx2png" 0.5 "$tool" pcx2png "$picture" "$work/out.png"
measure "zara10-tool check" 0.5 "$tool" check "$work/issue"

truncate -s 1T "$work/issue/DAT/ROVID.DAT"
printf '\x12\x01\x00\x00\x00%045d' 0 | tr 0 '\000' >"$work/issue/ZARA10.KJL"  # slot 1: ROVID
echo "'S' 'N' Alt-F1 screen $work/article.txt Esc End Enter" >"$work/article-script.txt"
measure "reader, 1 TiB article" 1 "$reader" --frontend=headless \
  --issue="$work/issue" --script="$work/article-script.txt"
measure "zara10-tool check, with it" 5 "$tool" check "$work/issue"
measure "zara10-tool export, with it" 5 "$tool" export "$work/issue" "$work/export"

# The quit during a slow load: the article's reads each wait a millisecond,
# so 64 MiB would take 20 s; the signal comes 2 s in.
if command -v strace >/dev/null; then
  rm -f "$work/issue/ZARA10.CFG" "$work/hold.fifo"
  mkfifo "$work/hold.fifo"
  echo "'S' 'N' Enter Ctrl-F2 Esc Alt-F1 screen $work/hold.fifo End Enter" >"$work/quit-script.txt"
  strace -f -qq -o /dev/null -P "$work/issue/DAT/ROVID.DAT" -e trace=read \
    -e inject=read:delay_exit=1000 "$reader" --frontend=headless --issue="$work/issue" \
    --script="$work/quit-script.txt" &
  tracer=$!
  sleep 2
  traced=$(cat "/proc/$tracer/task/$tracer/children")
  for child in $traced; do [[ $(cat "/proc/$child/comm") == zara10 ]] && traced=$child; done
  start=$(date +%s.%N)
  kill -TERM "$traced"
  wait "$tracer" || true
  end=$(date +%s.%N)
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')
  saved=$(od -An -tx1 -j5 -N2 "$work/issue/ZARA10.KJL" | tr -d ' ')
  printf '%-32s %6.2f s  bookmark %s\n' "SIGTERM during a slow load" "$seconds" \
    "$([[ $saved == 0101 ]] && echo saved || echo LOST)"
  if [[ $saved != 0101 ]] || awk -v s="$seconds" 'BEGIN { exit !(s > 1) }'; then
    echo "  over 1 s, or the bookmark lost" >&2
    failed=1
  fi
else
  echo "SIGTERM during a slow load: needs strace (scripts/setup test)" >&2
fi

# 16000 x 16000 RGBA declared, 1 GB of zeros behind it, about 1 MB packed.
/usr/bin/python3 - "$work/huge.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
packer, row, parts = zlib.compressobj(9), b"\0" * (16000 * 4 + 1), []
for _ in range(16000):
    parts.append(packer.compress(row))
parts.append(packer.flush())
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16000, 16000, 8, 6, 0, 0, 0))
              + chunk(b"IDAT", b"".join(parts)) + chunk(b"IEND", b""))
PY
printf '%-32s %6d KiB file\n' "a PNG declaring 16000x16000" $(($(stat -c %s "$work/huge.png") / 1024))
measure "zara10-tool png2pcx --fit, it" 0.1 "$tool" png2pcx --fit "$work/huge.png" "$work/huge.pcx"
[[ ! -e $work/huge.pcx ]] || { echo "big_files: png2pcx took it" >&2; failed=1; }
exit $failed
