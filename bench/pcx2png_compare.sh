#!/usr/bin/env bash
# zara10-tool pcx2png against netpbm's `pcxtoppm | pnmtopng` on the same
# pictures: whole processes, measured side by side in one hyperfine run.
# Each measured command turns every picture of the set into a PNG once.
#
#   bench/pcx2png_compare.sh [BUILD_DIR]      (default: build)
#
# The pictures are the sample issue's (BUILD_DIR/sample-issue/GFX, made by
# the build); hyperfine comes with scripts/setup test.
set -euo pipefail

build=${1:-build}
tool=$(realpath "$build/tools/zara10-tool")
gfx=$build/sample-issue/GFX
if ! compgen -G "$gfx/*.PCX" >/dev/null; then
  echo "pcx2png_compare: no pictures in $gfx; build the project first" >&2
  exit 2
fi
command -v hyperfine >/dev/null || { echo "pcx2png_compare: hyperfine missing (scripts/setup test)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$gfx"/*.PCX "$work"/
count=$(ls "$work"/*.PCX | wc -l)
echo "pcx2png_compare: $count pictures of 320x200, $(du -cb "$work"/*.PCX | tail -1 | cut -f1) bytes"

# The outputs must show the same picture before their speed means anything.
for picture in "$work"/*.PCX; do
  "$tool" pcx2png "$picture" "$work/ours.png"
  pcxtoppm "$picture" | pnmtopng >"$work/theirs.png" 2>/dev/null
  if ! cmp -s <(pngtopnm "$work/ours.png") <(pngtopnm "$work/theirs.png"); then
    echo "pcx2png_compare: $(basename "$picture") differs between the two" >&2
    exit 1
  fi
done

cd "$work"
hyperfine --warmup 3 --min-runs 20 --export-markdown "$work/result.md" \
  --command-name "zara10-tool pcx2png" \
  "for f in *.PCX; do '$tool' pcx2png \$f ours.png; done" \
  --command-name "pcxtoppm | pnmtopng" \
  "for f in *.PCX; do pcxtoppm \$f | pnmtopng > theirs.png 2>/dev/null; done"
cat "$work/result.md"
