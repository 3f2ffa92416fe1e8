#!/usr/bin/env bash
# Runs every libFuzzer target of the sanitizer build for a bounded time, seeded with real content.
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
build=build/asan
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local target=$1 seed=$2
  mkdir -p "$work/$target"
  [ -n "$seed" ] && cp $seed "$work/$target/" 2>/dev/null || true
  echo "fuzzing $target for ${seconds}s"
  "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$work/$target" \
    2>"$work/$target.log" || { tail -50 "$work/$target.log"; exit 1; }
  grep -E "stat::number_of_executed_units" "$work/$target.log" || true
}
run bundle/bundle_open_fuzz "$build/content_store/vo/english_vo"
run bundle/manifest_parse_fuzz ""
run audio/brindle_audio_clip_fuzz "$build/StreamingAssets/voices/english/name_00.ogg"
run remote/brindle_download_text_fuzz ""
run image/brindle_image_decode_fuzz "$build/StreamingAssets/models/00_astronaut/palette.png"
run content_server/content_server_request_fuzz ""
run colouring/brindle_colouring_files_fuzz ""
# Seeded with the settings database the release scenario journey leaves, when there is one.
run settings/brindle_settings_store_fuzz "build/release/tests/scenarios/journey-data/settings.db"
run scene/brindle_scene_file_fuzz "content/scenes/Splash.scene.json"
run vision/brindle_target_database_fuzz ""
run scene/brindle_scenario_script_fuzz "tests/scenarios/first_start.jsonl"
