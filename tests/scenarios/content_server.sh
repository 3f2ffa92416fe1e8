# Sourced by the scenario scripts that need a real content server: starts SERVER on a free port
# over the content store STORE, logging into WORK, and sets `address` (host:port) and
# `server_pid`; the server is stopped when the script exits. Ends the script when it does not start.
#   start_content_server SERVER STORE WORK
start_content_server() {
    local server=$1 store=$2 work=$3
    "$server" --root "$store" --port 0 --allow-default-key >"$work/server.out" 2>"$work/server.err" &
    server_pid=$!
    trap 'kill "$server_pid" 2>/dev/null' EXIT
    for _ in $(seq 100); do
        grep -q "listening on" "$work/server.out" 2>/dev/null && break
        sleep 0.1
    done
    address=$(sed -n 's/^listening on //p' "$work/server.out" | head -n 1)
    [ -n "$address" ] || { echo "the content server did not start"; cat "$work/server.err"; exit 1; }
}
