#!/usr/bin/env bash
# Undo that shows, on the headless host: the in-game menu offers Undo right
# after a placement; the undo key then takes the placed boxes off with a
# short fade and shows the score's change beside the score; a second press
# is refused with the same sound as a refused menu choice ("bad.wav") and a
# panel saying why, and the menu no longer offers Undo.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

program_folder "$work/game"
cat > "$work/undo.txt" << EOF
$(easy_game_start)
5000 shot $work/start.png
5100 click 120 293
5600 click 120 159
5700 shot $work/placed.png
5700 dump $work/placed.json
5800 key Escape
6000 shot $work/menu.png
6100 tap 120 120
6300 key U
6400 shot $work/leaving.png
6400 dump $work/undone.json
6500 move 40 80
7200 shot $work/after.png
8000 key U
8100 shot $work/refused.png
8100 dump $work/refused.json
9000 key Escape
9200 shot $work/menu2.png
9500 tap 120 216
10000 close
EOF
run_game "$work/game" "$work/undo.txt" --audio-log "$work/audio.txt"

# The menu's Undo: it undoes and goes back to the board.
program_folder "$work/menu"
cat > "$work/menu.txt" << EOF
$(easy_game_start)
5100 click 120 293
5600 click 120 159
5800 key Escape
6100 tap 120 246
6400 dump $work/menu-undone.json
6500 close
EOF
run_game "$work/menu" "$work/menu.txt" --nosound

# The menu opened right after a placement and left open: the clock runs on, and once the
# nine seconds are over the Undo button goes; a click where it stood does nothing.
program_folder "$work/late"
cat > "$work/late.txt" << EOF
$(easy_game_start)
5100 click 120 293
5600 click 120 159
5800 key Escape
6000 dump $work/late-open.json
15000 dump $work/late-gone.json
15100 tap 120 246
15400 dump $work/late-tapped.json
15500 close
EOF
run_game "$work/late" "$work/late.txt" --nosound

python3 - "$work" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, dump_loader, read_png_rgb

work = sys.argv[1]
load = dump_loader(work)
shot = lambda name: read_png_rgb(f"{work}/{name}.png")[2]

placed = load("placed")
check(placed["shapesPlaced"] == 1 and placed["board"][4][4] != "0", "the click placed the shape on (4, 4)")

def lit(rows, x1, x2, y1, y2, test):
    return sum(1 for y in range(y1, y2) for x in range(x1, x2) if test(rows[y][x]))

bright = lambda p: min(p) > 200
# The menu's Undo button sits below Quit, at y 238, only while undo is allowed.
check(lit(shot("menu"), 90, 150, 238, 254, bright) > 20, "the menu offers Undo right after a placement")
check(lit(shot("menu2"), 90, 150, 238, 254, bright) == 0, "and not once undo is no longer allowed")

undone = load("undone")
check(undone["shapesPlaced"] == 0 and undone["held"]["present"] == 1, "U undid the placement")
centre = (120, 159)
tile, box, leaving, after = (shot(n)[centre[1]][centre[0]] for n in ("start", "placed", "leaving", "after"))
check(leaving != tile and leaving != box, f"the undone box is fading out: {leaving} between {box} and {tile}")
check(after == tile, "and gone after the effect")
reddish = lambda p: p[0] > 200 and p[1] < 170 and p[2] < 150
check(lit(shot("leaving"), 56, 86, 18, 34, reddish) > 5, "the score's change shows beside the score")
check(lit(shot("after"), 56, 86, 18, 34, reddish) > 5, "for a while")
check(lit(shot("start"), 56, 86, 18, 34, reddish) == 0, "and is not there in a plain game")

menu_undone = load("menu-undone")
check(menu_undone["screenName"] == "In Game" and menu_undone["shapesPlaced"] == 0 and menu_undone["held"]["present"] == 1,
      "the menu's Undo undid the placement and went back to the board")

check("Undo" in load("late-open")["buttons"], "the menu opened at once offers Undo")
check("Undo" not in load("late-gone")["buttons"], "nine seconds later, with the menu still open, it does not")
late = load("late-tapped")
check(late["screenName"] == "In-Game Menu" and late["shapesPlaced"] == 1, "and a click where it stood does nothing")

refused = load("refused")
check(refused["restoreCount"] == 1 and refused["held"]["present"] == 1, "the second U changed nothing")
white = lambda p: min(p) > 220
check(lit(shot("refused"), 20, 220, 55, 263, white) > lit(shot("after"), 20, 220, 55, 263, white) + 50,
      "a panel says why the undo was refused")

# Sounds: the write that follows the refused U is "bad.wav", the same as the Quit's.
writes = [l.split() for l in open(f"{work}/audio.txt") if " write " in l]
def first_write(start, end):
    got = [tuple(l[2:4]) for l in writes if start <= int(l[0]) < end]
    return got[0] if got else None
refusal, quit_sound = first_write(8000, 8090), first_write(9500, 9590)
check(refusal is not None, "the refused undo plays a sound")
check(refusal == quit_sound, f"and it is the refusal sound: {refusal} vs {quit_sound}")
check(first_write(6300, 6390) not in (None, quit_sound), "a real undo plays its own sound")
EOF
echo "game undo: ok"
