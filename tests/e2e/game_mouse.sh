#!/usr/bin/env bash
# A new Easy game played with a mouse on the headless host: a click on a
# dispenser takes the shape and its release does not turn it; a click on a
# board cell places it there; a click where it does not fit and quick
# repeated clicks never place twice or lose it; a drag from a dispenser
# places where it is let go. With the handheld's rule chosen in config.xml
# the mouse acts like the stylus again: the quick release turns. A click
# while the example plays ends it and places nothing of the player's.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

# Skip Example, Play Game, New Easy Game: the stylus's menu taps, as in the other games.
opening() {
    cat << EOF
$(easy_game_start)
5000 dump $1/start.json
EOF
}

program_folder "$work/click"
{
    opening "$work/click"
    cat << EOF
5100 click 120 293
5400 dump $work/click/held.json
# the top-left cell (0, 0): the shape's boxes left of and above its pivot would leave the board
5600 click 24 63
5900 dump $work/click/corner.json
6000 click 120 159
6040 click 120 159
6080 click 120 159
6400 dump $work/click/placed.json
# the next shape is dealt at once (no shape present): drag it to cell (6, 6)
7000 mdown 120 293
7100 move 140 220
7150 dump $work/click/dragging.json
7200 move 168 207
7250 mup 168 207
7600 dump $work/click/dragged.json
7700 close
EOF
} > "$work/click.txt"
run_game "$work/click" "$work/click.txt" --nosound

program_folder "$work/tap"
write_config "$work/tap" MousePlacing="Tap Turns"
{
    opening "$work/tap"
    cat << EOF
5100 click 120 293
5400 dump $work/tap/held.json
5500 click 120 159
5800 dump $work/tap/turned.json
6000 mdown 120 159
6300 mup 120 159
6600 dump $work/tap/placed.json
6700 close
EOF
} > "$work/tap.txt"
run_game "$work/tap" "$work/tap.txt" --nosound

# A click while the example plays ends it, as a tap does, and places nothing of the player's.
program_folder "$work/example"
cat > "$work/example.txt" << EOF
800 tap 120 144
9000 dump $work/example/before.json
9000 click 120 159
11000 dump $work/example/after.json
11100 close
EOF
run_game "$work/example" "$work/example.txt" --nosound

python3 - "$work" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, dump_loader

work = sys.argv[1]

def boxes(shape):
    """The board cells (x, y) the shape would fill with its pivot on cell (cx, cy), as offsets."""
    cells = shape["cells"]
    return [(i // 4 - shape["pivotX"], i % 4 - shape["pivotY"]) for i in range(16) if cells[i] != "0"]

def filled(board):
    return {(x, y) for y, row in enumerate(board) for x, ch in enumerate(row) if ch != "0"}

load = dump_loader(f"{work}/click")
start = load("start")
dealt = start["dispensers"][2]
held = load("held")
check(held["held"]["present"] == 1 and held["dispensers"][2]["present"] == 0, "the click took the shape")
check(not held["turnedOnce"], "the release of the pick-up click did not turn it")
check(held["held"]["cells"] == dealt["cells"], "the carried shape is the dealt one, unturned")

corner = load("corner")
offsets = boxes(held["held"])
fits_corner = all(0 <= dx and 0 <= dy for dx, dy in offsets)
if fits_corner:
    check(corner["shapesPlaced"] == 1, "the click on (0, 0) placed the shape that fits there")
else:
    check(corner["shapesPlaced"] == 0 and corner["held"]["present"] == 1, "a click where it does not fit keeps the shape")
    check(corner["held"]["cells"] == dealt["cells"] and not corner["turnedOnce"], "and does not turn it either")
    check(filled(corner["board"]) == set(), "and puts nothing on the board")
check(not fits_corner, "the first shape of this game does not fit with its pivot on (0, 0) (the fixture needs it)")
placed = load("placed")
check(placed["shapesPlaced"] == 1, f"three quick clicks placed it once, not {placed['shapesPlaced']} times")
want = {(4 + dx, 4 + dy) for dx, dy in offsets}
check(filled(placed["board"]) == want, f"the boxes sit where clicked: {sorted(filled(placed['board']))} vs {sorted(want)}")

dragging = load("dragging")
check(dragging["held"]["present"] == 1, "the press took the second shape")
want = filled(placed["board"]) | {(6 + dx, 6 + dy) for dx, dy in boxes(dragging["held"])}
check(all(0 <= x <= 8 and 0 <= y <= 8 for x, y in want) and len(want) == len(filled(placed["board"])) + len(boxes(dragging["held"])),
      "the second shape fits on (6, 6) (the fixture needs it)")
dragged = load("dragged")
check(dragged["shapesPlaced"] == 2 and dragged["held"]["present"] == 0, "the drag placed the second shape")
check(filled(dragged["board"]) == want, "with its pivot on the cell where it was let go")

load = dump_loader(f"{work}/example")
before, after = load("before"), load("after")
check(not before["playerControlled"] and not before["ended"], "the example game plays")
check(after["ended"] and after["endMessage"] == "Example Ended", f"a click ended it: {after['endMessage']!r}")
check(after["shapesPlaced"] == before["shapesPlaced"], "and placed nothing")

load = dump_loader(f"{work}/tap")
tap_held = load("held")
check(tap_held["turnedOnce"] and tap_held["held"]["cells"] != load("start")["dispensers"][2]["cells"],
      "with Tap Turns the quick release of the pick-up turns the shape")
turned = load("turned")
check(turned["shapesPlaced"] == 0 and turned["held"]["present"] == 1, "and a quick click on the board turns, not places")
check(load("placed")["shapesPlaced"] == 1, "a long press on the board places")
EOF
echo "game mouse: ok"
