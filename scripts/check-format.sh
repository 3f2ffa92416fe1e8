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
bad=$(printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 32 clang-format --dry-run 2>&1 | grep -E 'warning: code should be clang-formatted' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "format: these files differ from clang-format's output (bash scripts/check-format.sh --fix):"
  echo "$bad"
  exit 1
fi
echo "format: ${#files[@]} files clean"
