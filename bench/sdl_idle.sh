#!/usr/bin/env bash
# What the reader costs while it waits in a window: CPU share of one core
# and resident memory, in the top menu, in an article and in a picture's
# wait, measured from /proc over a quiet stretch. Runs under its own Xvfb
# (xvfb-run) unless DISPLAY is already set.
#
#   bench/sdl_idle.sh [BUILD_DIR] [SECONDS]      (defaults: build, 20)
#
# Fails (exit 1) when a state goes over 1% of a core or 64 MiB resident.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/window_common.sh "$@"
seconds=${2:-20}
ticks_per_second=$(getconf CLK_TCK)
max_cpu_percent=1
max_rss_kib=$((64 * 1024))
failed=0

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_kib() { awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"; }

# measure NAME PICTURES KEYS...: starts the reader (colour scheme; pictures
# on or off), sends the keys, lets it settle, then measures.
measure() {
  local name=$1 pictures=$2
  shift 2
  local issue=$work/$name
  cp -r "$sample" "$issue"
  "$reader" S "$pictures" --frontend=sdl --scale=1 --issue="$issue" --seed=7 2>"$work/$name.err" &
  local pid=$!
  find_window "$pid" >/dev/null || { echo "sdl_idle: no window for $name" >&2; cat "$work/$name.err" >&2; exit 2; }
  (($# == 0)) || xdotool key --delay 100 "$@"
  sleep 2
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  local rss hwm
  rss=$(status_kib "$pid" VmRSS)
  hwm=$(status_kib "$pid" VmHWM)
  kill "$pid"
  wait "$pid" || true
  local cpu
  cpu=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
    'BEGIN {printf "%.2f", t / hz / s * 100}')
  printf '%-8s  cpu %5s %% of a core  rss %6d KiB  peak %6d KiB\n' "$name" "$cpu" "$rss" "$hwm"
  if awk -v c="$cpu" -v m="$max_cpu_percent" 'BEGIN {exit !(c > m)}' || ((hwm > max_rss_kib)); then
    echo "sdl_idle: $name is over ${max_cpu_percent}% or $((max_rss_kib / 1024)) MiB" >&2
    failed=1
  fi
}

echo "idle in a window for ${seconds}s each (Xvfb, software rendering)"
measure menu N
measure article N Return
# With pictures on, the start shows a title picture and waits after its fade-in.
measure picture V
exit $failed
