#!/usr/bin/env bash
# scripts/package builds zentile_VERSION_ARCH.deb: lintian finds no error in it, it holds the
# game in /usr/games and its data in /usr/share/games/zentile, with the shared libraries it
# needs as dependencies, and the game unpacked from it finds its data from its own folder.
# Nothing is installed into the system: the package is only unpacked into a scratch folder.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_BUILD_DIR:?the build folder}" "${ZK_SOURCE_DIR:?the source tree}"

# Its own build folder beside the tests' build, kept between runs so that a rebuild is quick.
"$ZK_SOURCE_DIR/scripts/package" --build-dir "$ZK_BUILD_DIR/package" --out "$work" > "$work/package.log" 2>&1 ||
    fail "scripts/package: $(tail -20 "$work/package.log")"
version="$("$ZENTILE" --version)"
version="${version#zentile }"
deb="$work/zentile_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work")"

lintian --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || true
! grep -q '^E: ' "$work/lintian.txt" || fail "lintian: $(cat "$work/lintian.txt")"
grep -q '^W: ' "$work/lintian.txt" && echo "lintian warnings: $(grep '^W: ' "$work/lintian.txt")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)/$(field Version)/$(field Section)" = "zentile/$version/games" ] ||
    fail "control: $(field Package)/$(field Version)/$(field Section)"
for library in libc6 libsdl2-2.0-0 libstdc++6 zlib1g; do
    grep -q "\b$library\b" <<< "$(field Depends)" || fail "Depends names $library: $(field Depends)"
done
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/contents.txt"
app_id="$(sed -n 's|^/usr/share/applications/\(.*\)\.desktop$|\1|p' "$work/contents.txt")"
[ -n "$app_id" ] || fail "a desktop entry in /usr/share/applications"
for path in /usr/games/zentile /usr/share/games/zentile/data/zentile-pda.kvp /usr/share/games/zentile/data/sounds.kar \
            "/usr/share/metainfo/$app_id.metainfo.xml" "/usr/share/icons/hicolor/48x48/apps/$app_id.png" \
            "/usr/share/icons/hicolor/scalable/apps/$app_id.svg" /usr/share/man/man6/zentile.6.gz \
            /usr/share/doc/zentile/copyright /usr/share/doc/zentile/changelog.gz; do
    grep -qxF "$path" "$work/contents.txt" || fail "the package holds $path"
done
! grep -vqxE '/|/usr/.*' "$work/contents.txt" || fail "everything goes under /usr: $(grep -vxE '/|/usr/.*' "$work/contents.txt")"

dpkg-deb -x "$deb" "$work/root"
head -1 "$work/root/usr/share/doc/zentile/copyright" | grep -q 'copyright-format/1.0' ||
    fail "a machine-readable copyright file"
zcat "$work/root/usr/share/doc/zentile/changelog.gz" | head -1 | grep -qF "zentile ($version)" ||
    fail "the changelog's entry is $version"

# The unpacked game: its data relative to /usr/games, its player's files in HOME.
mkdir -p "$work/home"
env -i PATH="$PATH" HOME="$work/home" "$work/root/usr/games/zentile" --headless --nosound --max-frames 20 \
    2> "$work/err.txt" || fail "the packaged game: $(cat "$work/err.txt")"
[ -s "$work/home/.local/share/zentile/config.xml" ] || fail "the packaged game keeps its files in HOME"
echo "install package: ok ($(basename "$deb"))"
