#!/usr/bin/env bash
# Outside files of any type and size, and folders that refuse writes: the game starts at once,
# says in one line what it must, and no good file is replaced by a worse one.
# - a FIFO, a folder, /dev/zero and a 3 GiB file in place of each player file: a damaged
#   config.xml or scores.khs is kept as .damaged and replaced, a damaged zentback.dat is kept
#   as .damaged and not offered; the other player files keep what they held; a saved game
#   whose recording is not its game's continues unrecorded;
# - the same in place of each package (start-up stops with one line) and of sounds.kar (the
#   game starts silent with one line); the same as --script (refused with one line);
# - a full disk (injected ENOSPC, and a full tmpfs where one can be mounted) and a read-only
#   folder (injected EROFS): every save fails with a line naming the file and the reason, the
#   old files stay whole, the game goes on and the next save tries again.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"
checks() { python3 "$ZK_SOURCE_DIR/tests/frontend/e2e_checks.py" "$@"; }

# A player's folder with all three player files: a few plays, a saved game (Play Game, New
# Easy Game, Escape, Save) and the table start-up made.
good="$work/good"
program_folder "$good"
printf '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>7</Plays>\n</KorvexXML>\n' > "$good/data/config.xml"
printf '1000 tap 120 125\n2000 tap 120 58\n7000 key Escape\n7400 tap 120 144\n9000 close\n' > "$work/save.txt"
"$ZENTILE" --headless --nosound --program-dir "$good" --script "$work/save.txt" || fail "the saving run failed"
[ -f "$good/data/zentback.dat" ] || fail "the saving run saved no game"
# Each run opens the level choice, which reads the saved game, then closes.
printf '1000 tap 120 125\n1500 close\n' > "$work/level.txt"

# run DIR [OPTION...]: runs the game on DIR; status in $status, standard error in $work/err.txt.
# A run that takes more than a few seconds hangs: a bad file must cost no more than a start.
run() {
    local dir="$1"; shift
    status=0
    timeout 10 "$ZENTILE" --headless --nosound --program-dir "$dir" "$@" 2> "$work/err.txt" || status=$?
    [ "$status" -ne 124 ] || fail "$dir: the game hung"
}

# make_bad PATH KIND: puts a FIFO, a folder, a link to /dev/zero, a 3 GiB file or the first
# 500 bytes of the good file at PATH.
make_bad() {
    rm -rf "$1"
    case "$2" in
        fifo) mkfifo "$1" ;;
        folder) mkdir "$1" ;;
        zero) ln -s /dev/zero "$1" ;;
        huge) truncate -s 3G "$1" ;;
        cut) cp "$good/data/${1##*/}" "$1.whole" && head -c 500 "$1.whole" > "$1" && rm "$1.whole" ;;
    esac
}

# same_player_files A B [EXCEPT]: the player files of two folders hold the same: the table's
# entries, the settings but for "Plays", the saved game byte for byte.
same_player_files() {
    local a="$1/data" b="$2/data" except="${3:-}"
    if [ "$except" != scores.khs ]; then
        [ "$(checks entries "$a/scores.khs")" = "$(checks entries "$b/scores.khs")" ] || fail "scores.khs changed its entries"
    fi
    if [ "$except" != config.xml ]; then
        [ "$(grep -v '<Plays>' "$a/config.xml")" = "$(grep -v '<Plays>' "$b/config.xml")" ] || fail "config.xml changed"
    fi
    if [ "$except" != zentback.dat ]; then
        cmp -s "$a/zentback.dat" "$b/zentback.dat" || fail "zentback.dat changed"
    fi
}

for file in config.xml scores.khs zentback.dat; do
    kinds="fifo folder zero huge"
    # Half a settings file still gives what it holds; half a sealed file is damaged.
    [ "$file" = config.xml ] || kinds="$kinds cut"
    for kind in $kinds; do
        dir="$work/$file-$kind"
        rm -rf "$dir"
        cp -a "$good" "$dir"
        make_bad "$dir/data/$file" "$kind"
        run "$dir" --script "$work/level.txt"
        what="$file as a $kind"
        [ "$status" -eq 0 ] || fail "$what: exit status $status: $(cat "$work/err.txt")"
        [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err.txt")"
        grep -q "^zentile: $file: " "$work/err.txt" || fail "$what: the line does not name the file: $(cat "$work/err.txt")"
        grep -q "kept as $file.damaged" "$work/err.txt" || fail "$what: $(cat "$work/err.txt")"
        [ -e "$dir/data/$file.damaged" ] || [ -L "$dir/data/$file.damaged" ] || fail "$what: nothing kept aside"
        case "$file" in
            zentback.dat)
                # Not offered, and nothing takes its place until the player saves again.
                grep -q "not offered" "$work/err.txt" || fail "$what: $(cat "$work/err.txt")"
                [ ! -e "$dir/data/$file" ] && [ ! -L "$dir/data/$file" ] || fail "$what: still in its place"
                ;;
            *)
                [ -f "$dir/data/$file" ] && [ ! -L "$dir/data/$file" ] || fail "$what: no regular file took its place"
                ;;
        esac
        same_player_files "$good" "$dir" "$file"
        # The file made in its place loads at the next start, without a word.
        run "$dir" --max-frames 3
        [ "$status" -eq 0 ] && [ ! -s "$work/err.txt" ] || fail "$what: the next start said: $(cat "$work/err.txt")"
    done
done

# A sealed saved game whose recording is not of its game (damaged before it was sealed, or
# another game's put after its image): the game continues unrecorded, with one line, and
# nothing is kept aside. Saved again on the close, it holds no recording (1000 bytes).
other="$work/other"
program_folder "$other"
cp "$good/data/config.xml" "$other/data/config.xml"
printf '1000 tap 120 125
2000 tap 120 58
5100 tap 120 293
5600 tap 120 159
7000 key Escape
7400 tap 120 144
9000 close
' > "$work/other.txt"
"$ZENTILE" --headless --nosound --program-dir "$other" --script "$work/other.txt" 2> /dev/null || fail "the other saving run failed"
for kind in flipped other; do
    dir="$work/recording-$kind"
    rm -rf "$dir"
    cp -a "$good" "$dir"
    python3 - "$dir/data/zentback.dat" "$other/data/zentback.dat" "$kind" << 'PY'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import trailer
path, other, kind = sys.argv[1:]
body = bytearray(open(path, "rb").read()[:-32])
if kind == "flipped":
    body[968 + (len(body) - 968) // 2] ^= 0x10
else:
    body = body[:968] + open(other, "rb").read()[968:-32]
open(path, "wb").write(bytes(body) + trailer(bytes(body)))
PY
    printf '1000 tap 120 125
1800 tap 120 52
2600 dump %s
3000 close
' "$work/$kind.json" > "$work/continue.txt"
    run "$dir" --script "$work/continue.txt"
    what="a recording $kind"
    [ "$status" -eq 0 ] || fail "$what: exit status $status: $(cat "$work/err.txt")"
    [ "$(wc -l < "$work/err.txt")" -eq 1 ] &&
        grep -q "^zentile: zentback.dat: its recording is .*, the continued game is not recorded$" "$work/err.txt" ||
        fail "$what: $(cat "$work/err.txt")"
    python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); sys.exit(0 if d["screenName"] == "In Game" and d["restoreCount"] == 1 else 1)' \
        "$work/$kind.json" || fail "$what: the saved game was not continued"
    [ "$(stat -c %s "$dir/data/zentback.dat")" -eq 1000 ] || fail "$what: the continued game was recorded"
    ! ls "$dir/data/" | grep -q damaged || fail "$what: something was kept aside"
    same_player_files "$good" "$dir" zentback.dat
done

# A package or the sound archive of any type and size.
for file in zentile-pda.kvp textures-pda.kvp logo-pda.kvp font-pda.kvp glyphs-pda.kvp font-small-pda.kvp desktop-pda.kvp labels-pda.kvp sounds.kar; do
    for kind in fifo folder zero huge; do
        dir="$work/$file-$kind"
        rm -rf "$dir"
        cp -a "$good" "$dir"
        make_bad "$dir/data/$file" "$kind"
        run "$dir" --max-frames 3
        what="$file as a $kind"
        [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "$what: not one line: $(cat "$work/err.txt")"
        grep -q "data/$file: " "$work/err.txt" || fail "$what: the line does not name the file: $(cat "$work/err.txt")"
        if [ "$file" = sounds.kar ]; then
            [ "$status" -eq 0 ] || fail "$what: the game did not start silent: status $status"
            grep -q "playing without sound" "$work/err.txt" || fail "$what: $(cat "$work/err.txt")"
        else
            [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1"
        fi
        same_player_files "$good" "$dir"
    done
done

# A script of any type and size is refused with one line, before the game starts.
for kind in fifo folder zero huge; do
    make_bad "$work/script" "$kind"
    run "$good" --script "$work/script"
    [ "$status" -eq 2 ] || fail "a script as a $kind: exit status $status"
    [ "$(wc -l < "$work/err.txt")" -eq 1 ] && grep -q "script" "$work/err.txt" || fail "a script as a $kind: $(cat "$work/err.txt")"
done
rm -f "$work/script"

# save_fails DIR REASON STRACE-OPTIONS...: a run that opens the options (a settings save) and
# closes (another) with every player-file save failing as strace injects it.
save_fails() {
    local dir="$1" reason="$2"; shift 2
    printf '1000 tap 120 185\n1400 tap 120 62\n1800 tap 120 286\n2500 close\n' > "$work/options.txt"
    status=0
    # (The leak checker of a sanitizer build cannot run under ptrace.)
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 20 strace -f -qq -o /dev/null "$@" \
        "$ZENTILE" --headless --nosound --program-dir "$dir" --script "$work/options.txt" 2> "$work/err.txt" || status=$?
    [ "$status" -eq 0 ] || fail "$reason: the game did not go on: status $status: $(cat "$work/err.txt")"
    grep -q "^zentile: scores.khs: $reason" "$work/err.txt" || fail "$reason: no line for scores.khs: $(cat "$work/err.txt")"
    # Start-up, leaving the options and the close: three settings saves, each tried and said.
    [ "$(grep -c "^zentile: config.xml: $reason, the settings were not saved" "$work/err.txt")" -eq 3 ] ||
        fail "$reason: not one line per settings save: $(cat "$work/err.txt")"
    cmp -s "$good/data/config.xml" "$dir/data/config.xml" || fail "$reason: config.xml changed"
    cmp -s "$good/data/scores.khs" "$dir/data/scores.khs" || fail "$reason: scores.khs changed"
    cmp -s "$good/data/zentback.dat" "$dir/data/zentback.dat" || fail "$reason: zentback.dat changed"
    ! ls "$dir/data/"*.tmp > /dev/null 2>&1 || fail "$reason: a temporary file was left behind"
}

dir="$work/full"
cp -a "$good" "$dir"
temps=()
for f in config.xml scores.khs zentback.dat; do temps+=(-P "$dir/data/$f.tmp"); done
save_fails "$dir" "No space left on device" "${temps[@]}" -e trace=write -e inject=write:error=ENOSPC
save_fails "$dir" "Read-only file system" "${temps[@]}" -e trace=openat -e inject=openat:error=EROFS

# A real full disk, where a small file system can be mounted here (as root).
mnt="$work/tmpfs"
mkdir -p "$mnt"
if mount -t tmpfs -o size=1m tmpfs "$mnt" 2> /dev/null; then
    trap 'umount "$mnt" 2> /dev/null || true; rm -rf "$work"' EXIT
    cp -a "$good" "$mnt/game"
    rm -f "$mnt/game/data/"*.kvp "$mnt/game/data/sounds.kar"
    for f in "$good/data/"*.kvp "$good/data/sounds.kar"; do ln -s "$f" "$mnt/game/data/"; done
    cp -a "$mnt/game" "$work/before-full"
    dd if=/dev/zero of="$mnt/filler" bs=4k 2> /dev/null || true
    run "$mnt/game" --max-frames 3
    [ "$status" -eq 0 ] || fail "full tmpfs: status $status"
    grep -q "^zentile: scores.khs: No space left on device" "$work/err.txt" || fail "full tmpfs: $(cat "$work/err.txt")"
    for f in config.xml scores.khs zentback.dat; do
        cmp -s "$work/before-full/data/$f" "$mnt/game/data/$f" || fail "full tmpfs: $f changed"
    done
    umount "$mnt"
fi
echo "bad outside files and folders: ok"
