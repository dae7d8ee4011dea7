#!/usr/bin/env bash
# Puts one track database under the load and faults of a careful user's machine and checks that
# nothing stored is corrupted, doubled or lost:
#   pairs  two korvane-cli commands at once on the same track;
#   kills  a command killed with SIGKILL at a random moment, inside the exit's file rotation
#          (once its compacted copy appears), at a chosen point of the rotation
#          (KORVANE_KILL_IN_ROTATION), or on entering its N-th rename (strace, where installed);
#          then the next command's start;
#   fills  a fill of a new database killed at a random moment, then completed by a catch-up;
#   readers  a command that commits while another program (the sqlite3 shell) holds the
#          database open, reading or in a read transaction: the command must succeed with its
#          work stored once, and the exit's rotation wait for the next exit.
# After each round the database must pass the engine's integrity check, hold no race twice and
# no day in part, and hold every day that a finished command stored.
#
# Usage: dbstress.sh [--pairs N] [--kills N] [--fills N] [--readers N] [--days N] [--cli PATH]
#                    [--sim PATH] [--seed N] [--keep]
# Prints the figures and exits 1 when any round found a corrupt database or lost or doubled data.
set -uo pipefail

pairs=10
kills=10
fills=4
readers=0
days=30
seed=$RANDOM
keep=0
here="$(cd "$(dirname "$0")" && pwd)"
cli="$here/../build/bin/korvane-cli"
sim="$here/../build/bin/korvane-tracksim"
while [ $# -gt 0 ]; do
  case "$1" in
    --pairs) pairs=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --fills) fills=$2; shift 2 ;;
    --readers) readers=$2; shift 2 ;;
    --days) days=$2; shift 2 ;;
    --cli) cli=$2; shift 2 ;;
    --sim) sim=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
RANDOM=$seed
command -v sqlite3 >/dev/null || { echo "dbstress: the sqlite3 shell is needed" >&2; exit 2; }

track=1  # Palm Beach: stored dates read as the command line's M/D/YYYY
today=4/20/2008
work=$(mktemp -d /tmp/korvane-dbstress.XXXXXX)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  if [ "$keep" = 1 ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

"$sim" --port 0 --today "$today" >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do grep -q http "$work/sim.out" && break; sleep 0.1; done
host=$(grep -o 'http://[0-9.:]*' "$work/sim.out" | head -1)
[ -n "$host" ] || { echo "dbstress: the simulator did not start" >&2; exit 2; }

# A newer command line waits for the track; an older one knows no such option.
wait_opt=()
"$cli" --help | grep -q -- '--wait' && wait_opt=(--wait 120)

date_back() { date -d "$today - $1 days" +%-m/%-d/%Y; }

new_home() {
  "$cli" --home "$1" --track $track init >/dev/null || exit 2
  printf '[HOSTS]\nTRACK%s=%s\n' $track "$host" >"$1/settings.ini"
}
run() {  # run HOME ARGS...: one command, quietly
  local home=$1; shift
  "$cli" --home "$home" --track $track --today "$today" "${wait_opt[@]}" "$@"
}
mdb_of() { echo "$1/Data/Korvane Track $track.mdb"; }

# The reference: the same days stored by one command with nothing in its way.
new_home "$work/ref"
run "$work/ref" results fill --days "$days" >/dev/null 2>&1 || { echo "dbstress: reference fill failed" >&2; exit 2; }
declare -A want  # date -> races on the simulated site
while IFS='|' read -r d n; do want[$d]=$n; done < <(sqlite3 "$(mdb_of "$work/ref")" \
  "SELECT Date, Count(*) FROM Races GROUP BY Date")

corrupt=0 lost=0 doubled=0 partial=0 refused=0 rounds=0 without_database=0 copy_left=0
declare -A must  # date -> 1 once a finished command stored it

# check HOME LABEL: the database after a round, as the next start finds it. Fails when the
# database is gone or corrupt, so that the next round starts on a new one.
check() {
  local home=$1 label=$2 mdb
  mdb=$(mdb_of "$home")
  rounds=$((rounds + 1))
  # The next start (a command that only reads) puts right what the round left.
  run "$home" stats post-bias >/dev/null 2>"$work/open.err"
  if [ ! -f "$mdb" ]; then
    lost=$((lost + 1))
    echo "  $label: the database is gone ($(head -c 200 "$work/open.err"))"
    return 1
  fi
  local verdict
  verdict=$(sqlite3 "$mdb" 'PRAGMA integrity_check; SELECT Count(*) >= 0 FROM Races' 2>&1)
  if [ "$verdict" != "ok"$'\n'"1" ]; then
    corrupt=$((corrupt + 1))
    echo "  $label: the database is corrupt: $(echo "$verdict" | head -1 | cut -c1-100)" \
      "$(tr '\n' ' ' <"$work/open.err" | cut -c1-100)"
    return 1
  fi
  local twice
  twice=$(sqlite3 "$mdb" "SELECT Count(*) FROM (SELECT 1 FROM Races GROUP BY Date, TimeofDay,
          RaceNumber HAVING Count(*) > 1)")
  if [ "$twice" != 0 ]; then doubled=$((doubled + 1)); echo "  $label: $twice races stored twice"; fi
  declare -A have=()
  while IFS='|' read -r d n; do have[$d]=$n; done < <(sqlite3 "$mdb" \
    "SELECT Date, Count(*) FROM Races GROUP BY Date")
  local d bad=0
  for d in "${!have[@]}"; do
    if [ "${have[$d]}" -lt "${want[$d]:-0}" ]; then bad=1; echo "  $label: $d stored in part"; fi
  done
  [ $bad = 1 ] && partial=$((partial + 1))
  bad=0
  for d in "${!must[@]}"; do
    if [ "${have[$d]:-0}" != "${want[$d]:-0}" ]; then bad=1; echo "  $label: $d lost"; fi
  done
  [ $bad = 1 ] && lost=$((lost + 1))
}

random_date() { date_back $((1 + RANDOM % days)); }

# pick_command HOME: sets `cmd` to a random command on the track and `day` to the date it
# downloads (empty when it stores no day of its own).
pick_command() {
  local base=("$cli" --home "$1" --track $track --today "$today")
  [ "$use_wait" = 1 ] && base+=("${wait_opt[@]}")
  day=$(random_date)
  case $((RANDOM % 4)) in
    0|1) cmd=("${base[@]}" results download --date "$day") ;;
    2) cmd=("${base[@]}" results catch-up); day= ;;
    3) cmd=("${base[@]}" card --date "$today" --tod Evening --race 1); day= ;;
  esac
}

use_wait=1

# finished DAY STATUS ERRFILE: what a finished command proves stored, and whether it was refused.
finished() {
  grep -q "in use by" "$3" && refused=$((refused + 1))
  [ -z "$1" ] && return 0
  if [ "$2" = 0 ] || grep -q "already in the database" "$3"; then must[$1]=1; fi
  return 0
}

home="$work/home"
start_home() {
  rm -rf "$home"
  new_home "$home"
  unset must
  declare -gA must
  run "$home" results download --date "$(date_back "$days")" >/dev/null 2>&1
  must[$(date_back "$days")]=1
}
start_home

echo "pairs of concurrent commands: $pairs"
for i in $(seq "$pairs"); do
  # Every other pair the second command is refused at once (a newer command line), else waits.
  use_wait=$((i % 2))
  pick_command "$home"; a_day=$day
  "${cmd[@]}" >/dev/null 2>"$work/a.err" & a=$!
  pick_command "$home"; b_day=$day
  "${cmd[@]}" >/dev/null 2>"$work/b.err" & b=$!
  wait $a; a_rc=$?
  wait $b; b_rc=$?
  finished "$a_day" $a_rc "$work/a.err"
  finished "$b_day" $b_rc "$work/b.err"
  check "$home" "pair $i" || start_home
done

echo "killed commands: $kills"
for i in $(seq "$kills"); do
  pick_command "$home"
  mode=$((i % 4))
  # Without strace, its share of kills land at random moments.
  [ $mode = 3 ] && ! command -v strace >/dev/null && mode=1
  case $mode in
    0)
      # At a point of the rotation: the command kills itself there (an older one runs through).
      KORVANE_KILL_IN_ROTATION=$((1 + RANDOM % 5)) "${cmd[@]}" >/dev/null 2>&1 &
      wait $! 2>/dev/null
      ;;
    1)
      # At a random moment.
      "${cmd[@]}" >/dev/null 2>&1 &
      pid=$!
      sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
      kill -KILL $pid 2>/dev/null
      wait $pid 2>/dev/null
      ;;
    2)
      # Inside the rotation: as soon as its compacted copy appears, or a moment later.
      "${cmd[@]}" >/dev/null 2>&1 &
      pid=$!
      copy="$home/Data/Korvane Track ${track}2.mdb"
      while kill -0 $pid 2>/dev/null && [ ! -e "$copy" ] && [ ! -e "$copy.part" ]; do :; done
      [ $((RANDOM % 2)) = 0 ] && sleep "0.00$((RANDOM % 10))"
      kill -KILL $pid 2>/dev/null
      wait $pid 2>/dev/null
      ;;
    3)
      # On entering its first, second or third rename (the program's own or an older one's).
      strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
        -e inject=rename,renameat,renameat2:signal=SIGKILL:when=$((1 + RANDOM % 3)) \
        "${cmd[@]}" >/dev/null 2>&1 &
      wait $! 2>/dev/null
      ;;
  esac
  [ -f "$(mdb_of "$home")" ] || without_database=$((without_database + 1))
  [ -f "$home/Data/Korvane Track ${track}2.mdb" ] && copy_left=$((copy_left + 1))
  check "$home" "kill $i" || start_home
done

echo "killed fills of a new database: $fills"
for i in $(seq "$fills"); do
  fhome="$work/fill$i"
  new_home "$fhome"
  unset must
  declare -gA must
  "$cli" --home "$fhome" --track $track --today "$today" results fill --days "$days" \
    >/dev/null 2>&1 &
  pid=$!
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  # The fill stores its days in order; the catch-up completes them from the last one stored, so
  # from the first day stored on every day is due.
  if run "$fhome" results catch-up >/dev/null 2>&1; then
    first=$(sqlite3 "$(mdb_of "$fhome")" "SELECT DISTINCT Date FROM Races" 2>/dev/null |
      while read -r d; do date -d "$d" +%s; done | sort -n | head -1)
    for n in $(seq "$days" -1 1); do
      d=$(date_back "$n")
      [ -n "$first" ] && [ "$(date -d "$d" +%s)" -ge "$first" ] && must[$d]=1
    done
  fi
  check "$fhome" "fill $i"
  rm -rf "$fhome"
done

echo "commands while another program holds the database: $readers"
[ "$readers" -gt 0 ] && start_home
failed_after_save=0 bets_wrong=0 waited=0
declare -A reader_codes=()
for i in $(seq "$readers"); do
  mdb=$(mdb_of "$home")
  bets_before=$(sqlite3 "$mdb" "SELECT Count(*) FROM Bets")
  hold="SELECT Count(*) FROM Races;"
  how=open
  if [ $((i % 2)) = 0 ]; then hold="BEGIN; $hold"; how=reading; fi
  rm -f "$work/reader.in"
  mkfifo "$work/reader.in"
  sqlite3 "$mdb" <"$work/reader.in" >/dev/null 2>&1 &
  reader=$!
  exec 3>"$work/reader.in"
  echo "$hold" >&3
  sleep 0.2
  day=
  case $((i % 3)) in
    0) day=$(random_date); what=download; cmd=(results download --date "$day") ;;
    1) what=bet; cmd=(--yes bets add --type Win --amount 2 --picks 3 --won 1 --date "$(random_date)"
         --tod Evening --race 1) ;;
    2) what=bankroll; cmd=(bets reset-bankroll) ;;
  esac
  run "$home" "${cmd[@]}" >/dev/null 2>"$work/r.err"
  rc=$?
  exec 3>&-
  wait $reader 2>/dev/null
  reader_codes["$what $how exit $rc"]=$((${reader_codes["$what $how exit $rc"]:-0} + 1))
  grep -q "the database is open in another program" "$work/r.err" && waited=$((waited + 1))
  if [ $rc != 0 ] && ! grep -q "already in the database" "$work/r.err"; then
    failed_after_save=$((failed_after_save + 1))
    echo "  reader $i ($what, $how): exit $rc: $(tr '\n' ' ' <"$work/r.err" | cut -c1-160)"
  fi
  finished "$day" $rc "$work/r.err"
  bets_after=$(sqlite3 "$mdb" "SELECT Count(*) FROM Bets")
  want_bets=$bets_before
  [ $what = bet ] && want_bets=$((bets_before + 1))
  if [ "$bets_after" != "$want_bets" ]; then
    bets_wrong=$((bets_wrong + 1))
    echo "  reader $i ($what, $how): $bets_after bets, $want_bets expected"
  fi
  check "$home" "reader $i" || start_home
done
if [ "$readers" -gt 0 ]; then
  for k in "${!reader_codes[@]}"; do echo "  $k: ${reader_codes[$k]}"; done | sort
  echo "  failed after saving: $failed_after_save, bets stored other than once: $bets_wrong," \
    "exits that told the rotation waits: $waited"
fi

echo "rounds $rounds: corrupt $corrupt, lost $lost, doubled $doubled, in part $partial" \
  "(rounds that found the database corrupt or gone, a stored day lost, a race stored twice, a" \
  "day stored in part); commands refused while another held the track: $refused; kills that" \
  "left no database: $without_database, left a compacted copy for the next start: $copy_left"
[ $((corrupt + lost + doubled + partial + ${failed_after_save:-0} + ${bets_wrong:-0})) = 0 ]
