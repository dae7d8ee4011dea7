#!/usr/bin/env bash
# The bash completion of korvane-cli offers what the program's help lists, at every depth.
#   completion-test.sh COMPLETION-SCRIPT KORVANE-CLI
set -u
source "$1"
cli=$2
failures=0

expect() {  # expect "WANTED" WORD... : the completions of the last word
  local wanted=$1
  shift
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$#
  _korvane_cli
  if [[ "${COMPREPLY[*]}" != "$wanted" ]]; then
    echo "korvane-cli $*<TAB>: got '${COMPREPLY[*]}', wanted '$wanted'"
    failures=$((failures + 1))
  fi
}

expect "results" res
expect "download catch-up fill refresh" results ""
expect "--help --date --tod --race --csv --chances" --home /tmp --track 2 card --
expect "init settings results card tips stats create backtest bets chances tote" --home settings ""
expect "parse capture log" tote ""
expect "link2tote" tote log --source l
expect "perfecta" tote parse --kind p
expect "0 1 2 3" --track ""
expect "Evening" card --tod E
expect "" card --date ""
expect "--help --home --track --today --yes --version --wait" --

exit $((failures > 0))
