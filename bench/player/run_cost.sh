#!/usr/bin/env bash
# What a running brindle costs: peak resident memory and CPU time (as a share of one core) of the
# chooser in a 1280x720 window under Xvfb, and of the AR and colouring scenes headless on the
# default virtual camera, each for SECONDS of wall time (default 30); then how fast `brindle play`
# steps the AR scene with the virtual camera at 640x480 (scene seconds per wall second: 1 is real
# time). Each run is pinned to CORES (default 2: one core, on a machine shared with other work).
# Prints one table row per run.
#   run_cost.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: run_cost.sh BUILD_DIR}
seconds=${SECONDS_PER_RUN:-30}
cores=${CORES:-2}
app="$build/src/app/brindle"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the command after the words of $around (a display server, say, which is not counted);
# prints "peak_MB cpu_percent wall_s" of the command alone.
around=()
measure() {
    local log="$work/time.log"
    "${around[@]}" taskset -c "$cores" /usr/bin/time -f '%M %U %S %e' -o "$log" "$@" >"$work/out.log" 2>&1 ||
        true
    read -r kb user sys wall < <(tail -n 1 "$log")
    awk -v kb="$kb" -v u="$user" -v s="$sys" -v w="$wall" \
        'BEGIN { printf "%d %.0f %.1f\n", kb / 1024, 100 * (u + s) / w, w }'
}

row() {
    local name=$1
    shift
    read -r mb cpu wall < <(measure "$@")
    echo "| $name | $mb | $cpu | $wall |"
}

echo "$seconds s per run on core(s) $cores"
echo "| run | peak RSS MB | CPU % of one core | wall s |"
echo "|---|---|---|---|"
data=(--data "$work/data" --cache "$work/cache" --memory-settings)
around=(xvfb-run -a -s "-screen 0 1280x720x24")
row "chooser, 1280x720 window under Xvfb" timeout -s INT "$seconds" "$app" --window --scene menu "${data[@]}"
around=()
row "AR scene, headless, virtual camera" "$app" --headless --scene Brindle --seconds "$seconds" "${data[@]}"
row "colouring scene, headless, virtual camera" \
    "$app" --headless --scene ColorMe --seconds "$seconds" "${data[@]}"

# brindle play: the scene time a script asks for against the wall time it takes.
script="$work/ar.jsonl"
printf '{"load": "Brindle"}\n{"wait": %s}\n' "$seconds" >"$script"
read -r mb cpu wall < <(measure "$app" play "$script" --camera virtual "${data[@]}")
speed=$(awk -v s="$seconds" -v w="$wall" 'BEGIN { printf "%.2f", s / w }')
echo "| brindle play, AR scene, virtual camera 640x480 ($speed x real time) | $mb | $cpu | $wall |"
