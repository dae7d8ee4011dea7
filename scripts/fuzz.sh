#!/usr/bin/env bash
# Builds the libFuzzer targets (chart, payout, entries and tote readers) with clang and the
# sanitizers in build-fuzz, seeds them with the simulator's pages of every layout, and runs
# each for SECONDS (default 60). A target that finds a fault stops with its crash input saved
# under build-fuzz/crashes/<target>/; the script then fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz

# Debian's default clang (14) cannot compile libstdc++'s std::expected; clang 16 and its
# sanitizer and libFuzzer runtimes come from Debian's own packages.
clang_version=16
if ! command -v "clang++-$clang_version" >/dev/null ||
  ! compgen -G "/usr/lib/llvm-$clang_version/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" \
    >/dev/null; then
  echo "== installing clang-$clang_version and its runtimes"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "clang-$clang_version" "libclang-rt-$clang_version-dev"
fi
# Clang 16 implements what libstdc++'s <expected> needs (conditionally trivial special members)
# but still announces the concepts of 2019, for which the header offers nothing.
cxx_flags="-D__cpp_concepts=202002L -Wno-builtin-macro-redefined -Wno-macro-redefined"

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="clang++-$clang_version" \
  -DCMAKE_C_COMPILER="clang-$clang_version" -DCMAKE_CXX_FLAGS="$cxx_flags" \
  -DKORVANE_FUZZ=ON -DKORVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
nice -n 10 cmake --build "$build" -j"$(nproc)" \
  --target korvane_chart_fuzzer korvane_payout_fuzzer korvane_entries_fuzzer korvane_tote_fuzzer \
  korvane-tracksim

# Seeds: every page the simulator writes for each track, on both sides of the layout changes.
pages="$build/seed-pages"
rm -rf "$pages"
for track in 0 1 2 3; do
  "$build/bin/korvane-tracksim" --write "$pages" --track "$track" --from 3/4/2008 --to 3/9/2008 \
    >/dev/null
done
corpus="$build/corpus"
mkdir -p "$corpus/chart" "$corpus/payout" "$corpus/entries" "$corpus/tote"
while IFS= read -r -d '' page; do
  case "$page" in
    *ENT.htm | *Program.htm* | */programs/*) cp "$page" "$corpus/entries/" ;;
    *) cp "$page" "$corpus/chart/" ;;
  esac
done < <(find "$pages" -type f -print0)
cp tests/fuzz/seeds/* "$corpus/chart/"
cp tests/fuzz/seeds/* "$corpus/payout/"
cp tests/fuzz/tote-seeds/* "$corpus/tote/"

status=0
for name in chart payout entries tote; do
  crashes="$build/crashes/$name"
  mkdir -p "$crashes"
  echo "== korvane_${name}_fuzzer for ${seconds}s"
  if ! "$build/bin/korvane_${name}_fuzzer" "$corpus/$name" -max_total_time="$seconds" \
    -artifact_prefix="$crashes/" -print_final_stats=1; then
    status=1
  fi
done
exit "$status"
