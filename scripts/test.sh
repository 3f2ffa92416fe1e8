#!/usr/bin/env bash
# Installs what the build needs, builds and runs every test.
#   bash scripts/test.sh                 release build: unit, integration and scenario tests
#   bash scripts/test.sh --preset asan   the same under the address and undefined-behaviour sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
preset=release
if [ "${1:-}" = "--preset" ]; then preset="$2"; fi
bash scripts/install-deps.sh
jobs=$(nproc)
# System libraries (fontconfig, Mesa) keep caches until exit; LeakSanitizer is told to skip them.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
# Now and then LeakSanitizer's own tracer crashes at exit on a loaded machine, after the test passed
# ("Tracer caught signal 11"); the asan test preset runs a failed test once more, so a real fault
# still fails and that crash does not.
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
ctest --preset "$preset" -j "$jobs"
