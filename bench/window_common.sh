# Shared by the window benchmarks. Source it.

# find_window PID: prints the id of the process's visible window once it
# shows (10 s at most); fails when none does.
find_window() {
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    sleep 0.1
  done
  [[ -n $window ]] || return 1
  xdotool windowfocus --sync "$window"
  echo "$window"
}
