#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format (.clang-format) makes of it.
#   bash scripts/check-format.sh          check, listing the files that differ
#   bash scripts/check-format.sh --fix    rewrite them in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 32 clang-format -i
  exit 0
fi
# Each file is compared with clang-format's output on its own, so parallel runs cannot mix lines.
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -n 16 sh -c 'for f; do clang-format "$f" | cmp -s - "$f" || echo "$f"; done' sh |
  sort)
if [ -n "$bad" ]; then
  echo "format: these files differ from clang-format's output (bash scripts/check-format.sh --fix):"
  echo "$bad"
  exit 1
fi
echo "format: ${#files[@]} files clean"
