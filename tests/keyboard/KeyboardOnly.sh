#!/usr/bin/env bash
# Keys only: downloads a card, walks its races, records a bet in the bet window, opens and
# closes the secondary windows with Escape, and leaves the program from its menu. The keys
# go where the program puts the keyboard focus; a step whose window never takes the focus
# fails the test.
#   KeyboardOnly.sh BIN_DIR
set -euo pipefail

bin=${1:?the folder of the built programs}
for tool in Xvfb xdotool openbox xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then
    echo "windows on the display:" >&2
    xdotool search --onlyvisible --name '.' getwindowname %@ >&2 2>/dev/null || true
  fi
  exit 1
}

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '\n' <"$work/display")"
export QT_QPA_PLATFORM=xcb

# A window manager, as on any desktop: it is what hands the keyboard to a newly mapped window
# and back to the window left on top when one closes. A bare X display has nobody doing that.
openbox --sm-disable >"$work/wm" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  fail "the window manager did not start: $(cat "$work/wm")"

# The simulated track site, and a home holding yesterday's results (no catch-up to wait for).
today=3/5/2008
"$bin/korvane-tracksim" --port 0 --today "$today" >"$work/site" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q 'http://' "$work/site" && break; sleep 0.1; done
site=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/site") || fail "the simulated site did not start"
home="$work/home"
cli() { "$bin/korvane-cli" --home "$home" --today "$today" "$@"; }
cli init >/dev/null
sed -i "s|^TRACK0=.*|TRACK0=$site|" "$home/settings.ini"
cli results download --date 3/4/2008 >/dev/null

"$bin/korvane" --home "$home" --today "$today" >"$work/program" 2>&1 &
program=$!
pids+=($program)

# The window that holds the keyboard focus, by title; waits for it.
focused=
await() {
  local title=$1
  for _ in $(seq 150); do
    local id name
    id=$(xdotool getwindowfocus 2>/dev/null || true)
    name=$(xdotool getwindowname "$id" 2>/dev/null || true)
    if [[ -n "$id" && "$id" != "$focused" && "$name" == *"$title"* ]]; then
      focused=$id
      return 0
    fi
    sleep 0.1
  done
  fail "no window titled \"$title\" took the keyboard"
}
# The same window again (after keys that keep it).
stay() { focused=; await "$1"; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }

await "Select Track"
key Return                      # Load Program!: Derby Lane
await "Main Form"
key ctrl+e alt+d                # Download Entries, then its Download button
sleep 2
# Through the races: 2, 3, 2, the last, the first, 2.
# One at a time, as a person watching the card would: the race buttons are off while a race
# loads, and a key pressed then does nothing.
for race_key in Next Next Prior ctrl+End ctrl+Home Next; do
  key "$race_key"
  sleep 1
done
key ctrl+b                      # Add Bet to DB
await "Add Bet"
key Return                      # Save Bet
await "Won or Lost"
key Return                      # lost: 0
await "Korvane"
key Return                      # Add following bet to database?  Yes
await "Korvane"
key Return                      # Bet added to database.
stay "Add Bet"
key Escape
stay "Main Form"

# Every secondary window the keyboard opens, closed with Escape.
for opener in F1 ctrl+r ctrl+o ctrl+t; do
  key "$opener"
  focused=
  for _ in $(seq 50); do
    id=$(xdotool getwindowfocus 2>/dev/null || true)
    name=$(xdotool getwindowname "$id" 2>/dev/null || true)
    [[ "$name" != *"Main Form"* && -n "$name" ]] && break
    sleep 0.1
  done
  [[ "$name" == *"Main Form"* || -z "$name" ]] && fail "$opener opened no window with the focus"
  key Escape
  stay "Main Form"
done

key alt+f x                     # File > Exit
await "Korvane"
key Return                      # Close Korvane?  Yes
for _ in $(seq 200); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not end"
wait "$program" || fail "the program ended with an error: $(cat "$work/program")"

# The bet of race 2, at the window's defaults: $10 to place on the card's top dog, lost.
bets=$(cli bets list --csv)
echo "$bets"
grep -q '^[0-9]*,3/05/2008,Evening,2,1,Place,10,' <<<"$bets" || fail "the bet on race 2 was not stored"
echo "keys only: done"
