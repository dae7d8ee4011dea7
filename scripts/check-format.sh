#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from what clang-format (.clang-format at the root)
# makes of it. With --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(--dry-run -Werror)
if [ "${1:-}" = "--fix" ]; then mode=(-i); fi

# The layer check's sample tree is input data, not the program's code.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:tests/fixtures/*' 2>/dev/null ||
  find src tests tools bench -name '*.cpp' -o -name '*.h' | grep -v '^tests/fixtures/')
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no sources found" >&2
  exit 1
fi
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format "${mode[@]}"; then
  echo "Sources differ from .clang-format: run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "Format: ${#files[@]} sources follow .clang-format."
