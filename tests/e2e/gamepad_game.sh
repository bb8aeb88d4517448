#!/usr/bin/env bash
# The first moves of a game by game pad alone, on the headless host's virtual pad: the
# d-pad and A through the first start's title and the level choice, then A shows the
# cursor and takes the middle shape, the d-pad walks it, X and Y turn it there and back,
# A sets it. The same moves on the keyboard give the same game. Then a held d-pad
# repeats, the stick moves the cursor and a storm of stick events leaves it on the board
# and the game responsive; B puts a shape back, Start opens the menu and B closes it,
# Back pauses and A goes on; unplugging the pad pauses the game.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/pristine"

python3 - "$work" "$ZENTILE" << 'EOF'
import json, os, shutil, subprocess, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check

work, program = sys.argv[1], sys.argv[2]

def run(lines, name):
    folder = f"{work}/run-{name}"
    shutil.copytree(f"{work}/pristine", folder)
    with open(f"{work}/{name}.txt", "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run([program, "--headless", "--nosound", "--program-dir", folder, "--script", f"{work}/{name}.txt"],
                   check=True, timeout=120)

def load(name):
    return json.load(open(f"{work}/{name}.json"))

# One move a line, 300 ms apart: the pad's button and the key it stands for.
moves = [("dpdown", "Down"), ("dpdown", "Down"), ("a", "Return"), ("a", "Return"), ("a", "Return")]
game = [("a", "Return"), ("a", "Return"), ("dpdown", "Down"), ("dpdown", "Down"), ("dpleft", "Left"),
        ("x", "Z"), ("y", "X"), ("a", "Return")]
def script(kind, extra=()):
    out, t = [], 600
    for pad, key in moves:
        out.append(f"{t} {'pad ' + pad if kind == 'pad' else 'key ' + key}"); t += 800
    t = 6000
    for pad, key in game:
        out.append(f"{t} {'pad ' + pad if kind == 'pad' else 'key ' + key}"); t += 300
    out.append(f"{t + 500} dump {work}/{kind}.json")
    return out + list(extra)

run(script("key") + ["9000 close"], "keys")
pad_lines = script("pad")
check(all(l.split()[1] in ("pad", "dump") for l in pad_lines), "the pad script has only pad lines")

# After the placement: a held d-pad (300 ms to the first repeat, then every 110 ms), the
# stick, a storm of 4000 stick events in 40 ms, and the buttons.
run(script("pad") + ["9000 pad a", "9300 dump %s/taken.json" % work, "9301 close"], "take")
taken = load("taken")
cells = [(i // 4, i % 4) for i, c in enumerate(taken["held"]["cells"]) if c != "0"]
high_x = 8 - max(x for x, _ in cells) + taken["held"]["pivotX"]
# Steps to the left first where the shape has no room for five steps to the right.
lefts = max(0, taken["cursor"]["x"] + 5 - high_x)
extra = [
    "9000 pad a", "9300 dump %s/taken.json" % work,
] + [f"{9310 + 20 * i} pad dpleft" for i in range(lefts)] + [
    "9400 paddown dpright", "10100 padup dpright", "10300 dump %s/held.json" % work,
    "10400 axis leftx -32768", "10750 axis leftx 0", "10900 dump %s/stick.json" % work,
]
extra += [f"{11000 + i // 100} axis {'leftx' if i % 3 else 'lefty'} {32767 if i % 2 else -32768}" for i in range(4000)]
extra += ["11040 axis leftx 0", "11041 axis lefty 0", "11300 dump %s/storm.json" % work,
          "11400 pad b", "12200 dump %s/putback.json" % work,
          "12300 pad start", "12600 dump %s/menu.json" % work, "12700 pad b", "13000 dump %s/closed.json" % work,
          "13100 pad back", "13400 dump %s/paused.json" % work, "13500 pad a", "13800 dump %s/resumed.json" % work,
          "14000 padunplug", "14300 dump %s/unplugged.json" % work, "14400 close"]
run(pad_lines + extra, "pads")

key, pad = load("key"), load("pad")
check(pad["shapesPlaced"] == 1, "A set the shape")
check(pad["board"] == key["board"] and pad["score"] == key["score"], "the pad played what the keys played")
check(pad["turnedOnce"], "X and Y turned the shape")

taken, held, stick, storm = load("taken"), load("held"), load("stick"), load("storm")
check(taken["held"]["present"] == 1 and taken["cursor"]["onGrid"], "A took the next shape")
cells = [(i // 4, i % 4) for i, c in enumerate(taken["held"]["cells"]) if c != "0"]
high_x = 8 - max(x for x, _ in cells) + taken["held"]["pivotX"]
x0 = taken["cursor"]["x"] - lefts
check(x0 + 5 <= high_x, "room for five steps right")
check(held["cursor"]["x"] == x0 + 5, f"a d-pad held 700 ms moved 5 cells (from {x0} to {held['cursor']['x']})")
check(stick["cursor"]["x"] == max(0, x0 + 5 - 2), "350 ms of the stick to the left moved 2 cells")
c = storm["cursor"]
check(0 <= c["x"] <= 8 and 0 <= c["y"] <= 8 and c["onGrid"], "the storm left the cursor on the board")
check(storm["time"] < 11400 and storm["held"]["present"] == 1, "the game stayed responsive and kept the shape")

check(load("putback")["held"]["present"] == 0, "B put the shape back")
check(load("menu")["screenName"] == "In-Game Menu", "Start opened the in-game menu")
check(load("closed")["screenName"] == "In Game", "B closed it")
check(load("paused")["screenName"] == "Paused Mode", "Back paused")
check(load("resumed")["screenName"] == "In Game", "A went on")
check(load("unplugged")["screenName"] == "Paused Mode", "unplugging the pad paused the game")
print("gamepad_game: ok")
EOF

# A pad line the runner cannot read stops the run with a message naming the line.
for line in "100 pad nosuch" "100 pad" "100 axis leftx" "100 axis lefty 40000" "100 axis stick 1" "100 padplug now"; do
    echo "$line" > "$work/bad.txt"
    status=0
    "$ZENTILE" --headless --nosound --program-dir "$work/pristine" --script "$work/bad.txt" 2> "$work/bad-err.txt" ||
        status=$?
    [ "$status" = 2 ] || fail "'$line' gave status $status, not 2"
    grep -q "bad.txt line 1" "$work/bad-err.txt" || fail "'$line': no message naming the line: $(cat "$work/bad-err.txt")"
done
echo "gamepad_game: bad pad lines refused"
