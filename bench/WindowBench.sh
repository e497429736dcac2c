#!/usr/bin/env bash
# The window's two figures, on a virtual X display of its own (Xvfb): how long after the process
# starts the window shows its first picture (the trace's "first-frame" seconds, the minimum and
# the median of RUNS starts of the game), and the peak resident memory of a windowed duel (two
# players picking, swinging and slapping until one has no health left, half a minute), each
# against its budget; and the longest frames of each scene a child enters on a first visit
# (start-up, main menu, loading, selection, tic-tac-toe, home, selection again, the duel), from
# the trace's "slow-frame" records (every windowed frame over 10 ms), against the 30 ms budget.
# Usage: bench/WindowBench.sh DUOPLAY [RUNS] [VISITS]
set -euo pipefail
game=$1
runs=${2:-5}
visits=${3:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/duoplay-windowbench-XXXXXX")
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export XAUTHORITY="$work/Xauthority" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY

# ---- first frame: the start-up screen, from exec to the first presented frame ----
echo "1 quit" >"$work/quit.txt"
firsts=()
for i in $(seq "$runs"); do
  rm -rf "$work/data"
  "$game" --data-dir "$work/data" --trace "$work/start$i.jsonl" --script "$work/quit.txt" \
    >"$work/start$i.out" 2>&1
  s=$(grep -o '"event":"first-frame","seconds":[0-9.e-]*' "$work/start$i.jsonl" | sed 's/.*://')
  [ -n "$s" ] || { cat "$work/start$i.out" >&2; echo "no first frame in run $i" >&2; exit 1; }
  firsts+=("$s")
done
sorted=$(printf '%s\n' "${firsts[@]}" | sort -g)
min=$(echo "$sorted" | head -1)
median=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
printf 'window first frame    min %.3f s   median %.3f s   budget 0.200 s   (%d starts)\n' \
  "$min" "$median" "$runs"

# ---- a first visit: each scene entry's longest frame ----
# The entry is the frame that builds the scene and the next 2 s; "stay" is the rest of its time.
# The window's very first frame (the start-up screen's) is the first-frame figure's, not an entry.
cat >"$work/visit.txt" <<'EOF'
10 tap 760 625
12 tap @Play_Btn
20 tap 765 265
28 tap @UnActive
29 tap 430 365
30.5 tap 400 400
33 tap 85 80
40 tap @Play_Btn
48 tap 265 265
57 quit
EOF
for v in $(seq "$visits"); do
  rm -rf "$work/data"
  "$game" --data-dir "$work/data" --trace "$work/visit$v.jsonl" --script "$work/visit.txt" \
    >"$work/visit$v.out" 2>&1
  grep -q '"name":"SlapDuel"' "$work/visit$v.jsonl" ||
    { cat "$work/visit$v.out" >&2; echo "visit $v did not reach the duel" >&2; exit 1; }
  echo "visit $v (load $(cut -d' ' -f1 /proc/loadavg)):"
  awk '
    function num(key,   at) {
      if (!match($0, "\"" key "\":[0-9.e+-]+")) return -1
      return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3) + 0
    }
    function flush() {
      if (n == 0) return
      printf "  %-12s entry %6.1f ms   stay %6.1f ms   frames over 30 ms %d\n", name, entry, stay, over
    }
    /"kind":"scene"/ {
      flush(); n++; t0 = num("t"); entry = 0; stay = 0; over = 0
      match($0, /"name":"[^"]*"/); name = substr($0, RSTART + 8, RLENGTH - 9)
    }
    /"event":"slow-frame"/ && num("frame") == 1 { first = num("ms"); next }
    /"event":"slow-frame"/ && n > 0 {
      ms = num("ms"); if (ms > 30) over++
      if (num("t") - t0 <= 2) { if (ms > entry) entry = ms } else if (ms > stay) stay = ms
    }
    END {
      flush()
      printf "  (0.0: no frame over 16 ms; budget 30 ms a frame; the first frame, %.1f ms of work,\n", first
      print "  is left to the first-frame figure)"
    }
  ' "$work/visit$v.jsonl"
done

# ---- a windowed duel: peak resident memory ----
{
  echo "0.8 tap @UnActive"  # the how-to-play popup of a first visit
  echo "1.5 tap @ModeSet(1)"
  for r in 0 1 2; do
    t=$((3 + r * 9))
    echo "$t tap @Player1SelectMove(1)"
    echo "$t.2 tap @Player2SelectMove(3)"
    for k in $(seq 4 16); do echo "$((t + k / 2)).$((k % 2 * 5)) tap 640 330"; done
  done
  echo "32 quit"
} >"$work/duel.txt"
rm -rf "$work/data"
/usr/bin/time -f '%M' -o "$work/rss" "$game" --data-dir "$work/data" --scene 5 \
  --trace "$work/duel.jsonl" --script "$work/duel.txt" >"$work/duel.out" 2>&1
kb=$(tail -1 "$work/rss")
slaps=$(grep -c '"what":"slap"' "$work/duel.jsonl" || true)
printf 'windowed duel peak    %.1f MB             budget 100 MB   (a match of %s slaps)\n' \
  "$(echo "$kb / 1024" | bc -l)" "$slaps"
