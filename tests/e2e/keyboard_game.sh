#!/usr/bin/env bash
# A whole Easy game by keyboard alone, from the first start's title to the first cleared
# line: no pointer line in the script. The moves are planned from the game's own dumps
# (the virtual clock makes every run of the same script the same game): each shape is
# taken with its digit key, walked with the arrows to the lowest place where it fits
# and set with Space or Return. On the way: a placement where the shape does not fit is
# refused, a turn with Z, a put back with Escape, an auto-repeat storm of Space places once,
# and a mouse move in the middle of a keyboard carry hands the very same shape to the
# pointer, which sets it.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/pristine"

python3 - "$work" "$ZENTILE" << 'EOF'
import json, os, shutil, subprocess, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check

work, program = sys.argv[1], sys.argv[2]

def run(lines, name, at=0):
    """Runs the script on a fresh copy of the program folder; returns the dump NAME, taken
    a few frames after the last line (and not before the time at): a dump shows what the
    last frame before it made of the input."""
    folder = f"{work}/run"
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(f"{work}/pristine", folder)
    end = max([int(l.split()[0]) + 80 for l in lines] + [at])
    script = lines + [f"{end} dump {work}/{name}.json", f"{end + 1} close"]
    with open(f"{work}/script.txt", "w") as f:
        f.write("\n".join(script) + "\n")
    subprocess.run([program, "--headless", "--nosound", "--program-dir", folder, "--script", f"{work}/script.txt"],
                   check=True, timeout=120)
    return json.load(open(f"{work}/{name}.json"))

def boxes_of(shape):
    """The filled cells of a shape record as (x, y) pairs."""
    return [(i // 4, i % 4) for i, c in enumerate(shape["cells"]) if c != "0"]

def fits(board, shape, x0, y0):
    return all(0 <= x0 + x < 9 and 0 <= y0 + y < 9 and board[y0 + y][x0 + x] == "0" for x, y in boxes_of(shape))

def best_place(board, shape):
    """The origin whose boxes lie lowest, then furthest left; None when nothing fits."""
    places = [(sum(y0 + y for _, y in boxes_of(shape)), -x0, x0, y0)
              for x0 in range(-3, 9) for y0 in range(-3, 9) if fits(board, shape, x0, y0)]
    return max(places)[2:] if places else None

def walk(t, fromx, fromy, tox, toy):
    """Arrow key lines from one cell to another, 50 ms apart."""
    out = []
    for _ in range(abs(tox - fromx)):
        out.append(f"{t} key {'Right' if tox > fromx else 'Left'}"); t += 50
    for _ in range(abs(toy - fromy)):
        out.append(f"{t} key {'Down' if toy > fromy else 'Up'}"); t += 50
    return t, out

# The first start offers the example: Down selects "Watch Example", Tab "Skip Example",
# Return skips; the title then shows its selection on "Play Game" at once, Return opens the
# level choice on "New Easy Game", Return starts it.
lines = ["600 key Down", "700 key Tab", "800 key Return", "1600 key Return", "2400 key Return"]
t = 6000
state = run(lines, "start", t)
check(state["screenName"] == "In Game" and state["difficulty"] == 1 and state["playerControlled"], "an Easy game runs")
check(state["menuKeyboard"], "the keyboard took the menus")

placed = 0
refused = turned = put_back = storm = handed = False
for step in range(60):
    if state["boxesCleared"] > 0:
        break
    ready = [k for k, d in enumerate(state["dispensers"]) if d["present"] and d["fade"] >= 100]
    ready = [k for k in ready if best_place(state["board"], state["dispensers"][k])]
    if not ready:
        t += 500
        state = run(lines, "state", t)
        continue
    k = ready[0]
    lines.append(f"{t} key {k + 1}"); t += 150
    held = run(lines, "held", t)
    check(held["held"]["present"] == 1 and held["held"]["pattern"] == state["dispensers"][k]["pattern"],
          f"key {k + 1} took the shape of dispenser {k}")
    check(held["cursor"]["inControl"] and held["cursor"]["onGrid"], "the cursor carries it over the grid")

    if not turned:
        # Z turns the carried shape counter-clockwise: three quarter turns and X back.
        lines += [f"{t} key Z", f"{t + 100} key X"]; t += 900
        back = run(lines, "turned", t)
        check(back["held"]["cells"] == held["held"]["cells"] and back["turnedOnce"], "Z and X turn it and back")
        turned = True
    if not put_back:
        # Escape puts it back into its dispenser, after the rules' pause after a take; 2 takes it again.
        lines.append(f"{t} key Escape"); t += 800
        back = run(lines, "putback", t)
        check(back["held"]["present"] == 0 and back["dispensers"][k]["present"] == 1, "Escape put the shape back")
        check(back["screenName"] == "In Game", "Escape during a carry does not open the menu")
        lines.append(f"{t} key {k + 1}"); t += 150
        held = run(lines, "held", t)
        check(held["held"]["present"] == 1, "the digit took it again")
        put_back = True

    shape = held["held"]
    x0, y0 = best_place(held["board"], shape)
    cx, cy = held["cursor"]["x"], held["cursor"]["y"]
    filled = [(x, y) for y in range(9) for x in range(9) if held["board"][y][x] != "0"]
    if not refused and filled:
        # Over a taken cell Space is refused: nothing is placed and the shape stays in the hand.
        fx, fy = filled[0]
        bx, by = boxes_of(shape)[0]
        px, py = fx - bx + shape["pivotX"], fy - by + shape["pivotY"]
        if 0 <= px < 9 and 0 <= py < 9:
            t, keys = walk(t, cx, cy, px, py)
            lines += keys
            probe = run(lines, "probe")
            if (probe["cursor"]["x"], probe["cursor"]["y"]) == (px, py):
                lines.append(f"{t} key Space"); t += 300
                after = run(lines, "refused", t)
                check(after["shapesPlaced"] == held["shapesPlaced"] and after["held"]["present"] == 1,
                      "a shape that does not fit is not placed")
                refused = True
            cx, cy = probe["cursor"]["x"], probe["cursor"]["y"]
    tx, ty = x0 + shape["pivotX"], y0 + shape["pivotY"]
    t, keys = walk(t, cx, cy, tx, ty)
    lines += keys
    if placed == 1 and not handed:
        # Half way the mouse moves: the pointer now carries the same shape, and sets it with a touch.
        lines += [f"{t} move 60 60"]
        moved = run(lines, "moved", t + 100)
        check(not moved["cursor"]["inControl"], "a mouse move hands the carry to the pointer")
        check(moved["held"]["pattern"] == shape["pattern"] and moved["held"]["present"] == 1,
              "the same shape is still carried, once")
        check(sum(d["present"] for d in moved["dispensers"]) == sum(d["present"] for d in held["dispensers"]),
              "no dispenser got the shape back")
        # Return takes it back for the keyboard, with the cursor where the pointer held it.
        lines += [f"{t + 200} key Return"]; t += 300
        back = run(lines, "back", t)
        check(back["cursor"]["inControl"] and back["held"]["present"] == 1, "the keyboard takes the carry again")
        t, keys = walk(t, back["cursor"]["x"], back["cursor"]["y"], tx, ty)
        lines += keys
        handed = True
    if placed == 2 and not storm:
        # An auto-repeat storm: Space goes down twenty times before it comes up.
        lines += [f"{t + 5 * i} keydown Space" for i in range(20)] + [f"{t + 100} keyup Space"]
        t += 100
        storm = True
    else:
        lines.append(f"{t} key {'Return' if placed % 2 else 'Space'}")
    t += 500
    state = run(lines, "state", t)
    check(state["shapesPlaced"] == held["shapesPlaced"] + 1, f"placement {placed + 1} went in once")
    placed += 1

check(state["boxesCleared"] > 0, f"a line was cleared within the plan ({placed} shapes)")
check(refused and turned and put_back and storm and handed, "every keyboard case came up on the way")
check(not any(l.split()[1] in ("tap", "move", "down", "up") for l in lines if "move 60 60" not in l),
      "the game was played without a pointer line (but for the one mouse move)")
final = run(lines + [f"{t + 2000} shot {work}/cleared.png"], "final", t + 2000)
check(final["score"] > 0, "the cleared line scored")
print(f"first line cleared by keyboard after {placed} shapes")
EOF
