#!/usr/bin/env bash
# What starting the reader costs, whole processes side by side in one
# hyperfine run: `zara10 --version`, the headless reader from its start to
# the first menu (S N) and its quit, and `less --version` for scale.
# Goal: both within 1.5 times `less --version`.
#
#   bench/start_compare.sh [BUILD_DIR]      (default: build)
#
# hyperfine comes with scripts/setup test.
set -euo pipefail

build=${1:-build}
reader=$(realpath "$build/src/zara10")
sample=$build/sample-issue
[[ -x $reader && -d $sample ]] || { echo "start_compare: build first ($reader)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "start_compare: hyperfine missing (scripts/setup test)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$sample" "$work/issue"
rm -f "$work/issue/ZARA10.CFG"  # the start-up questions are asked
printf "'S' 'N'\n" >"$work/menu.txt"

cd "$work"
hyperfine --warmup 10 --min-runs 100 -N --export-markdown "$work/result.md" \
  --command-name "less --version" "less --version" \
  --command-name "zara10 --version" "$reader --version" \
  --command-name "zara10 headless to the first menu and quit" \
  "$reader --frontend=headless --issue=issue --script=menu.txt"
cat "$work/result.md"
