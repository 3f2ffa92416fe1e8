#!/usr/bin/env bash
# The story board through the real AR scene, the real content server and the build's stories: the
# first story is fetched from the board, kept, and plays with its countdown on the music source;
# a second run with the server stopped opens the kept story with the board and plays it again.
# Screenshots of the board while the story plays, in WORK_DIR.
#   stories.sh BRINDLE CONTENT_SERVER CONTENT_STORE WORK_DIR
set -u
brindle=$1
server=$2
store=$3
work=$4
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=content_server.sh
. "$(dirname "$0")/content_server.sh"
start_content_server "$server" "$store" "$work"

cat >"$work/fetch.jsonl" <<SCRIPT
{"load": "Brindle"}
{"press": "Canvas/Instructions/Ok"}
{"wait": 2}
{"press": "Canvas/ARPanel/Stories"}
{"expect": {"active": "Canvas/StoryBoard", "is": true}}
{"expect": {"active": "Canvas/StoryBoard/story_1_moon/Play", "is": false}}
{"press": "Canvas/StoryBoard/story_1_moon"}
{"wait": 3}
{"expect": {"file": "Resources/audiostory/story_1_moon", "is": true}}
{"expect": {"active": "Canvas/StoryBoard/story_1_moon/Play", "is": true}}
{"expect": {"active": "Canvas/StoryBoard/Loading", "is": false}}
{"press": "Canvas/StoryBoard/story_1_moon/Play"}
{"wait": 1}
{"expect": {"active": "Canvas/NowPlaying", "is": true}}
{"expect": {"playing": "Music", "is": true}}
{"screenshot": "$work/story_playing.png"}
{"dump": "Canvas/NowPlaying"}
SCRIPT
cat >"$work/offline.jsonl" <<SCRIPT
{"load": "Brindle"}
{"press": "Canvas/Instructions/Ok"}
{"wait": 2}
{"press": "Canvas/ARPanel/Stories"}
{"wait": 0.5}
{"expect": {"active": "Canvas/StoryBoard/story_1_moon/Play", "is": true}}
{"press": "Canvas/StoryBoard/story_1_moon/Play"}
{"wait": 1}
{"expect": {"active": "Canvas/NowPlaying", "is": true}}
{"expect": {"playing": "Music", "is": true}}
{"dump": "Canvas/NowPlaying"}
SCRIPT

failed=0
"$brindle" play "$work/fetch.jsonl" --data "$work/data" --cache "$work/cache" --content-server "$address" \
    >"$work/fetch.out" 2>"$work/fetch.err" || { echo "fetching the story failed:"; cat "$work/fetch.err"; failed=1; }
kill "$server_pid"
wait "$server_pid" 2>/dev/null
"$brindle" play "$work/offline.jsonl" --data "$work/data" --cache "$work/cache" --content-server "$address" \
    >"$work/offline.out" 2>"$work/offline.err" || { echo "the offline run failed:"; cat "$work/offline.err"; failed=1; }
[ $failed = 0 ] || exit 1
[ -s "$work/story_playing.png" ] || { echo "no screenshot"; exit 1; }

python3 - "$work" <<'CHECK' || exit 1
import json, re, sys
work = sys.argv[1]
for run in ("fetch", "offline"):
    dumps = [json.loads(l) for l in open(f"{work}/{run}.out", encoding="utf-8") if l.strip().startswith("{")]
    (line,) = dumps
    text = next(c["fields"]["text"] for c in line["components"] if c["type"] == "Text")
    # The story runs some tens of seconds; a second has gone.
    if not re.fullmatch(r"Time left : 00:[0-5][0-9]", text) or text == "Time left : 00:00":
        raise SystemExit(f"{run}: the countdown shows {text!r}")
print("ok")
CHECK
