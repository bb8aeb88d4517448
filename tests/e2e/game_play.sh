#!/usr/bin/env bash
# A new Easy game played with the stylus and keys on the headless host: take
# the first shape from its dispenser on the touch, turn it with the quick
# release, place it with a long touch on the board and watch the score rise;
# undo it within 9 seconds; turn it with the wheel and the right button;
# pause with P and resume with a tap; open the menu with Escape and leave it
# with Continue.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/game"

# Screen positions: the title's "Skip Example" (first starts), "Play Game",
# "New Easy Game", dispenser 2, a cell and a half below the centre of board cell (4, 4)
# (a carried shape is drawn and lands that far above the finger).
cat > "$work/play.txt" << EOF
$(easy_game_start)
5000 dump $work/start.json
5000 shot $work/start.png
5100 move 120 293
5100 down 120 293
5140 up 120 293
5400 dump $work/held.json
5600 move 120 195
5600 down 120 195
5900 up 120 195
7200 dump $work/placed.json
7200 shot $work/placed.png
8000 key U
8300 dump $work/undone.json
8400 down 150 150 6
8400 up 150 150 6
8700 dump $work/wheel.json
8800 down 150 150 1
8850 up 150 150 1
9000 dump $work/right.json
9100 key P
9300 dump $work/paused.json
9300 shot $work/paused.png
11000 tap 100 100
11300 dump $work/resumed.json
12000 key Escape
12300 dump $work/menu.json
12500 tap 120 120
12800 dump $work/continued.json
13500 close
EOF

"$ZENTILE" --headless --nosound --program-dir "$work/game" --script "$work/play.txt" 2> "$work/err.txt" ||
    fail "the run failed: $(cat "$work/err.txt")"

python3 - "$work" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, dump_loader, read_png_rgb

work = sys.argv[1]
load = dump_loader(work)

def pixel(name, x, y):
    """The RGB of pixel (x, y) of a shot."""
    return read_png_rgb(f"{work}/{name}.png")[2][y][x]

start = load("start")
check(start["screenName"] == "In Game", f"the game runs on the In Game screen, not {start['screenName']}")
check(start["difficulty"] == 1 and not start["relaxing"], "an Easy game")
check(start["score"] == 0 and start["shapesPlaced"] == 0, "a new game")
check(all(row == "000000000" for row in start["board"]), "an Easy game starts on an empty board")
check(start["dispensers"][2]["present"] == 1, "the first shape is dealt into the middle dispenser")

held = load("held")
check(held["held"]["present"] == 1, "the touch took the shape")
check(held["dispensers"][2]["present"] == 0, "the dispenser gave its shape away")
check(held["held"]["pattern"] == start["dispensers"][2]["pattern"], "the same shape is carried")
check(held["turnedOnce"] and held["held"]["turnSteps"] == 1, "the quick release turned it clockwise")

placed = load("placed")
check(placed["shapesPlaced"] == 1 and placed["held"]["present"] == 0, "the long touch placed the shape")
check(placed["board"][4][4] != "0", "the pivot box sits on (4, 4), above the finger")
boxes = sum(ch != "0" for row in placed["board"] for ch in row)
check(boxes == start["dispensers"][2]["cells"].count("1") + start["dispensers"][2]["cells"].count("8"),
      "every box of the shape is on the board")
check(placed["score"] == boxes and placed["pendingPoints"] == 0, f"one point per box in Easy, counted up: {placed['score']}")
check(pixel("start", 120, 159) != pixel("placed", 120, 159), "the placed box shows on cell (4, 4)")

undone = load("undone")
check(undone["shapesPlaced"] == 0 and undone["held"]["present"] == 1, "U undid the placement")
check(all(row == "000000000" for row in undone["board"]), "the board is as before the move")
check(undone["score"] == 0 and undone["restoreCount"] == 1 and undone["undoUsed"], "undo costs 30 points, never below 0")

check(load("wheel")["held"]["turnSteps"] == 3, "the wheel turned it counter-clockwise")
check(load("right")["held"]["turnSteps"] == 1, "the right button turned it clockwise")

paused = load("paused")
check(paused["screenName"] == "Paused Mode" and not paused["dispensersShown"], "P paused the game")
check(pixel("paused", 120, 152) != pixel("placed", 120, 152), "the pause message shows")
resumed = load("resumed")
check(resumed["screenName"] == "In Game" and resumed["dispensersShown"], "a tap resumed play")
check(resumed["held"]["present"] == 1, "the carried shape survives the pause")

check(load("menu")["screenName"] == "In-Game Menu", "Escape opened the in-game menu")
continued = load("continued")
check(continued["screenName"] == "In Game" and not continued["ended"], "Continue went back to the game")
EOF
echo "game play: ok"
