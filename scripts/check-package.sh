#!/usr/bin/env bash
# Builds the Debian packages from a finished build and checks them as a user gets them:
#   bash scripts/check-package.sh [BUILD_DIR]     (default build/release)
# - lintian reports no error on either package (its warnings are printed);
# - the desktop entry and the AppStream metadata validate; icons and manual pages are there;
# - the server package's postinst makes a root-only key file with fresh values, and keeps one it
#   finds; the unpacked server starts;
# - the application unpacked with dpkg-deb -x into a temporary folder plays the first-start
#   journey and finds a card from there in a clean environment, finds its data beside its
#   executable, and writes nothing under the unpacked prefix: only into the --data and --cache
#   folders it was given.
# Prints the packages' sizes and installed sizes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
work=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}

echo "== building the packages"
(cd "$build" && cpack -G DEB -B "$work/packages" >"$work/cpack.log") || {
    cat "$work/cpack.log"
    fail "cpack failed"
}
app_deb=$(ls "$work"/packages/brindle_*.deb)
server_deb=$(ls "$work"/packages/brindle-content-server_*.deb)
for deb in "$app_deb" "$server_deb"; do
    printf '%s: %s KiB, installed %s KiB\n' "$(basename "$deb")" "$(($(stat -c %s "$deb") / 1024))" \
        "$(dpkg-deb -f "$deb" Installed-Size)"
    dpkg-deb -f "$deb" Depends
done

echo "== lintian"
# Errors fail the check; warnings are listed for the record.
lintian --fail-on error --display-level '>=warning' "$app_deb" "$server_deb" || fail "lintian reports errors"

echo "== the application's files"
root="$work/root"
dpkg-deb -x "$app_deb" "$root"
usr="$root/usr"
for path in bin/brindle bin/brindle-vision bin/brindle-pack share/brindle/StreamingAssets/scenes/build.json \
    share/brindle/StreamingAssets/target_database.bin share/doc/brindle/brindle_print.pdf \
    share/doc/brindle/copyright share/man/man1/brindle.1.gz share/man/man1/brindle-vision.1.gz \
    share/man/man1/brindle-pack.1.gz; do
    [ -e "$usr/$path" ] || fail "the package has no $path"
done
for size in 16 32 48 64 128 256 512; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/org.brindle.Brindle.png"
    [ "$(file -b "$icon" | grep -o "$size x $size")" = "$size x $size" ] || fail "no ${size}px icon: $(file -b "$icon")"
done
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/org.brindle.Brindle.svg" || fail "no scalable icon"
desktop-file-validate "$usr/share/applications/org.brindle.Brindle.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/org.brindle.Brindle.metainfo.xml"

echo "== the application plays from the unpacked package"
# The first-start journey through the menu to the colouring scene, then the card scene (whose
# gallery folder the components keep beside StreamingAssets/) with the virtual desk's card in view:
# the tracker starts from the packaged target database and finds it.
{
    cat tests/scenarios/first_start.jsonl
    printf '%s\n' '{"load": "Brindle"}' '{"wait": 1.6}' \
        '{"expect": {"active": "Cards/Card_Astronaut/Upright/Astronaut", "is": true}}'
} >"$work/journey.jsonl"
find "$root" -printf '%P %y %s %T@ %m\n' | sort >"$work/before.txt"
mkdir "$work/home"
# Nothing of the build: no variable points at it, the working folder is elsewhere.
(cd "$work" && env -i HOME="$work/home" PATH=/usr/bin:/bin SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$usr/bin/brindle" play journey.jsonl --camera virtual:card --data "$work/data" --cache "$work/cache" >"$work/play.log" 2>&1) || {
    cat "$work/play.log"
    fail "brindle play failed from the unpacked package"
}
find "$root" -printf '%P %y %s %T@ %m\n' | sort >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" || fail "the run changed files under the unpacked prefix"
linked=$(readlink "$work/data/application/StreamingAssets") || fail "no link to the installed data in the data folder"
[ "$linked" = "$usr/share/brindle/StreamingAssets" ] || fail "the data folder links $linked, not the unpacked data"
[ -s "$work/data/settings.db" ] || fail "no settings in the data folder"
[ -d "$work/data/application/Gallery" ] || fail "no gallery folder in the data folder"
# What the system's libraries keep in the home folder (Mesa's shader cache) is theirs; nothing
# of Brindle's may land there.
if find "$work/home" | grep -qi brindle; then fail "the run wrote into the home folder: $(find "$work/home")"; fi
echo "written: $(cd "$work" && find data cache -mindepth 1 -maxdepth 2 | sort | tr '\n' ' ')"

echo "== the content server package"
sroot="$work/server"
dpkg-deb -x "$server_deb" "$sroot"
dpkg-deb -e "$server_deb" "$work/server-control"
unit="$sroot/usr/lib/systemd/system/brindle-content-server.service"
grep -q '^EnvironmentFile=/etc/brindle/content-server.env$' "$unit" || fail "the unit reads no key file"
if grep -qE 'BRINDLE_(ACCESS_KEY|SIGNING_SECRET)=|--(key|secret)' "$unit"; then fail "the unit holds a key"; fi
# The unit starts the packaged program on the packaged store.
read -r program _ root_dir _ < <(sed -n 's/^ExecStart=\(.*\) --root \([^ ]*\).*/\1 x \2 x/p' "$unit")
[ -x "$sroot$program" ] || fail "the unit starts '$program', which the package does not hold"
[ -d "$sroot$root_dir/vo" ] || fail "the unit serves '$root_dir', which the package does not hold"
[ -e "$sroot/usr/share/man/man1/brindle-content-server.1.gz" ] || fail "the server has no manual page"
# The postinst run against a folder of our own instead of /etc.
sed "s|/etc/brindle|$work/etc/brindle|g" "$work/server-control/postinst" >"$work/postinst"
for run in 1 2; do
    sh "$work/postinst" configure
    cp "$work/etc/brindle/content-server.env" "$work/env.$run"
    rm "$work/etc/brindle/content-server.env"
done
[ "$(stat -c %a "$work/env.1")" = 600 ] || fail "the key file is mode $(stat -c %a "$work/env.1"), not 600"
grep -qE '^BRINDLE_ACCESS_KEY=[0-9a-f]{32}$' "$work/env.1" || fail "no access key in the key file"
grep -qE '^BRINDLE_SIGNING_SECRET=[0-9a-f]{64}$' "$work/env.1" || fail "no signing secret in the key file"
cmp -s "$work/env.1" "$work/env.2" && fail "two installs made the same key file"
echo "BRINDLE_ACCESS_KEY=mine" >"$work/etc/brindle/content-server.env"
sh "$work/postinst" configure
[ "$(cat "$work/etc/brindle/content-server.env")" = BRINDLE_ACCESS_KEY=mine ] || fail "postinst replaced a key file"
# The unpacked server serves the packaged store.
set -a
. "$work/env.1"
set +a
"$sroot/usr/bin/brindle-content-server" --root "$sroot/usr/share/brindle-content-server/store" --port 0 \
    >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
    grep -q '^listening on' "$work/server.log" && break
    sleep 0.1
done
grep -q '^listening on' "$work/server.log" || fail "the unpacked server did not start: $(cat "$work/server.log")"
echo "check-package: both packages pass"
