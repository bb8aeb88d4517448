#!/usr/bin/env bash
# A carried shape can always go back, and a shape is never left drawn over the score bar.
# With the keyboard: a shape taken with a digit whose dispenser the time limit has filled
# again, with no other dispenser free, cannot go back, so Escape opens the menu with the shape
# kept in the hand (the pad's B is Escape). With the mouse: a click on the
# score bar while a shape is carried puts it back and opens the menu.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/pristine"
# A player past the first starts, whose time limit runs from the start of a game, with no
# hints to read (the limit waits while one shows).
printf '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>9</Plays>\n\t<ShowHints>Off</ShowHints>\n</KorvexXML>\n' > "$work/pristine/data/config.xml"

python3 - "$work" "$ZENTILE" << 'EOF'
import json, shutil, subprocess, sys, os
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check

work, program = sys.argv[1], sys.argv[2]
IN_GAME, IN_GAME_MENU = "In Game", "In-Game Menu"

def run(lines, at):
    """The dump taken at time at of a fresh run of the lines."""
    folder = f"{work}/run"
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(f"{work}/pristine", folder)
    with open(f"{work}/script.txt", "w") as f:
        f.write("\n".join(lines + [f"{at} dump {work}/state.json", f"{at + 1} close"]) + "\n")
    subprocess.run([program, "--headless", "--nosound", "--program-dir", folder, "--script", f"{work}/script.txt"],
                   check=True, timeout=120)
    return json.load(open(f"{work}/state.json"))

present = lambda s: [k for k, d in enumerate(s["dispensers"]) if d["present"]]

# Play Game, New Easy Game; then a digit on every empty dispenser asks for its shape, so
# all five are full.
start = ["1600 tap 120 124", "2400 tap 120 62"]
s = run(start, 5000)
check(s["screenName"] == IN_GAME and s["difficulty"] == 1, "an Easy game runs")
t = 5000
lines = list(start)
for k in range(5):
    if k not in present(s):
        lines.append(f"{t} key {k + 1}"); t += 200
s = run(lines, t + 300)
check(present(s) == [0, 1, 2, 3, 4], f"all five dispensers are full ({present(s)})")

# Take the shape of dispenser 2 with its key; the time limit deals into it again.
t += 1500
lines.append(f"{t} key 3")
taken = run(lines, t + 200)
check(taken["held"]["present"] == 1 and 2 not in present(taken), "key 3 took the middle shape")
deadline = t + 16000
s = run(lines, deadline)
check(present(s) == [0, 1, 2, 3, 4] and s["held"]["present"] == 1, "the time limit refilled dispenser 2")

# Escape: no dispenser is free, so the menu opens with the shape still in the hand.
lines.append(f"{deadline} key Escape")
s = run(lines, deadline + 300)
check(s["screenName"] == IN_GAME_MENU, f"Escape opened the menu (screen {s['screenName']})")
check(s["held"]["present"] == 1 and s["held"]["pattern"] == taken["held"]["pattern"], "the shape stays in the hand")
# Continue, then the pad's B with still no dispenser free: the menu again.
lines += [f"{deadline + 400} key Escape", f"{deadline + 800} pad B"]
s = run(lines, deadline + 1100)
check(s["screenName"] == IN_GAME_MENU and s["held"]["present"] == 1, "the pad's B opens the menu too")

# The mouse: take the shape with a click, move to the score bar and click there.
lines = list(start) + ["5000 move 120 200"]
s = run(lines, 5100)
first = present(s)[0]
x = 41 * (first + 1)
lines += [f"5200 click {x} 293", "6500 move 120 150", "6600 move 120 25"]
held = run(lines, 6700)
check(held["held"]["present"] == 1, "the mouse carries the shape")
lines += ["7000 click 120 25"]
s = run(lines, 7300)
check(s["screenName"] == IN_GAME_MENU, f"a click on the score bar opened the menu (screen {s['screenName']})")
check(s["held"]["present"] == 0 and first in present(s), "the carried shape went back first")
EOF
