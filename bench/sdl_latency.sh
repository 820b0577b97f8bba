#!/usr/bin/env bash
# Key to frame in the window: xdotool types Down and Up in turn in an
# article under Xvfb (each moves the text by a line), and the window
# frontend logs, for each key, the time from taking it from SDL's queue to
# the return of the window update that shows it (ZARA10_FRAME_LOG).
#
#   bench/sdl_latency.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 200)
#
# Goal: median at most 2 ms, worst at most 16.7 ms (a 60 Hz frame).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/window_common.sh "$@"
rounds=${2:-200}
cp -r "$sample" "$work/issue"
rm -f "$work/issue/ZARA10.CFG"
ZARA10_FRAME_LOG=$work/frames.log "$reader" S N --frontend=sdl --scale=1 --issue="$work/issue" \
  2>"$work/err" &
pid=$!
find_window "$pid" >/dev/null || { echo "sdl_latency: no window" >&2; cat "$work/err" >&2; exit 2; }
xdotool key --delay 200 Return  # "Begin", an article longer than a screen
sleep 0.5
: >"$work/frames.log"
keys=()
for _ in $(seq "$rounds"); do keys+=(Down Up); done
xdotool key --delay 30 "${keys[@]}"
sleep 0.5
kill "$pid"
wait "$pid" || true
sort -n "$work/frames.log" | awk '
  { t[NR] = $1 }
  END {
    if (NR == 0) { print "sdl_latency: no frames logged" > "/dev/stderr"; exit 2 }
    printf "key to frame in the window, %d keys: median %.2f ms, 95%% within %.2f ms, worst %.2f ms\n",
      NR, t[int((NR + 1) / 2)] / 1000, t[int(NR * 0.95)] / 1000, t[NR] / 1000
  }'
