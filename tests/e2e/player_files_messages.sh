#!/usr/bin/env bash
# What the game says about its files is what happened:
# - the folder's fsync failing after the rename: the new file is in place, the line says it
#   was written but may not survive a power loss, and the in-game Save counts as done;
# - Quit in a read-only folder where no saved game exists says nothing about erasing one;
# - a --program-dir of 236 to 255 characters (and longer) starts and keeps its files;
# - the player's folder removed and made again while a copy runs, and a second copy started on
#   it: the first refuses every save with a line and never writes beside the second.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
command -v strace > /dev/null || fail "strace is not installed: the test package list has it"

player_folder() {
    program_folder "$1"
    printf '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>7</Plays>\n</KorvexXML>\n' > "$1/data/config.xml"
}
# wait_for FILE: waits (at most 30 s) until FILE exists.
wait_for() {
    for _ in $(seq 3000); do
        [ -e "$1" ] && return 0
        sleep 0.01
    done
    return 1
}
# Play Game, New Easy Game, Escape, then the in-game menu's Save (or Quit), a dump, close.
game_then() {
    printf '1000 tap 120 124\n2000 tap 120 62\n6000 key Escape\n6400 tap 120 %s\n6600 dump %s\n9000 close\n' "$1" "$2"
}

# 1. The folder's fsync fails (every fsync of the data folder itself, not of the files).
dir="$work/unsynced"
player_folder "$dir"
game_then 144 "$work/saving.json" > "$work/save.txt"
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 20 strace -f -qq -o /dev/null -P "$dir/data" \
    -e trace=fsync -e inject=fsync:error=EIO \
    "$ZENTILE" --headless --nosound --program-dir "$dir" --script "$work/save.txt" 2> "$work/err.txt" || status=$?
[ "$status" -eq 0 ] || fail "unsynced: status $status: $(cat "$work/err.txt")"
grep -q "^zentile: zentback.dat: written, but the folder could not be flushed to the disk (Input/output error), so it may not survive a power loss$" "$work/err.txt" ||
    fail "unsynced: $(cat "$work/err.txt")"
! grep -q "not saved" "$work/err.txt" || fail "unsynced: a written file was said not saved: $(cat "$work/err.txt")"
python3 -c "import json, sys; d = json.load(open(sys.argv[1])); sys.exit(0 if d['endedBySave'] else 1)" "$work/saving.json" ||
    fail "unsynced: the in-game Save did not count as done"
[ "$(stat -c %s "$dir/data/zentback.dat")" -gt 1000 ] || fail "unsynced: the saved game is not in place"

# 2. Quit in a folder that refuses every change (unlink and rename fail with EROFS), with no
# saved game there: nothing about erasing one.
dir="$work/readonly"
player_folder "$dir"
"$ZENTILE" --headless --nosound --program-dir "$dir" --max-frames 3 || fail "the first start failed"
game_then 216 "$work/quit.json" > "$work/quit.txt"
status=0
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 20 strace -f -qq -o /dev/null \
    -e trace=unlink,rename,openat -e inject=unlink:error=EROFS -e inject=rename:error=EROFS \
    "$ZENTILE" --headless --nosound --program-dir "$dir" --script "$work/quit.txt" 2> "$work/err.txt" || status=$?
[ "$status" -eq 0 ] || fail "read-only: status $status: $(cat "$work/err.txt")"
! grep -q "zentback.dat" "$work/err.txt" || fail "read-only: a saved game that is not there: $(cat "$work/err.txt")"
grep -q "^zentile: config.xml: Read-only file system, the settings were not saved" "$work/err.txt" ||
    fail "read-only: the settings' failure was not said: $(cat "$work/err.txt")"

# 3. Long program folders: 240 and 300 characters.
for length in 240 300; do
    long="$work"
    while [ $((length - ${#long})) -gt 101 ]; do long="$long/$(printf 'l%.0s' $(seq 100))"; done
    long="$long/$(printf 'm%.0s' $(seq $((length - ${#long} - 1))))"
    [ "${#long}" -eq "$length" ] || fail "the long path is ${#long} characters"
    player_folder "$long"
    "$ZENTILE" --headless --nosound --program-dir "$long" --max-frames 3 2> "$work/err.txt" ||
        fail "a $length-character program folder: $(cat "$work/err.txt")"
    [ -f "$long/data/scores.khs" ] || fail "a $length-character program folder keeps no scores"
done

# 4. The folder made again under a running copy, then a second copy on it.
dir="$work/remade"
player_folder "$dir"
cat > "$work/first.txt" << EOF
1000 tap 120 124
2000 tap 120 62
6000 dump $work/first-ready.json
6100 wait $work/go
6200 key Escape
6600 tap 120 144
6800 dump $work/first-saving.json
9000 close
EOF
"$ZENTILE" --headless --nosound --program-dir "$dir" --script "$work/first.txt" 2> "$work/first-err.txt" &
first=$!
wait_for "$work/first-ready.json" || { kill -KILL $first; fail "the first copy did not get going"; }
mv "$dir/data" "$dir/old-data"
mkdir "$dir/data"
cp "$dir"/old-data/*.kvp "$dir"/old-data/sounds.kar "$dir/data/"
printf '500 dump %s\n600 wait %s\n700 close\n' "$work/second-ready.json" "$work/go2" > "$work/second.txt"
"$ZENTILE" --headless --nosound --program-dir "$dir" --script "$work/second.txt" 2> "$work/second-err.txt" &
second=$!
wait_for "$work/second-ready.json" || { kill -KILL $first $second; fail "the second copy did not start"; }
touch "$work/go"
status=0
wait $first || status=$?
[ "$status" -eq 0 ] || fail "the first copy: status $status: $(cat "$work/first-err.txt")"
touch "$work/go2"
wait $second || fail "the second copy: $(cat "$work/second-err.txt")"
grep -q "^zentile: zentback.dat: the player's folder $dir/data was made anew and another copy of the game now uses it, the game was not saved$" "$work/first-err.txt" ||
    fail "the first copy's Save: $(cat "$work/first-err.txt")"
grep -q "^zentile: config.xml: .*another copy of the game now uses it, the settings were not saved$" "$work/first-err.txt" ||
    fail "the first copy's close: $(cat "$work/first-err.txt")"
[ ! -e "$dir/data/zentback.dat" ] || fail "the first copy wrote its game beside the second"
python3 -c "import json, sys; d = json.load(open(sys.argv[1])); sys.exit(1 if d['endedBySave'] else 0)" "$work/first-saving.json" ||
    fail "the first copy's Save counted as done"
[ ! -s "$work/second-err.txt" ] || fail "the second copy said: $(cat "$work/second-err.txt")"
echo "player file messages: ok"
