#!/usr/bin/env bash
# What `cmake --install` puts in place for the desktop passes the desktop's own checks: the
# desktop entry (desktop-file-validate), the metainfo with its entry and icons (appstreamcli,
# offline and pedantic), the man page (groff without warnings), and icons of every size that
# really are that size. The installed --help and man page say where the files are, and the
# game's window names the desktop entry (its X11 class), so the desktop shows its icon.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_BUILD_DIR:?the build folder}"

tree="$work/root"
cmake --install "$ZK_BUILD_DIR" --prefix "$tree/usr" > "$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
share="$tree/usr/share"
entry="$(ls "$share"/applications/*.desktop)"
app_id="$(basename "$entry" .desktop)"
[[ "$app_id" =~ ^[a-z][a-z0-9]*(\.[a-z][a-z0-9]*){2,}$ ]] || fail "a lower-case reverse-DNS application ID: $app_id"
[ -f "$share/metainfo/$app_id.metainfo.xml" ] || fail "the metainfo is named after $app_id"

# quiet WHAT COMMAND...: the command succeeds and prints nothing at all.
quiet() {
    local what="$1"; shift
    "$@" > "$work/out.txt" 2>&1 || fail "$what: $(cat "$work/out.txt")"
    [ ! -s "$work/out.txt" ] || fail "$what says: $(cat "$work/out.txt")"
}
quiet "desktop-file-validate" desktop-file-validate "$entry"
quiet "groff" groff -man -ww -z "$share/man/man6/zentile.6"
# appstreamcli reports every hint, pedantic ones included, as one "X: " line each.
for command in "validate --no-net --pedantic $share/metainfo/$app_id.metainfo.xml" \
               "validate-tree --no-net --pedantic $tree"; do
    # shellcheck disable=SC2086
    appstreamcli $command > "$work/out.txt" 2>&1 || fail "appstreamcli $command: $(cat "$work/out.txt")"
    ! grep -qE '^ *[EWIP]: ' "$work/out.txt" || fail "appstreamcli $command: $(cat "$work/out.txt")"
done

version="$("$tree/usr/bin/zentile" --version)"
python3 - "$share" "$app_id" "${version#zentile }" "$ZK_SOURCE_DIR/po/LINGUAS" << 'EOF'
import struct, sys, xml.etree.ElementTree as ET
share, app_id, version, linguas = sys.argv[1:]
def check(ok, what):
    if not ok:
        sys.exit(f"FAIL: {what}")
for size in (16, 24, 32, 48, 64, 128, 256, 512):
    path = f"{share}/icons/hicolor/{size}x{size}/apps/{app_id}.png"
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{path} is a PNG")
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    check((width, height) == (size, size), f"{path} is {size} by {size}, not {width} by {height}")
    check(colour == 6, f"{path} has an alpha channel")
svg = ET.parse(f"{share}/icons/hicolor/scalable/apps/{app_id}.svg").getroot()
check(svg.tag.endswith("svg") and svg.get("viewBox") == "0 0 256 256", "the scalable icon is an SVG with its view box")
check(not any(e.tag.endswith("}image") for e in svg.iter()), "the scalable icon is drawn, not a bitmap inside")

entry = dict(l.split("=", 1) for l in open(f"{share}/applications/{app_id}.desktop").read().splitlines() if "=" in l)
check(entry["Icon"] == app_id and entry["Exec"].split()[0] == "zentile", "the entry names the icon and the program")
check("BlocksGame" in entry["Categories"].split(";") and entry["Keywords"], "the entry's categories and keywords")

meta = ET.parse(f"{share}/metainfo/{app_id}.metainfo.xml").getroot()
check(meta.findtext("id") == app_id, "the metainfo's id")
check(meta.find("launchable").text == f"{app_id}.desktop", "the metainfo launches the entry")
check(meta.find("releases/release").get("version") == version, f"the metainfo's release is {version}")
check(meta.findtext("project_license") == "MIT" and meta.findtext("metadata_license") == "CC0-1.0", "the licences")
check(meta.find("content_rating").get("type").startswith("oars-"), "an OARS content rating")
# Every language's summary, paragraph and screenshot captions, beside the English.
languages = set(open(linguas).read().split())
lang = "{http://www.w3.org/XML/1998/namespace}lang"
for what, path in (("summary", "summary"), ("paragraph", "description/p"), ("caption", "screenshots/screenshot/caption")):
    groups = [meta.findall(path)] if what != "caption" else [s.findall("caption") for s in meta.findall("screenshots/screenshot")]
    for group in groups:
        english = [e.text for e in group if e.get(lang) is None]
        found = {e.get(lang) for e in group if e.get(lang) is not None}
        check(len(english) == 1 and found == languages, f"the {what} '{english[:1]}' in every language: {sorted(languages - found)} missing")
EOF

# Where the files are: the man page names the installed data folder, --help the player's folder.
man_text="$(groff -man -Tutf8 -P-cbou "$share/man/man6/zentile.6" 2> /dev/null)"
grep -q "share/zentile/data/" <<< "$man_text" || fail "the man page names the data folder"
grep -q "XDG_DATA_HOME/zentile" <<< "$man_text" || fail "the man page names the player's folder"
env -i PATH="$PATH" HOME="$work/home" "$tree/usr/bin/zentile" --help > "$work/help.txt" || fail "--help"
grep -qF "Here (installed): the pictures and sounds in $share/zentile/data" "$work/help.txt" ||
    fail "--help names the installed data folder: $(tail -2 "$work/help.txt")"
grep -qF "the player's files in $work/home/.local/share/zentile" "$work/help.txt" ||
    fail "--help names the player's folder: $(tail -2 "$work/help.txt")"
[ ! -e "$work/home" ] || fail "--help made the player's folder"
[ "$(sed -n 's/^Copyright (c) [0-9]* //p' "$tree/usr/share/doc/zentile/LICENSE")" = "The ZeNtIlE developers" ] ||
    fail "the MIT licence of the ZeNtIlE developers is installed"

# The X, D-Bus and GL libraries under SDL keep allocations to the end of the process; under
# AddressSanitizer those are not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# shellcheck disable=SC2016
HOME="$work/home" SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a bash -c '
    "$1" --nosound --max-frames 400 &
    game=$!
    for _ in $(seq 100); do xprop -name ZeNtIlE WM_CLASS > "$2" 2> /dev/null && break; sleep 0.1; done
    wait $game' _ "$tree/usr/bin/zentile" "$work/class.txt" || fail "the installed game under X"
grep -qF "= \"$app_id\", \"$app_id\"" "$work/class.txt" || fail "the window's class is $app_id: $(cat "$work/class.txt")"
echo "install desktop files: ok ($app_id, $version)"
