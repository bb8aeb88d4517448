#!/usr/bin/env bash
# A player file that cannot be read is not a damaged one, and no sequence of events loses the
# last copy of the player's own file:
# - scores.khs whose first open fails (EMFILE), then, at the next start, whose reads fail (EIO):
#   the player is told each time, the table on disk is the very same after both, nothing is
#   kept aside, and a reset of the table in that run says it was not written;
# - config.xml and zentback.dat that cannot be opened (EACCES, as for a file of another user)
#   are left as they are too;
# - a scores.khs damaged at three starts in a row leaves three kept copies, each the one it was;
# - a damaged zentback.dat is kept aside, and the next new game does not remove that copy.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"
command -v strace > /dev/null || fail "strace is not installed: the test package list has it"
checks() { python3 "$ZK_SOURCE_DIR/tests/frontend/e2e_checks.py" "$@"; }

# A player's folder with all three player files and a start count past the first-start offer:
# a saved game (Play Game, New Easy Game, Escape, Save) and the table start-up made.
good="$work/good"
program_folder "$good"
printf '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>7</Plays>\n</KorvexXML>\n' > "$good/data/config.xml"
printf '1000 tap 120 124\n2000 tap 120 58\n7000 key Escape\n7400 tap 120 144\n9000 close\n' > "$work/save.txt"
"$ZENTILE" --headless --nosound --program-dir "$good" --script "$work/save.txt" || fail "the saving run failed"
[ -f "$good/data/zentback.dat" ] || fail "the saving run saved no game"
# The level choice (which reads the saved game), then close.
printf '1000 tap 120 124\n1500 close\n' > "$work/level.txt"
# High Scores, Reset Scores, Yes: a save of the table.
printf '1000 tap 120 156\n2000 tap 165 300\n2600 tap 75 170\n3200 close\n' > "$work/reset.txt"

# traced DIR FILE INJECTION SCRIPT: runs the game on DIR with strace failing the calls on
# DIR/data/FILE as INJECTION says; standard error in $work/err.txt.
traced() {
    local dir="$1" file="$2" inject="$3" script="$4" status=0
    # (The leak checker of a sanitizer build cannot run under ptrace.)
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 20 strace -f -qq -o /dev/null -P "$dir/data/$file" \
        -e trace=openat,read -e inject="$inject" \
        "$ZENTILE" --headless --nosound --program-dir "$dir" --script "$script" 2> "$work/err.txt" || status=$?
    [ "$status" -eq 0 ] || fail "$file with $inject: status $status: $(cat "$work/err.txt")"
}

# 1. scores.khs: EMFILE at the first open, then EIO on every read at the next start.
dir="$work/scores"
cp -a "$good" "$dir"
cp "$dir/data/scores.khs" "$work/scores.before"
traced "$dir" scores.khs openat:error=EMFILE:when=1 "$work/reset.txt"
grep -q "^zentile: scores.khs: cannot be opened: Too many open files, using an invented table; it is left as it is and not written in this run$" "$work/err.txt" ||
    fail "EMFILE: the player was not told: $(cat "$work/err.txt")"
grep -q "^zentile: scores.khs: not written, since it could not be read (cannot be opened: Too many open files), the high scores were not saved" "$work/err.txt" ||
    fail "EMFILE: the reset did not say the table was not written: $(cat "$work/err.txt")"
[ "$(wc -l < "$work/err.txt")" -eq 2 ] || fail "EMFILE: not two lines: $(cat "$work/err.txt")"
cmp -s "$work/scores.before" "$dir/data/scores.khs" || fail "EMFILE: scores.khs changed"
traced "$dir" scores.khs read:error=EIO:when=1+ "$work/level.txt"
grep -q "^zentile: scores.khs: cannot be read: Input/output error, using an invented table; it is left as it is" "$work/err.txt" ||
    fail "EIO: the player was not told: $(cat "$work/err.txt")"
cmp -s "$work/scores.before" "$dir/data/scores.khs" || fail "EIO: scores.khs changed"
! ls "$dir/data/" | grep -q damaged || fail "a file that could not be read was kept aside: $(ls "$dir/data")"
# And at the next start, with nothing failing, the player's own table loads without a word.
"$ZENTILE" --headless --nosound --program-dir "$dir" --max-frames 3 2> "$work/err.txt" || fail "the next start failed"
[ ! -s "$work/err.txt" ] || fail "the next start said: $(cat "$work/err.txt")"
[ "$(checks entries "$dir/data/scores.khs")" = "$(checks entries "$work/scores.before")" ] || fail "the table's entries changed"

# 2. config.xml and zentback.dat that cannot be opened are left as they are, and so said.
for file in config.xml zentback.dat; do
    dir="$work/$file-denied"
    cp -a "$good" "$dir"
    traced "$dir" "$file" openat:error=EACCES "$work/level.txt"
    grep -q "^zentile: $file: cannot be opened: Permission denied, .*; it is left as it is and not written in this run$" "$work/err.txt" ||
        fail "$file: the player was not told: $(cat "$work/err.txt")"
    cmp -s "$good/data/$file" "$dir/data/$file" || fail "$file: changed although it could not be read"
    ! ls "$dir/data/" | grep -q damaged || fail "$file: kept aside although it could not be read"
done

# 3. A table damaged at three starts in a row: three kept copies, none written over.
dir="$work/damaged"
cp -a "$good" "$dir"
for n in 1 2 3; do
    printf 'damaged %s' "$n" > "$dir/data/scores.khs"
    "$ZENTILE" --headless --nosound --program-dir "$dir" --max-frames 3 2> "$work/err.txt" || fail "start $n failed"
    kept=scores.khs.damaged
    [ "$n" -eq 1 ] || kept="$kept.$n"
    grep -q "kept as $kept, using an invented table" "$work/err.txt" || fail "start $n: $(cat "$work/err.txt")"
done
for n in 1 2 3; do
    kept="$dir/data/scores.khs.damaged"
    [ "$n" -eq 1 ] || kept="$kept.$n"
    [ "$(cat "$kept")" = "damaged $n" ] || fail "copy $n is not the file it was: $(cat "$kept" 2> /dev/null)"
done

# 4. A damaged saved game is kept aside, and a new game started after it leaves that copy.
dir="$work/saved"
cp -a "$good" "$dir"
printf 'not a saved game' > "$dir/data/zentback.dat"
printf '1000 tap 120 124\n2000 tap 120 58\n6000 close\n' > "$work/new.txt"
"$ZENTILE" --headless --nosound --program-dir "$dir" --script "$work/new.txt" 2> "$work/err.txt" || fail "the new game failed"
grep -q "^zentile: zentback.dat: .*kept as zentback.dat.damaged, not offered for continuing$" "$work/err.txt" ||
    fail "the damaged saved game was not said: $(cat "$work/err.txt")"
[ "$(cat "$dir/data/zentback.dat.damaged")" = "not a saved game" ] || fail "the damaged saved game was not kept"
echo "player files that cannot be read: ok"
