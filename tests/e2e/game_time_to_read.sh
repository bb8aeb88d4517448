#!/usr/bin/env bash
# Time to read, on the headless host. In a newcomer's first game (a fresh program folder:
# the first starts) the time limit waits for the first placement: more than 20 seconds
# with nothing placed, the hints on show among them, deal nothing, drop no blocker and cost
# no points; after the first placement it runs. In a later player's game the limit holds
# still while a hint panel covers the board and runs on when it has gone.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

# Skip Example, Play Game, New Easy Game: play from about 4.4 s.
program_folder "$work/first"
{
    echo "800 tap 120 185"; echo "1600 tap 120 124"; echo "2400 tap 120 62"
    for t in $(seq 5000 1000 27000); do echo "$t dump $work/first-$t.json"; done
    echo "27100 close"
} > "$work/first.txt"
run_game "$work/first" "$work/first.txt" --nosound

# The same, then the shape taken and placed at 27 s: a deal follows within the limit.
program_folder "$work/placed"
{
    echo "800 tap 120 185"; echo "1600 tap 120 124"; echo "2400 tap 120 62"
    echo "27000 click 120 293"; echo "27500 click 120 159"; echo "27600 dump $work/placed.json"
    echo "33000 dump $work/later.json"; echo "33100 close"
} > "$work/placed.txt"
run_game "$work/placed" "$work/placed.txt" --nosound

# A later player (no example offer): Play Game, New Easy Game, then nothing for a while.
program_folder "$work/later"
write_config "$work/later" Plays=9
{
    echo "1600 tap 120 124"; echo "2400 tap 120 62"
    for t in $(seq 5000 200 24000); do echo "$t dump $work/later-$t.json"; done
    echo "24100 close"
} > "$work/later.txt"
run_game "$work/later" "$work/later.txt" --nosound

python3 - "$work" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, dump_loader
load = dump_loader(sys.argv[1])
shapes = lambda s: sum(d["present"] for d in s["dispensers"]) + s["held"]["present"]

first = [load(f"first-{t}") for t in range(5000, 27001, 1000)]
check(all(s["screenName"] == "In Game" and not s["ended"] for s in first), "the first game runs")
check(all(shapes(s) == 1 for s in first), f"no shape is dealt while nothing is placed: {[shapes(s) for s in first]}")
check(all(s["board"] == ["0" * 9] * 9 for s in first), "no blocker drops")
check(all(s["score"] == 0 and s["pendingPoints"] == 0 for s in first), "no points are lost")
check(any(s["hint"] >= 0 for s in first), "hints show meanwhile")

placed, later = load("placed"), load("later")
check(placed["shapesPlaced"] == 1, "the first shape is placed")
check(shapes(later) >= 1 and later["shapesPlaced"] == 1 and shapes(later) + placed["shapesPlaced"] > 1,
      f"after it the limit runs and deals ({shapes(later)} on offer)")

# The later player's game: while a hint shows, timeLeft stays as it was (within a frame).
runs = [load(f"later-{t}") for t in range(5000, 24001, 200)]
showing = [(a, b) for a, b in zip(runs, runs[1:]) if a["hint"] >= 0 and b["hint"] >= 0 and a["hint"] == b["hint"]]
check(len(showing) >= 10, f"a hint shows for a while ({len(showing)} steps)")
for a, b in showing:
    check(abs(a["timeLeft"] - b["timeLeft"]) <= 40 and shapes(a) == shapes(b),
          f"the limit holds while the hint shows: {a['timeLeft']} then {b['timeLeft']} at {a['time']}")
quiet = [(a, b) for a, b in zip(runs, runs[1:]) if a["hint"] < 0 and b["hint"] < 0 and shapes(a) == shapes(b)
         and a["timeLeft"] > 300]
check(quiet and all(b["timeLeft"] < a["timeLeft"] - 100 for a, b in quiet), "and runs when no hint shows")
EOF
