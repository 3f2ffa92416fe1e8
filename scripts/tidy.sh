#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the top and in the runtime's folders) over the C++ sources of
# src/ and tools/ that differ from the first parent of HEAD; a header counts through its .cpp.
# The whole tree takes about twenty minutes on two cores, so CI checks what a commit changed.
#   bash scripts/tidy.sh [BUILD_DIR]     (default build/release, which holds compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
if ! git rev-parse -q --verify HEAD^1 >/dev/null; then
  echo "tidy: HEAD has no parent commit here; nothing to compare with"
  exit 0
fi
files=()
while IFS= read -r f; do
  case "$f" in
    *.cpp) [ -f "$f" ] && files+=("$f") ;;
    *.hpp) [ -f "${f%.hpp}.cpp" ] && files+=("${f%.hpp}.cpp") ;;
  esac
done < <(git diff --name-only HEAD^1 HEAD -- src tools | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no C++ source changed since HEAD^1"
  exit 0
fi
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
echo "tidy: ${#files[@]} changed source files"
# The build's flags are GCC's; clang-tidy parses with clang, which does not know a few of them.
printf '%s\n' "${files[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option
echo "tidy: clean"
