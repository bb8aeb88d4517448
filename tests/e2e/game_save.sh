#!/usr/bin/env bash
# Saving and continuing on the headless host: the menu's Save ends the game
# and writes zentback.dat; "Continue Last Game" brings the board back and
# takes the game out of the file (looked at while the continued game runs);
# closing the window during the player's game saves it, closing during the
# example game does not.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/game"
saved="$work/game/data/zentback.dat"

run() {
    "$ZENTILE" --headless --nosound --program-dir "$work/game" --script "$1" 2> "$work/err.txt" ||
        fail "$1 failed: $(cat "$work/err.txt")"
}

# holds_game [FILE]: whether the first byte of the saved image (by default the game's own file)
# is 1, as it is while the file holds a game; false when there is no file.
holds_game() { [ "$(head -c 1 "${1:-$saved}" 2> /dev/null | od -An -tu1 | tr -d ' ')" = "1" ]; }

# 1. A new Easy game ("Skip Example", "Play Game", "New Easy Game"); place
# the first shape on cell (4, 4), then Escape and "Save".
cat > "$work/save.txt" << EOF
$(easy_game_start)
5100 move 120 293
5100 down 120 293
5400 up 120 293
5600 move 120 159
5600 down 120 159
5900 up 120 159
7000 dump $work/before.json
7200 key Escape
7600 tap 120 144
7700 dump $work/saving.json
10500 dump $work/title.json
11000 close
EOF
run "$work/save.txt"
# The image and its seal are 1000 bytes; the recording so far follows the image.
[ "$(stat -c %s "$saved")" -gt 1000 ] || fail "the saved game holds no recording"
holds_game || fail "Save wrote a game"

# 2. "Continue Last Game" (now first on the level choice) restores it.
cat > "$work/continue.txt" << EOF
800 tap 120 185
1600 tap 120 124
2400 tap 120 52
3000 dump $work/continued.json
3500 close
EOF
cp "$saved" "$work/after_save.dat"
run "$work/continue.txt"
# Closing on the In Game screen saved the continued game again.
holds_game || fail "closing during the player's game saved it"

# 3. Continue the game saved on close, pause it and close: closing from the
# pause screen keeps the game too.
cat > "$work/check_empty.txt" << EOF
800 tap 120 185
1600 tap 120 124
2400 tap 120 52
3000 dump $work/again.json
3200 key P
3500 close
EOF
run "$work/check_empty.txt"
holds_game || fail "closing from the pause screen saved the game"

# 3b. While a continued game is played no file holds it (the file is gone, or holds no game): the
# game is in memory only, and a crash now leaves nothing to continue a second time. The game is stopped with SIGKILL, so no
# exit handler writes the file again. (From this fourth start on the title no longer offers the
# example: "Play Game", then "Continue Last Game".)
cat > "$work/continued_file.txt" << EOF
800 tap 120 124
1600 tap 120 52
2200 dump $work/playing.json
3600000 close
EOF
"$ZENTILE" --headless --nosound --program-dir "$work/game" --script "$work/continued_file.txt" 2> "$work/err.txt" &
game=$!
for _ in $(seq 600); do [ -s "$work/playing.json" ] && break; sleep 0.05; done
[ -s "$work/playing.json" ] || { kill -9 "$game"; fail "the continued game did not start: $(cat "$work/err.txt")"; }
[ -e "$saved" ] && cp "$saved" "$work/while_playing.dat"
kill -9 "$game"
wait "$game" 2> /dev/null || true
if [ -e "$work/while_playing.dat" ]; then
    holds_game "$work/while_playing.dat" && fail "Continue left the game in the file"
fi
rm -f "$saved"

# 4. The example game (this fifth start no longer offers it on the title:
# "Play Game", then "Watch Example Game"): closing during it saves nothing.
cat > "$work/example.txt" << EOF
800 tap 120 124
1600 tap 120 154
6000 dump $work/example.json
6500 close
EOF
run "$work/example.txt"
holds_game && fail "closing during the example saved it"

python3 - "$work" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, dump_loader
work = sys.argv[1]
load = dump_loader(work)

before, saving, title = load("before"), load("saving"), load("title")
check(before["shapesPlaced"] == 1, "a shape was placed before saving")
check(saving["ended"] and saving["endedBySave"] and saving["endMessage"] == "Game Saved", "Save ended the game")
check(title["screenName"] == "Title", "a saved game passes the game-over screen by, to the title")

image = open(f"{work}/after_save.dat", "rb").read()
check(image[1] == 7, "the saved image is version 7")
rows = ["".join(str(image[4 + 9 * y + x]) for x in range(9)) for y in range(9)]
check(rows == before["board"], "the saved board is the board on screen")

continued = load("continued")
check(continued["screenName"] == "In Game" and not continued["ended"], "the continued game is on the In Game screen")
check(continued["board"] == before["board"], "Continue restored the board")
check(continued["score"] == before["score"] and continued["shapesPlaced"] == 1, "and the score and counters")
check(continued["restoreCount"] == 1, "continuing counts as a restore")
check([d["cells"] for d in continued["dispensers"]] == [d["cells"] for d in before["dispensers"]], "and the dispensers")

playing = load("playing")
check(playing["screenName"] == "In Game" and playing["restoreCount"] == 3 and not playing["ended"],
      "the game was continued a third time when the file was read")

again = load("again")
check(again["board"] == before["board"] and again["restoreCount"] == 2, "the game saved on close continues too")

example = load("example")
check(not example["playerControlled"] and example["screenName"] == "In Game", "the example game was running")
EOF
echo "game save: ok"
