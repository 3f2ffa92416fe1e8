#!/usr/bin/env bash
# The content server's load run with the server and its clients on separate cores, as they are in
# a deployment: the server runs as its own process pinned to SERVER_CORES (default 0,1: a two-core
# machine), the load generator's 200 clients and idle connections on CLIENT_CORES. Run on one
# machine with both sets, the in-process run measures the clients' share of the CPU as much as the
# server. Prints one table row per idle count.
#   split_run.sh BUILD_DIR [IDLE_COUNTS...]     (default idle counts: 0 300 1000)
set -euo pipefail
build=${1:?usage: split_run.sh BUILD_DIR [IDLE_COUNTS...]}
shift
counts=(0 300 1000)
[ $# -gt 0 ] && counts=("$@")
server_cores=${SERVER_CORES:-0,1}
client_cores=${CLIENT_CORES:-2-$(($(nproc) - 1))}
seconds=${SECONDS_PER_RUN:-30}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

# The generated files the load run asks for, written once and served by the separate process.
"$build/bench/content_server/content_server_load_run" --clients 1 --duration 1 --keep-content \
    --content-root "$work/root" >/dev/null
port=$((20000 + RANDOM % 20000))
taskset -c "$server_cores" "$build/tools/content_server/brindle-content-server" --root "$work/root" \
    --port "$port" --allow-default-key --threads 4 >"$work/server.log" 2>&1 &
server=$!
sleep 1
echo "server on cores $server_cores, clients on cores $client_cores, $seconds s per run"
echo "| idle | req/s | p50 ms | p95 ms | p99 ms | failed |"
for idle in "${counts[@]}"; do
    out=$(taskset -c "$client_cores" "$build/bench/content_server/content_server_load_run" \
        --url "http://127.0.0.1:$port" --idle "$idle" --duration "$seconds" 2>"$work/run.err") ||
        { cat "$work/run.err" >&2; exit 1; }
    rate=$(sed -n 's/.* \([0-9]*\) requests\/s$/\1/p' <<<"$out")
    read -r p50 p95 p99 < <(sed -n 's/^all .*p50 *\([0-9.]*\) ms *p95 *\([0-9.]*\) ms *p99 *\([0-9.]*\) ms/\1 \2 \3/p' <<<"$out")
    failed=$(sed -n 's/^failed \([0-9]*\),.*/\1/p' <<<"$out")
    echo "| $idle | $rate | $p50 | $p95 | $p99 | $failed |"
done
