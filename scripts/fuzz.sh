#!/usr/bin/env bash
# Builds the libFuzzer targets (chart, payout and tote readers) with clang in build-fuzz and runs
# each on its seeds for a while; a fault stops the script with the fuzzer's report and the input
# that caused it. Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang++ >/dev/null || {
  echo "The fuzz targets need clang: apt-get install clang" >&2
  exit 1
}

seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(chart payout tote)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVANE_FUZZ=ON \
      -DKORVANE_SANITIZE=ON -DKORVANE_BUILD_BENCH=OFF
mapfile -t binaries < <(printf 'korvane_%s_fuzzer\n' "${targets[@]}")
cmake --build build-fuzz -j"$(nproc)" --target "${binaries[@]}"

for name in "${targets[@]}"; do
  seeds=tests/fuzz/seeds
  [ "$name" = tote ] && seeds=tests/fuzz/tote-seeds
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "== korvane_${name}_fuzzer, ${seconds} s"
  "build-fuzz/bin/korvane_${name}_fuzzer" "$corpus" "$seeds" -max_total_time="$seconds" \
    -artifact_prefix="build-fuzz/corpus/${name}-"
done
