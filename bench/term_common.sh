# Shared by the terminal benchmarks: an issue directory with a 100-line
# article and the title pictures, and the reader started in a private tmux.
# Source it; it needs BUILD (the build directory, default build/).

BUILD=${BUILD:-build}
READER="$BUILD/src/zara10"
TOOL="$BUILD/tools/zara10-tool"
CONVERT=/usr/bin/convert-im6.q16
SOCKET="zara10-bench-$$"
WORK=$(mktemp -d /tmp/zara10-bench-XXXXXX)
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

make_issue() {
  mkdir -p "$WORK/issue/DAT" "$WORK/issue/GFX"
  for i in $(seq 1 100); do
    echo "Sor $i: árvíztűrő tükörfúrógép, ÍGY LÁTSZUNK MI -- a szokásos piktúrák ($i)"
  done > "$WORK/article.txt"
  "$TOOL" pack "$WORK/article.txt" "$WORK/issue/DAT/BEVEZET.DAT"
  "$TOOL" sample-pictures "$WORK/pictures" >/dev/null
  local png
  png=$(ls "$WORK/pictures"/*.png | head -1)
  "$CONVERT" "$png" -colors 256 -type Palette "PCX:$WORK/title.pcx"
  for name in K10SR2 K10CYBER K10MAGUS K10TF LOG; do
    cp "$WORK/title.pcx" "$WORK/issue/GFX/$name.PCX"
  done
}

# start_reader COLUMNS ROWS: the reader in a tmux pane; its pid in READER_PID.
start_reader() {
  tmux -L "$SOCKET" -f /dev/null new-session -d -x "$1" -y "$2" \
    "sh -c 'echo \$\$ > $WORK/pid; exec $READER --frontend=term --issue=$WORK/issue'; sleep 600"
  for _ in $(seq 1 100); do [ -s "$WORK/pid" ] && break; sleep 0.05; done
  READER_PID=$(cat "$WORK/pid")
  sleep 0.3
}

keys() { tmux -L "$SOCKET" send-keys "$@"; sleep 0.3; }

# CPU ticks (utime + stime) of the reader so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$READER_PID/stat"; }

stop_reader() { tmux -L "$SOCKET" kill-server 2>/dev/null || true; rm -f "$WORK/pid"; sleep 0.2; }
