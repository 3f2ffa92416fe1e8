#!/usr/bin/env bash
# A data folder whose settings database cannot be used (a damaged file, a folder in its place)
# does not stop the run: it plays on settings kept in memory, tells the player why with the
# interface text of that cause in the locale's language, and leaves what is there as it was.
#   unusable_data.sh BRINDLE WORK_DIR
set -u
# The notice follows the locale; the checks below read the English text unless they say otherwise.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
brindle=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cat >"$work/play.jsonl" <<'SCRIPT'
{"setSetting": {"key": "Version", "value": "9.9"}}
{"expect": {"setting": "Version", "equals": "9.9"}}
{"frames": 3}
SCRIPT
damaged="Brindle cannot read its saved settings: the file is damaged."
damaged_ja="ほぞんした せっていが よめません: ファイルが こわれています。"

failed=0
check() {
    local name=$1
    local data=$work/$name
    if ! "$brindle" play "$work/play.jsonl" --data "$data" --cache "$data/cache" >"$work/$name.out" 2>&1; then
        echo "$name: the run failed"; cat "$work/$name.out"; failed=1
    fi
    if ! grep -qF "notice: $damaged" "$work/$name.out"; then
        echo "$name: no notice of the damaged settings"; cat "$work/$name.out"; failed=1
    fi
}

mkdir -p "$work/garbage"
head -c 4096 /dev/zero | tr '\0' 'x' >"$work/garbage/settings.db"
cp "$work/garbage/settings.db" "$work/garbage.before"
check garbage
cmp -s "$work/garbage/settings.db" "$work/garbage.before" || { echo "garbage: the file was changed"; failed=1; }
[ -e "$work/garbage/settings.db-wal" ] && { echo "garbage: a write-ahead log was made"; failed=1; }

mkdir -p "$work/folder/settings.db"
check folder
[ -d "$work/folder/settings.db" ] || { echo "folder: the folder was replaced"; failed=1; }

# The chosen language is among what cannot be read: the notice speaks the locale's.
mkdir -p "$work/japanese/settings.db"
LANG=ja_JP.UTF-8 "$brindle" play "$work/play.jsonl" --data "$work/japanese" --cache "$work/japanese/cache" \
    >"$work/japanese.out" 2>&1 || { echo "japanese: the run failed"; cat "$work/japanese.out"; failed=1; }
grep -qF "notice: $damaged_ja" "$work/japanese.out" ||
    { echo "japanese: no notice in Japanese"; cat "$work/japanese.out"; failed=1; }

exit $failed
