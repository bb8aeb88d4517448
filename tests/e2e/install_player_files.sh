#!/usr/bin/env bash
# The installed game: `cmake --install` into a prefix that is then read-only, run from there
# with a fresh HOME. A game closed while it runs is saved in the XDG data folder and continued
# on the next start; the prefix and the current folder stay exactly as they were. Then the
# environment's bad cases: XDG_DATA_HOME unset, empty, relative or missing, HOME unset, a
# player's folder that cannot be made or written, and damaged player files.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_BUILD_DIR:?the build folder}" "${ZK_SOURCE_DIR:?the source tree}"
# Read-only folders must become writable again to be removed.
trap 'chmod -R u+w "$work" 2> /dev/null; rm -rf "$work"' EXIT

prefix="$work/prefix"
cmake --install "$ZK_BUILD_DIR" --prefix "$prefix" > "$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
game="$(find "$prefix" -type f -name zentile -perm -u+x)"
[ -n "$game" ] && [ "$(wc -l <<< "$game")" -eq 1 ] || fail "one installed executable, found: $game"
chmod -R a-w "$prefix"
listing() { (cd "$1" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort); }
prefix_before="$(listing "$prefix")"

# Permission bits do not hold back root, so where it can, the game runs in its own mount
# namespace with the prefix (and the folders named in RO) mounted read-only.
ro_mounts=0
if [ "$(id -u)" -eq 0 ] && unshare -m true 2> /dev/null; then ro_mounts=1; fi

mkdir -p "$work/cwd"
# play ENV... -- ARGS...: runs the installed game headless from an empty current folder with
# exactly the given environment (plus PATH and the sanitizers' options); its status in $status,
# standard error in err.txt.
play() {
    local env=(PATH="$PATH") name
    for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -z "${!name:-}" ] || env+=("$name=${!name}")
    done
    while [ "$1" != "--" ]; do env+=("$1"); shift; done
    shift
    local command=(env -i "${env[@]}" "$game" --headless --nosound "$@")
    status=0
    if [ "$ro_mounts" -eq 1 ]; then
        (cd "$work/cwd" && unshare -m bash -c '
            for dir in ${RO_DIRS}; do mount --bind "$dir" "$dir" && mount -o remount,bind,ro "$dir" || exit 99; done
            exec "$@"' play "${command[@]}") 2> "$work/err.txt" || status=$?
    else
        (cd "$work/cwd" && "${command[@]}") 2> "$work/err.txt" || status=$?
    fi
    [ "$status" -ne 99 ] || fail "could not mount ${RO[*]} read-only"
}
export RO_DIRS
RO_DIRS="${RO[*]}"
# play_ok ENV... -- ARGS...: play, and it must end well.
play_ok() {
    play "$@"
    [ "$status" -eq 0 ] || fail "the installed game failed ($status): $(cat "$work/err.txt")"
}

# 1. HOME only: a new Easy game ("Skip Example", "Play Game", "New Easy Game"), one shape placed on
# cell (4, 4), and the window closed during the game.
home="$work/home"
mkdir -p "$home"
cat > "$work/save.txt" << EOF
$(easy_game_start)
5100 move 120 293
5100 down 120 293
5400 up 120 293
5600 move 120 159
5600 down 120 159
5900 up 120 159
7000 dump $work/before.json
7500 close
EOF
play_ok HOME="$home" -- --script "$work/save.txt"
player="$home/.local/share/zentile"
[ -s "$player/zentback.dat" ] || fail "closing during the game saved it in $player: $(ls -la "$player" 2>&1)"
[ "$(stat -c %a "$player")" = 700 ] || fail "the player's folder is private: $(stat -c %a "$player")"
# Nothing of the player's anywhere else in the home folder, nor in the current folder (the
# game saved by the close counts in the statistics, so stats.dat is there too).
expected=". .local .local/share .local/share/zentile .local/share/zentile/.zentile.lock
.local/share/zentile/config.xml .local/share/zentile/scores.khs .local/share/zentile/stats.dat
.local/share/zentile/zentback.dat"
got="$(cd "$home" && find . | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')"
[ "$got" = "$(tr '\n' ' ' <<< "$expected")" ] || fail "files in the home folder: $got"
[ -z "$(ls -A "$work/cwd")" ] || fail "files in the current folder: $(ls -A "$work/cwd")"

# 2. The next start continues the saved game ("Continue Last Game" is first on the level choice).
cat > "$work/continue.txt" << EOF
800 tap 120 185
1600 tap 120 124
2400 tap 120 52
3000 dump $work/continued.json
3500 close
EOF
play_ok HOME="$home" -- --script "$work/continue.txt"
python3 - "$work" << 'EOF'
import json, sys
work = sys.argv[1]
before = json.load(open(f"{work}/before.json"))
continued = json.load(open(f"{work}/continued.json"))
def check(ok, what):
    if not ok:
        sys.exit(f"FAIL: {what}")
check(before["screenName"] == "In Game" and before["shapesPlaced"] == 1, "the first run was in its game with a shape placed")
check(continued["screenName"] == "In Game" and not continued["ended"], "the continued game is on the In Game screen")
check(continued["restoreCount"] == 1, "it is the saved game, restored once")
for key in ("board", "score", "shapesPlaced", "level", "difficulty"):
    check(continued[key] == before[key], f"the continued game's {key} is the saved one's")
check([d["cells"] for d in continued["dispensers"]] == [d["cells"] for d in before["dispensers"]],
      "the continued game's dispensers are the saved ones")
EOF

# 3. XDG_DATA_HOME naming a folder that does not exist yet: made, private, and used alone.
home2="$work/home2"
mkdir -p "$home2"
play_ok HOME="$home2" XDG_DATA_HOME="$work/xdg/data" -- --max-frames 40
[ -s "$work/xdg/data/zentile/config.xml" ] || fail "XDG_DATA_HOME holds the player's files"
[ "$(stat -c %a "$work/xdg")/$(stat -c %a "$work/xdg/data/zentile")" = 700/700 ] ||
    fail "folders made for XDG_DATA_HOME are private"
[ -z "$(ls -A "$home2")" ] || fail "with XDG_DATA_HOME set, HOME is left alone: $(ls -A "$home2")"

# 4. XDG_DATA_HOME empty or relative is ignored: the home folder's default, never the current folder.
for value in "" "relative/data" "."; do
    h="$work/home-$RANDOM"
    mkdir -p "$h"
    play_ok HOME="$h" XDG_DATA_HOME="$value" -- --max-frames 40
    [ -s "$h/.local/share/zentile/config.xml" ] || fail "XDG_DATA_HOME='$value': the default folder is used"
    [ -z "$(ls -A "$work/cwd")" ] || fail "XDG_DATA_HOME='$value' wrote into the current folder"
done

# 5. HOME unset: XDG_DATA_HOME alone is enough; with neither, the account's home is named.
play_ok XDG_DATA_HOME="$work/nohome" -- --max-frames 40
[ -s "$work/nohome/zentile/config.xml" ] || fail "HOME unset: XDG_DATA_HOME holds the player's files"
account_home="$(getent passwd "$(id -u)" | cut -d: -f6)"
env -i PATH="$PATH" "$game" --help > "$work/help.txt" || fail "--help"
grep -qF "the player's files in $account_home/.local/share/zentile" "$work/help.txt" ||
    fail "HOME unset: --help names the account's folder: $(tail -3 "$work/help.txt")"
[ -z "$(ls -A "$work/cwd")" ] || fail "--help wrote into the current folder"

# 6. A player's folder that cannot be made or written: one line, status 1, nothing written.
touch "$work/plainfile"
play HOME="$home2" XDG_DATA_HOME="$work/plainfile" -- --max-frames 40
[ "$status" -eq 1 ] || fail "a file in the way: status $status"
[ "$(wc -l < "$work/err.txt")" -eq 1 ] && grep -q "$work/plainfile/zentile" "$work/err.txt" ||
    fail "a file in the way: $(cat "$work/err.txt")"
[ ! -s "$work/plainfile" ] || fail "a file in the way is left alone"

# Read-only, with the lock file of an earlier run still in it.
mkdir -p "$work/locked/zentile"
touch "$work/locked/zentile/.zentile.lock"
chmod a-w "$work/locked/zentile"
RO_DIRS="$prefix $work/locked/zentile"
play HOME="$home2" XDG_DATA_HOME="$work/locked" -- --max-frames 40
RO_DIRS="$prefix"
if [ "$ro_mounts" -eq 1 ] || [ "$(id -u)" -ne 0 ]; then
    [ "$status" -eq 1 ] || fail "a read-only player's folder: status $status"
    [ "$(wc -l < "$work/err.txt")" -eq 1 ] && grep -q "cannot write" "$work/err.txt" ||
        fail "a read-only player's folder: $(cat "$work/err.txt")"
    [ "$(ls -A "$work/locked/zentile")" = .zentile.lock ] || fail "a read-only player's folder got files"
fi

# 7. Damaged player's files are handled as damaged files are: the game starts on its defaults.
damaged="$work/damaged/zentile"
mkdir -p "$damaged"
head -c 700 /dev/urandom > "$damaged/scores.khs"
head -c 1000 /dev/urandom > "$damaged/zentback.dat"
printf '<KorvexXML><Plays>%s' "$(head -c 300 /dev/urandom | base64 -w0)" > "$damaged/config.xml"
cat > "$work/title.txt" << EOF
1500 dump $work/damaged.json
2000 close
EOF
play_ok HOME="$home2" XDG_DATA_HOME="$work/damaged" -- --script "$work/title.txt"
[ "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["screenName"])' "$work/damaged.json")" = Title ] ||
    fail "with damaged player's files the game reaches the title"

# 8. The whole tree moved to another prefix still finds its data, from the program's own folder.
cp -a "$prefix" "$work/moved"
moved_game="$work/moved/${game#"$prefix"/}"
moved_help="$(env -i PATH="$PATH" HOME="$home2" "$moved_game" --help)"
grep -qF "pictures and sounds in $work/moved/" <<< "$moved_help" ||
    fail "the moved game's data is found in the moved tree"
mv "$prefix" "$work/away"
env -i PATH="$PATH" HOME="$home2" "$moved_game" --headless --nosound --max-frames 20 2> "$work/err.txt" ||
    fail "the moved game runs with the old prefix gone: $(cat "$work/err.txt")"
mv "$work/away" "$prefix"

[ "$(listing "$prefix")" = "$prefix_before" ] || {
    diff <(echo "$prefix_before") <(listing "$prefix") >&2
    fail "the prefix changed"
}
[ -z "$(ls -A "$work/cwd")" ] || fail "files in the current folder: $(ls -A "$work/cwd")"
echo "install player files: ok (read-only mounts: $ro_mounts)"
