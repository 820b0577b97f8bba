#!/usr/bin/env bash
# CPU the reader uses while it waits in the terminal frontend: in a menu, in
# an article and in a picture, each over SECONDS (default 10) of wall time,
# from utime + stime in /proc. The goal is at most 1% of one core.
#   bench/term_idle.sh [SECONDS]      (BUILD=dir for another build directory)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/term_common.sh
SECONDS_IDLE=${1:-10}
HZ=$(getconf CLK_TCK)
make_issue

measure() {
  local before after
  before=$(cpu_ticks)
  sleep "$SECONDS_IDLE"
  after=$(cpu_ticks)
  awk -v t=$((after - before)) -v hz="$HZ" -v s="$SECONDS_IDLE" -v what="$1" \
    'BEGIN { printf "%-16s %3d ticks in %ss = %.2f%% of a core\n", what, t, s, 100 * t / (hz * s) }'
}

start_reader 80 25
keys S; keys N          # colour scheme, no pictures: straight to the menu
measure "menu"
keys Enter              # the 100-line article
measure "article"
stop_reader

start_reader 80 25
keys S; keys V          # pictures on: the title picture waits for a key
sleep 1                 # past the fade-in
measure "picture wait"
stop_reader
