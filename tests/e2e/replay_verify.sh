#!/usr/bin/env bash
# Replays on the headless host: a game played with the stylus and ended from
# the menu leaves last.rpl in the player's folder, and --verify-replay plays it
# again to the score the game ended with; so does a game saved and continued. Bad replay files are refused with one
# line each and a failing status, and nothing of the player's is touched.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/game"

# "Skip Example", "Play Game", "New Easy Game"; then take, place, take, turn,
# place (a touch-carried shape lands a cell and a half above the finger), pause and
# resume, ask for a shape, and quit from the menu.
cat > "$work/play.txt" << SCRIPT
$(easy_game_start)
5100 tap 120 293
5600 move 120 195
5600 down 120 195
5900 up 120 195
9000 tap 38 293
9300 tap 120 293
9600 key Up
10000 move 60 116
10000 down 60 116
10300 up 60 116
11000 key P
13000 tap 100 100
14000 tap 202 293
20000 key Escape
20500 tap 120 216
23500 dump $work/over.json
24000 close
SCRIPT
"$ZENTILE" --headless --nosound --program-dir "$work/game" --script "$work/play.txt" 2> "$work/err.txt" ||
    fail "the run failed: $(cat "$work/err.txt")"
replay="$work/game/data/last.rpl"
[ -f "$replay" ] || fail "no last.rpl after the game"
score="$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["score"] if d["screenName"] == "GameOver" else "not over")' "$work/over.json")"
[ "$score" != "not over" ] || fail "the game did not reach the game-over screen"
placed="$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["shapesPlaced"])' "$work/over.json")"
[ "$placed" -ge 2 ] || fail "only $placed shapes were placed"
out="$("$ZENTILE" --verify-replay "$replay" 2> "$work/verify.err")" || fail "the replay did not verify: $(cat "$work/verify.err")"
[ "$out" = "$score" ] || fail "the replay ended with $out, the game with $score"
[ ! -s "$work/verify.err" ] || fail "a verified replay said: $(cat "$work/verify.err")"

# A game saved from the menu and continued in the next run is recorded from its very start:
# its last.rpl (in the format with the continue) plays again to the score it ended with,
# the points of the shape placed before the save included.
saved_and_continued "$work/cont"
continued="$work/cont/data/last.rpl"
[ -f "$continued" ] || fail "no last.rpl after the continued game"
[ "$(od -An -tu1 -j4 -N1 "$continued" | tr -d ' ')" = 2 ] || fail "last.rpl is not the replay of a continued game"
read -r saved_score cont_score cont_placed < <(python3 -c '
import json, sys
s, c = (json.load(open(f)) for f in sys.argv[1:])
print(s["score"], c["score"] if c["screenName"] == "GameOver" else -1, c["shapesPlaced"])' "$work/saved.json" "$work/continued.json")
[ "$cont_score" -ge 0 ] || fail "the continued game did not reach the game-over screen"
[ "$cont_placed" -ge 2 ] && [ "$saved_score" -gt 0 ] || fail "placed $cont_placed shapes, $saved_score points before the save"
out="$("$ZENTILE" --verify-replay "$continued" 2> "$work/verify.err")" ||
    fail "the continued game's replay did not verify: $(cat "$work/verify.err")"
[ "$out" = "$cont_score" ] || fail "the continued game's replay ended with $out, the game with $cont_score"

# The bad files: one line on standard error each, status 1, nothing on standard output.
bad="$work/bad"
mkdir -p "$bad"
: > "$bad/empty.rpl"
size="$(stat -c %s "$replay")"
head -c $((size - 5)) "$replay" > "$bad/cut.rpl"
python3 - "$replay" "$bad" << 'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
flipped = bytearray(data); flipped[len(data) // 2] ^= 0x10
open(sys.argv[2] + "/flipped.rpl", "wb").write(flipped)
other = bytearray(data); other[5] += 1
open(sys.argv[2] + "/version.rpl", "wb").write(other)
open(sys.argv[2] + "/huge.rpl", "wb").write(data + bytes(2 << 20))
PY
mkfifo "$bad/fifo.rpl"
before="$(cd "$work/game" && find . -type f -printf '%p %s %T@\n' | sort | sha1sum)"
for f in empty cut flipped version huge fifo; do
    set +e
    timeout 10 "$ZENTILE" --verify-replay "$bad/$f.rpl" > "$work/$f.out" 2> "$work/$f.err"
    status=$?
    set -e
    [ "$status" -eq 1 ] || fail "$f: status $status, not 1"
    [ ! -s "$work/$f.out" ] || fail "$f: printed $(cat "$work/$f.out")"
    [ "$(wc -l < "$work/$f.err")" -eq 1 ] || fail "$f: not one line: $(cat "$work/$f.err")"
    grep -q "^zentile: .*$f.rpl: .*, not played$" "$work/$f.err" || fail "$f: $(cat "$work/$f.err")"
done
after="$(cd "$work/game" && find . -type f -printf '%p %s %T@\n' | sort | sha1sum)"
[ "$before" = "$after" ] || fail "a bad replay touched the player's files"
echo "replay verify: ok ($score points, $placed shapes; continued: $cont_score points)"
