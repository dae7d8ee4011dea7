#!/usr/bin/env bash
# Writes what the program stores and prints for the four tracks of the simulated site into one
# folder, so that two builds can be compared byte for byte:
#
#   scripts/behaviour-snapshot.sh BIN_DIR OUT_DIR [PORT]
#   diff -r OUT_BEFORE OUT_AFTER
#
# SIM_BIN_DIR chooses another build's simulator, so that two runs serve the same pages.
#
# For each track: the creation (180 days of results, kennel ratings, speed adjustments), a
# catch-up a few days later, a duplicate and a future download, every table of the database,
# the handicap settings, the statistics, and the cards (CSV) and tip sheets of several dates
# and cards on both sides of the layout changes.
set -euo pipefail

bin=$(cd "$1" && pwd)
sim_bin=$(cd "${SIM_BIN_DIR:-$1}" && pwd)
out=$2
port=${3:-18642}
today=3/20/2008
later=3/25/2008
# The simulator serves the programs of its today and the 13 days after: two more simulators
# serve the cards, one from before the Phoenix changes (3/7 and 3/10/2008), one from after.
card_sims=("3/6/2008" "3/20/2008")
card_dates=("0 3/6/2008 Evening" "0 3/8/2008 Afternoon" "0 3/12/2008 Evening" "0 3/19/2008 Afternoon"
  "1 3/20/2008 Evening" "1 3/21/2008 Afternoon" "1 3/25/2008 Evening")

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
sim_pids=()
cleanup() {
  for pid in "${sim_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The simulator shares its port with any other listener (SO_REUSEPORT): a port must be free.
free_port() {
  local port=$1
  while curl -s -o /dev/null "http://127.0.0.1:$port/"; do port=$((port + 3)); done
  echo "$port"
}

start_sim() {
  "$sim_bin/korvane-tracksim" --port "$1" --seed 1 --today "$2" >"$work/sim$1.log" 2>&1 &
  local pid=$!
  sim_pids+=("$pid")
  for _ in $(seq 150); do
    # Answered by this simulator, not by another program on the same port.
    kill -0 "$pid" 2>/dev/null || break
    if curl -s -o /dev/null "http://127.0.0.1:$1/"; then
      sleep 0.3
      kill -0 "$pid" 2>/dev/null && return
      break
    fi
    sleep 0.2
  done
  echo "the simulator on port $1 did not start" >&2
  exit 1
}
port=$(free_port "$port")
start_sim "$port" "$later"
card_ports=()
for i in "${!card_sims[@]}"; do
  card_ports+=("$(free_port $((port + 1 + i)))")
  start_sim "${card_ports[$i]}" "${card_sims[$i]}"
done

point_at() {
  printf '[HOSTS]\nTRACK0=http://127.0.0.1:%s\nTRACK1=http://127.0.0.1:%s\nTRACK2=http://127.0.0.1:%s\nTRACK3=http://127.0.0.1:%s\n' \
    "$2" "$2" "$2" "$2" >"$1/settings.ini"
}

dump_tables() {
  local db=$1 to=$2
  sqlite3 "$db" "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name" >"$to.schema"
  for table in Races Payouts Kennels Dogs DogRaceHistory BetType Bets; do
    sqlite3 -header "$db" "SELECT rowid, * FROM $table ORDER BY rowid" >"$to.$table"
  done
}

for track in 0 1 2 3; do
  home="$work/home$track"
  mkdir -p "$home"
  cli=("$bin/korvane-cli" --home "$home" --track "$track")
  # The first call lays out the home; then every track points at this run's simulator.
  "${cli[@]}" --today "$today" init >/dev/null 2>&1 || true
  rm -f "$home/Data/Korvane Track $track.mdb" "$home/Settings/handicap$track.ini"
  point_at "$home" "$port"
  t="$out/track$track"
  "${cli[@]}" --today "$today" --yes create >"$t.create.out" 2>"$t.create.err" || echo "exit $?" >>"$t.create.err"
  sed -i "s#$work#HOME#g" "$t.create.out" "$t.create.err"
  dump_tables "$home/Data/Korvane Track $track.mdb" "$t.created"
  cp "$home/Settings/handicap$track.ini" "$t.handicap.ini"

  "${cli[@]}" --today "$later" --yes results catch-up >"$t.catchup.out" 2>"$t.catchup.err" || echo "exit $?" >>"$t.catchup.err"
  "${cli[@]}" --today "$later" --yes results download --date 3/22/2008 >"$t.duplicate.out" 2>"$t.duplicate.err" || echo "exit $?" >>"$t.duplicate.err"
  "${cli[@]}" --today "$later" --yes results download --date 3/26/2008 >"$t.future.out" 2>"$t.future.err" || echo "exit $?" >>"$t.future.err"
  dump_tables "$home/Data/Korvane Track $track.mdb" "$t.caughtup"

  for stat in avg-times post-bias kennels; do
    "${cli[@]}" --today "$later" stats "$stat" >"$t.stats.$stat" 2>&1 || echo "exit $?" >>"$t.stats.$stat"
  done
  for dc in "${card_dates[@]}"; do
    read -r sim d tod <<<"$dc"
    point_at "$home" "${card_ports[$sim]}"
    name="$t.card.${d//\//-}.$tod"
    "${cli[@]}" --today "$later" --yes card --date "$d" --tod "$tod" --csv >"$name.csv" 2>"$name.err" || echo "exit $?" >>"$name.err"
    "${cli[@]}" --today "$later" --yes card --date "$d" --tod "$tod" >"$name.txt" 2>>"$name.err" || echo "exit $?" >>"$name.err"
    "${cli[@]}" --today "$later" --yes tips --date "$d" --tod "$tod" >"$name.tips.out" 2>>"$name.err" || echo "exit $?" >>"$name.err"
    sed -i "s#$work#HOME#g" "$name.tips.out" "$name.err"
  done
  # The tip sheets as written, and the database after the cards added their dogs.
  mkdir -p "$t.picks"
  cp -r "$home/Picks/." "$t.picks/" 2>/dev/null || true
  # The sheet's print time is the clock's.
  find "$t.picks" -type f -exec sed -i 's/^Printed at time .*/Printed at time (clock)/' {} +
  dump_tables "$home/Data/Korvane Track $track.mdb" "$t.final"
  cp "$home/Settings/handicap$track.ini" "$t.handicap.final.ini"
done
echo "snapshot written to $out"
