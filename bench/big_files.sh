#!/usr/bin/env bash
# A 4 GiB sparse picture (its pixels and palette at the start, nothing but
# zeros behind): how long the reader takes to show it as the title picture,
# and pcx2png and check to take it, with their peak resident memory. Then,
# for the record, a 4 GiB article of one endless line (read through, as
# the reader must to find the line's end; no time goal, memory under 64 MiB).
#
#   bench/big_files.sh [BUILD_DIR]      (default: build)
#
# Fails (exit 1) above 0.5 s or 64 MiB for any of the picture's three, or
# above 64 MiB for the article's.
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

truncate -s 4G "$work/issue/DAT/ROVID.DAT"
printf '\x12\x01\x00\x00\x00%045d' 0 | tr 0 '\000' >"$work/issue/ZARA10.KJL"  # slot 1: ROVID
echo "'S' 'N' Alt-F1 screen $work/article.txt Esc End Enter" >"$work/article-script.txt"
measure "reader, article (no time goal)" 1e9 "$reader" --frontend=headless \
  --issue="$work/issue" --script="$work/article-script.txt"
measure "zara10-tool check, with it" 1e9 "$tool" check "$work/issue"
measure "zara10-tool unpack" 1e9 "$tool" unpack "$work/issue/DAT/ROVID.DAT" "$work/rovid.txt"
exit $failed
