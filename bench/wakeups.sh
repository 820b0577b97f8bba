#!/usr/bin/env bash
# How often the waiting reader wakes: the voluntary context switches of all
# its threads (from /proc) over SECONDS of wall time, in the top menu, in an
# article, in a picture's wait and in the appearance editor; in the
# terminal (a private tmux) and in a window (Xvfb, started with xvfb-run
# unless DISPLAY is set).
#
#   bench/wakeups.sh [SECONDS]      (default 10; BUILD=dir for another build)
#
# Goal: at most 1 in menus, articles and picture waits; in the editor only
# the blink edges of what blinks (a window draws them: the mark blinks at
# 70/16 = 4.4 changes a second).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_IDLE=${1:-10}
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$SECONDS_IDLE"
fi
source bench/term_common.sh
# The window's helpers for the same build (sourced without arguments it
# would take SECONDS for the build folder); its exit trap replaces the
# terminal's, so one trap clears both.
source bench/window_common.sh "$BUILD"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null || true; rm -rf "$WORK" "$work"' EXIT
make_issue

# Voluntary context switches of every thread of a process so far.
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }

# report FRONTEND STATE PID
report() {
  local before after
  sleep 1  # past the last key's screen
  before=$(switches "$3")
  sleep "$SECONDS_IDLE"
  after=$(switches "$3")
  printf '%-8s %-13s %5d wake-ups in %ss\n' "$1" "$2" $((after - before)) "$SECONDS_IDLE"
}

# The terminal.
start_reader 80 25
keys S; keys N
report terminal "menu" "$READER_PID"
keys Enter
report terminal "article" "$READER_PID"
keys Escape; keys End; keys Up; keys Enter; keys Down; keys Enter
keys Enter  # a character picked: its mark blinks
report terminal "editor mark" "$READER_PID"
stop_reader
start_reader 80 25
keys S; keys V; sleep 1  # the title picture waits for a key after its fade-in
report terminal "picture wait" "$READER_PID"
stop_reader

# The window.
window_reader() {  # PICTURES: V or N; sets WINDOW_PID
  rm -f "$WORK/issue/ZARA10.CFG"
  "$READER" S "$1" --frontend=sdl --scale=1 --issue="$WORK/issue" 2>"$WORK/window.err" &
  WINDOW_PID=$!
  find_window "$WINDOW_PID" >/dev/null || { echo "wakeups: no window" >&2; cat "$WORK/window.err" >&2; exit 2; }
}
wkeys() { xdotool key --delay 150 "$@"; }

window_reader N
report window "menu" "$WINDOW_PID"
wkeys Return
report window "article" "$WINDOW_PID"
wkeys Escape End Up Return Down Return Return
report window "editor mark" "$WINDOW_PID"
kill "$WINDOW_PID"; wait "$WINDOW_PID" || true
window_reader V
sleep 1
report window "picture wait" "$WINDOW_PID"
kill "$WINDOW_PID"; wait "$WINDOW_PID" || true
