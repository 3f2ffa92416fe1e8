#!/usr/bin/env bash
# SIGINT and SIGTERM stop a headless run and a scenario run cleanly: exit 0, the settings database
# closed (its write-ahead log folded back and removed), and a value written before the signal
# there for the next run.
#   stop_signal.sh BRINDLE WORK_DIR
set -u
brindle=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cat >"$work/long.jsonl" <<'SCRIPT'
{"setSetting": {"key": "beforeSignal", "value": 7}}
{"writeFile": {"path": "ready.txt", "text": "set"}}
{"wait": 3600}
{"expect": {"scene": "never reached"}}
SCRIPT
cat >"$work/check.jsonl" <<'SCRIPT'
{"expect": {"setting": "beforeSignal", "equals": 7}}
SCRIPT

failed=0
# run NAME SIGNAL READY_FILE READY_TEXT COMMAND...: starts the command, waits for READY_TEXT in
# READY_FILE (relative to the work folder; no text: until it exists), sends the signal and
# expects a clean exit.
run() {
    local name=$1 signal=$2 ready=$3 text=$4
    shift 4
    local data=$work/$name
    "$@" --data "$data" --cache "$data/cache" >"$work/$name.out" 2>"$work/$name.err" &
    local pid=$!
    for _ in $(seq 600); do
        if [ -z "$text" ]; then [ -e "$work/$ready" ] && break
        else grep -q "$text" "$work/$ready" 2>/dev/null && break; fi
        sleep 0.1
    done
    kill "-$signal" "$pid"
    # A generous bound, only so that a run ignoring the signal fails instead of hanging.
    for _ in $(seq 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$name: still running 30 s after SIG$signal"
        kill -KILL "$pid"
        failed=1
        return
    fi
    wait "$pid"
    local rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "$name: exit $rc after SIG$signal"; cat "$work/$name.err"; failed=1
    fi
    if [ -e "$data/settings.db-wal" ]; then
        echo "$name: the settings database was left open (settings.db-wal remains)"; failed=1
    fi
}

for signal in INT TERM; do
    run "play-$signal" "$signal" "play-$signal/ready.txt" "" "$brindle" play "$work/long.jsonl"
    data=$work/play-$signal
    if ! "$brindle" play "$work/check.jsonl" --data "$data" --cache "$data/cache"; then
        echo "play-$signal: the value written before the signal is gone"; failed=1
    fi
    # Headless: running once the settings database is there (the handlers are installed before).
    run "headless-$signal" "$signal" "headless-$signal/settings.db" "" \
        "$brindle" --headless --camera none
done
exit $failed
