#!/usr/bin/env bash
# Bytes the terminal receives (tmux pipe-pane) for one Down in a 100-line
# article against a full repaint of the same screen (forced with SIGWINCH,
# which makes the frontend draw everything again). The goal: a Down costs at
# most a quarter of a full repaint.
#   bench/term_bytes.sh            (BUILD=dir for another build directory)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/term_common.sh
make_issue

record() {  # record FILE COMMAND...: the bytes written while COMMAND runs
  local file=$1
  shift
  tmux -L "$SOCKET" pipe-pane -O "cat > $file"
  sleep 0.2
  "$@"
  sleep 0.4
  tmux -L "$SOCKET" pipe-pane
  sleep 0.1
  wc -c < "$file"
}

start_reader 80 25
keys S; keys N; keys Enter
down=$(record "$WORK/down" tmux -L "$SOCKET" send-keys Down)
pgdn=$(record "$WORK/pgdn" tmux -L "$SOCKET" send-keys NPage)
full=$(record "$WORK/full" kill -WINCH "$READER_PID")
stop_reader
awk -v d="$down" -v p="$pgdn" -v f="$full" 'BEGIN {
  printf "full repaint   %6d bytes\n", f
  printf "Down           %6d bytes (%.1f%% of a full repaint)\n", d, 100 * d / f
  printf "PgDn           %6d bytes (%.1f%% of a full repaint)\n", p, 100 * p / f
}'
