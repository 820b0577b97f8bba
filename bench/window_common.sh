# Shared by the window benchmarks. Source it with the script's arguments,
# the first being the build directory (default build): it checks that the
# reader ($reader) and the sample issue ($sample) are built, runs the script
# again under its own Xvfb (xvfb-run) unless DISPLAY is already set, and
# makes a scratch directory ($work) that goes at exit.
build=${1:-build}
reader=$build/src/zara10
sample=$build/sample-issue
[[ -x $reader && -d $sample ]] || {
  echo "$(basename "$0" .sh): build first ($reader, $sample)" >&2
  exit 2
}
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
