#!/usr/bin/env bash
# The AR scene's languages through the real scene, the real content server and the build's
# packs: the first start fetches and keeps "english"; choosing "arabic" in the popup fetches its
# pack, the library's list bar shows the character's name shaped for right-to-left display (Arabic
# presentation forms); a second run with the server stopped and the English pack removed still
# gives the characters the kept Arabic pack's voices instead of the built-in English ones. Going on
# to the colouring scene after choosing "arabic" shows its labels in Arabic too.
#   languages.sh BRINDLE CONTENT_SERVER CONTENT_STORE WORK_DIR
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

cat >"$work/choose.jsonl" <<'SCRIPT'
{"load": "Brindle"}
{"wait": 3}
{"expect": {"setting": "language", "equals": "english"}}
{"expect": {"file": "Resources/audiostory/vo/english_vo", "is": true}}
{"expect": {"active": "Canvas/Loading", "is": false}}
{"expect": {"active": "Canvas/Instructions", "is": true}}
{"press": "Canvas/Instructions/Ok"}
{"expect": {"active": "Canvas/Instructions", "is": false}}
{"press": "Canvas/ARPanel/Language"}
{"expect": {"active": "Canvas/LanguagePopup", "is": true}}
{"press": "Canvas/LanguagePopup/Buttons/arabic"}
{"press": "Canvas/LanguagePopup/Apply"}
{"expect": {"active": "Canvas/Loading", "is": true}}
{"wait": 3}
{"expect": {"active": "Canvas/Loading", "is": false}}
{"expect": {"active": "Canvas/LanguagePopup", "is": false}}
{"expect": {"setting": "language", "equals": "arabic"}}
{"expect": {"file": "Resources/audiostory/vo/arabic_vo", "is": true}}
{"press": "Canvas/ARPanel/Characters/3"}
{"press": "Canvas/Library/Characters/3"}
{"wait": 0.5}
{"dump": "Canvas/Library/Characters/3/listbar/Bar/Name"}
{"load": "ColorMe"}
{"wait": 1}
{"dump": "Canvas/AR/OpenGallery/Label"}
SCRIPT
cat >"$work/offline.jsonl" <<'SCRIPT'
{"load": "Brindle"}
{"wait": 3}
{"expect": {"setting": "language", "equals": "arabic"}}
{"expect": {"active": "Canvas/Loading", "is": false}}
{"dump": "Cards/Card_Chef/Upright/Chef"}
SCRIPT

failed=0
"$brindle" play "$work/choose.jsonl" --data "$work/data" --cache "$work/cache" --content-server "$address" \
    >"$work/choose.out" 2>"$work/choose.err" || { echo "choosing arabic failed:"; cat "$work/choose.err"; failed=1; }
kill "$server_pid"
wait "$server_pid" 2>/dev/null
rm -f "$work/data/Resources/audiostory/vo/english_vo"
"$brindle" play "$work/offline.jsonl" --data "$work/data" --cache "$work/cache" --content-server "$address" \
    >"$work/offline.out" 2>"$work/offline.err" || { echo "the offline run failed:"; cat "$work/offline.err"; failed=1; }
[ $failed = 0 ] || exit 1

python3 - "$work" <<'CHECK' || exit 1
import json, sys
work = sys.argv[1]

def dumps(name):
    # Each dump is one JSON document on its own line of the run's output.
    out = []
    for line in open(f"{work}/{name}.out", encoding="utf-8"):
        line = line.strip()
        if line.startswith("{"):
            out.append(json.loads(line))
    return out

def field(dump, component, name):
    for c in dump.get("components", []):
        if c.get("type") == component:
            return c.get("fields", {}).get(name)
    raise SystemExit(f"no {component}.{name} in {json.dumps(dump)[:200]}")

def shaped_arabic(text):
    arabic_forms = [ch for ch in text if 0xFE70 <= ord(ch) <= 0xFEFF]
    # Letters in their logical (unjoined) form; the vowel marks stay combining marks.
    logical = [ch for ch in text if 0x0621 <= ord(ch) <= 0x064A]
    return bool(text) and bool(arabic_forms) and not logical

(label, capture) = dumps("choose")
name = field(label, "Text", "text")
if not shaped_arabic(name):
    raise SystemExit(f"the list bar's name is not shaped Arabic: {name!r}")
capture_text = field(capture, "Text", "text")
if not shaped_arabic(capture_text):
    raise SystemExit(f"the colouring scene's gallery button is not in Arabic: {capture_text!r}")
(offline,) = dumps("offline")
clip = field(offline, "AudioSource", "clip")
if not isinstance(clip, str) or not clip.startswith("clips/"):
    raise SystemExit(f"offline, the kept Arabic pack was not used: {clip!r}")
print("ok:", name)
CHECK
