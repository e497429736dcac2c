#!/usr/bin/env bash
# The game's window on a virtual X display of its own (Xvfb, no window manager, no desktop
# session): minimising the window and taking its focus away put the app in the background
# and bring it back, with no frame played in between; the size the player gives the window,
# its maximised state and F11's full screen hold into the next run; in full screen the idle
# cursor hides. With no window manager nothing maximises a window (SDL 2.26 takes the
# maximised state from the window manager's events, not from the window's _NET_WM_STATE), so
# the test stores the state a maximised window leaves and checks that the next run asks for it.
# The steps wait for the trace lines they expect rather than for fixed times.
# Usage: WindowTest.sh DUOPLAY
set -euo pipefail
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/duoplay-window-XXXXXX")
xvfb_pid="" game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
  echo "FAIL: $*" >&2
  for t in "$work"/*.jsonl; do [ -f "$t" ] && { echo "--- $t" >&2; grep -v '"kind":"\(sound\|anim\|sprite\|hand\|active\)"' "$t" | tail -40 >&2; }; done
  exit 1
}

# Xvfb chooses a free display number itself and writes it to fd 3: no clash with a desktop
# or another test run.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export XAUTHORITY="$work/Xauthority" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')

# wait_for FILE PATTERN [COUNT]: until FILE has COUNT lines matching PATTERN (default 1).
wait_for() {
  local file=$1 pattern=$2 count=${3:-1}
  for _ in $(seq 600); do
    [ "$(grep -c -- "$pattern" "$file" 2>/dev/null)" -ge "$count" ] 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no $count× '$pattern' in $(basename "$file")"
}
start_game() {
  trace="$work/$1.jsonl"
  "$game" --data-dir "$work/data" --trace "$trace" >"$work/$1.out" 2>&1 &
  game_pid=$!
  wait_for "$trace" '"event":"first-frame"'
  win=$(timeout 20 xdotool search --sync --name '^Duo Playground$' | head -1)
  [ -n "$win" ] || fail "no game window"
}
# Ends the run as closing the window does (SDL turns the signal into a quit).
stop_game() {
  kill -TERM "$game_pid"
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [ "$rc" = 0 ] || { cat "$work"/*.out >&2; fail "the game exited with $rc"; }
}
frame_of() { grep -- "$2" "$1" | tail -1 | sed 's/.*"frame":\([0-9]*\).*/\1/'; }
pref() { tr -d ' \n' <"$work/data/prefs.json" | grep -o "\"$1\":{\"type\":\"int\",\"value\":[0-9-]*" | sed 's/.*://'; }

# ---- first run: background and back, then a new size and F11 ----
start_game first
xdotool windowunmap "$win"
wait_for "$trace" '"kind":"app","state":"background","reason":"minimised"'
xdotool windowmap "$win"
wait_for "$trace" '"kind":"app","state":"foreground"'
[ "$(frame_of "$trace" '"state":"background"')" = "$(frame_of "$trace" '"state":"foreground"')" ] ||
  fail "frames ran while the window was minimised"

# The focus goes to the window, then to the desktop behind it (SDL settles a focus change
# after a short delay, so a lost change is tried again).
for attempt in 1 2 3 4 5; do
  xdotool windowfocus --sync "$win"
  sleep 0.5
  xdotool windowfocus "$root"
  for _ in $(seq 20); do grep -q '"reason":"focus"' "$trace" && break 2; sleep 0.1; done
done
wait_for "$trace" '"kind":"app","state":"background","reason":"focus"'
xdotool windowfocus --sync "$win"
wait_for "$trace" '"kind":"app","state":"foreground"' 2

xdotool windowsize --sync "$win" 960 540
wait_for "$trace" '"event":"size","width":960,"height":540'
xdotool key F11
wait_for "$trace" '"event":"fullScreen","value":true'
stop_game
[ "$(pref window.width)x$(pref window.height)" = "960x540" ] || fail "the window size was not stored"
[ "$(pref window.fullScreen)" = 1 ] || fail "full screen was not stored"
# As a window maximised by a window manager leaves it (the windowed size stays 960×540).
sed -i '1s/^{/{"window.maximised":{"type":"int","value":1},/' "$work/data/prefs.json"

# ---- second run: opens in full screen and maximised under it, keeps 960×540 for the window;
# the cursor hides ----
start_game second
grep -q '"event":"open","width":960,"height":540,"fullScreen":true,"maximised":true' "$trace" ||
  fail "the second run did not open as the first one left it"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ ||
  fail "the window did not ask the window manager to maximise it"
wait_for "$trace" '"event":"cursor","visible":false'
xdotool mousemove --window "$win" 200 200
wait_for "$trace" '"event":"cursor","visible":true'
xdotool windowfocus --sync "$win"
xdotool key F11
wait_for "$trace" '"event":"fullScreen","value":false'
stop_game
[ "$(pref window.fullScreen)" = 0 ] || fail "leaving full screen was not stored"
[ "$(pref window.maximised)" = 1 ] || fail "the maximised state was lost"
echo "window: ok"
