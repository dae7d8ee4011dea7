#!/usr/bin/env bash
# Builds everything and runs every test (core, command line, windows offscreen, simulator,
# end to end), as CI does: the layer and format checks first, the build with warnings as
# errors, the Debian package built and checked, then the core unit tests once more under
# AddressSanitizer and UBSan in build-asan.
# Arguments go to ctest (e.g. -R Chart). KORVANE_SKIP_ASAN=1 leaves out the sanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
bash scripts/install-deps.sh
bash scripts/check-layers.sh
bash scripts/check-format.sh

cmake -S . -B build -G Ninja -DKORVANE_WERROR=ON
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" "$@")
bash scripts/package-check.sh build

if [ "${KORVANE_SKIP_ASAN:-0}" != 1 ]; then
  # Only the core's unit tests: the sanitizers find most there, at a fraction of the time.
  # Unoptimised with line tables only: it compiles in about half the time, which keeps CI short.
  cmake -S . -B build-asan -G Ninja -DKORVANE_SANITIZE=ON -DKORVANE_WERROR=ON \
    -DKORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1"
  cmake --build build-asan -j"$jobs" --target korvane_unit_tests
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    build-asan/bin/korvane_unit_tests --gtest_brief=1
fi
