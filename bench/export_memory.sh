#!/usr/bin/env bash
# Peak resident memory and time of `export --web --single-file` and of
# `export --web` over the sample issue with 0, 16 and 40 of its articles
# made 64 MiB long (sparse files: their first bytes, then zeros, read as
# far as the reader reads, 64 MiB). The exports go through the issue one
# file at a time, so their memory stays the same whatever the folder holds,
# and their time grows with its bytes.
#
#   bench/export_memory.sh [BUILD_DIR [WEB_FILES]]   (default: build build-web/web)
#
# Fails (exit 1) above 256 MiB for any run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
web=${2:-build-web/web}
tool=$build/tools/zara10-tool
sample=$build/sample-issue
[[ -x $tool && -d $sample ]] || { echo "export_memory: build first" >&2; exit 2; }
[[ -f $web/zara10.wasm ]] || { echo "export_memory: no browser build in $web" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
measure() {
  local what=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    cat "$work/err" >&2
    failed=1
  }
  read -r seconds kib < <(tail -1 "$work/time")
  printf '%-40s %7.2f s %8d KiB\n' "$what" "$seconds" "$kib"
  if ((kib > 256 * 1024)); then
    echo "  over 256 MiB" >&2
    failed=1
  fi
}

for count in 0 16 40; do
  rm -rf "$work/issue" "$work/out" "$work/out.html"
  cp -r "$sample" "$work/issue"
  mapfile -t articles < <(find "$work/issue/DAT" -name '*.DAT' | sort | head -n "$count")
  for article in "${articles[@]}"; do truncate -s 64M "$article"; done
  measure "single file, $count of 64 MiB" "$tool" export --web --single-file \
    --web-files "$web" "$work/issue" "$work/out.html"
  measure "folder, $count of 64 MiB" "$tool" export --web --web-files "$web" \
    "$work/issue" "$work/out"
done
exit "$failed"
