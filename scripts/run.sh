#!/usr/bin/env bash
# Builds Korvane and starts it on the bundled simulated track site.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
targets=(korvane korvane-cli)
[ -f tools/tracksim/CMakeLists.txt ] && targets+=(korvane-tracksim)
cmake --build build -j"$(nproc)" --target "${targets[@]}"

sim_pid=""
if [ -x build/bin/korvane-tracksim ]; then
  build/bin/korvane-tracksim --port 8642 &
  sim_pid=$!
  trap '[ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true' EXIT
fi

build/bin/korvane "$@"
