#!/usr/bin/env bash
# Installs what the build needs, builds the application and runs it on its embedded defaults:
# the built-in virtual desk camera, a window when a display exists, headless otherwise.
# Extra arguments go to brindle (see `brindle --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target brindle
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
exec ./build/release/src/app/brindle "$@"
