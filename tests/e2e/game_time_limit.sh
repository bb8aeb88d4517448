#!/usr/bin/env bash
# The time limit in sight, on the headless host: the bar on the dispensers
# the next deal may fill grows in step with the time limit (checked against
# the game's own timeLimit and timeLeft at the same instants); once every
# dispenser is full an Easy game warns in red before the blocker drops; a
# Relaxing game shows the bar and never warns.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

# A player past the first starts (a newcomer's limit waits for the first placement):
# Play Game, then New Easy Game (y 62) or New Relaxing Game (y 125).
script() {
    echo "800 move 120 185"
    echo "1600 tap 120 124"
    echo "2400 tap 120 $2"
    for t in $3; do
        echo "$t shot $1/at$t.png"
        echo "$t dump $1/at$t.json"
    done
    echo "$4 close"
}

program_folder "$work/easy"
write_config "$work/easy" Plays=9
script "$work/easy" 62 "5000 5800 6600 7400 8200 9000 60000" 60100 > "$work/easy.txt"
run_game "$work/easy" "$work/easy.txt" --nosound
program_folder "$work/relax"
write_config "$work/relax" Plays=9
script "$work/relax" 125 "5000 6000 7000 60000" 60100 > "$work/relax.txt"
run_game "$work/relax" "$work/relax.txt" --nosound

python3 - "$work" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, dump_loader, read_png_rgb

work = sys.argv[1]
BAR_Y, BAR_W = 308, 29

def bar_fill(shot, k):
    """Lit pixels of dispenser k's bar, counted from its left end."""
    row = read_png_rgb(shot)[2][BAR_Y]
    left = 21 + 41 * k + 3
    n = 0
    while n < BAR_W and row[left + n][1] > 150:
        n += 1
    return n

def red_edges(shot):
    """Dispensers whose left edge is tinted red."""
    rows = read_png_rgb(shot)[2]
    return sum(1 for k in range(5) if (lambda p: p[0] > 80 and p[0] > 2 * p[1] and p[0] > 2 * p[2])(rows[293][21 + 41 * k]))

def run(folder, times):
    load = dump_loader(folder)
    out = []
    for t in times:
        d = load(f"at{t}")
        empty = [k for k in range(5) if not d["dispensers"][k]["present"]]
        out.append((t, d, empty))
    return out

fills = []
for t, d, empty in run(f"{work}/easy", [5000, 5800, 6600, 7400, 8200, 9000]):
    check(d["screenName"] == "In Game" and empty, f"at {t} ms an Easy game runs with a free dispenser")
    want = BAR_W * (d["timeLimit"] - max(d["timeLeft"], 0)) // d["timeLimit"]
    for k in empty:
        got = bar_fill(f"{work}/easy/at{t}.png", k)
        check(abs(got - want) <= 1, f"at {t} ms dispenser {k}'s bar shows {got} of {BAR_W}, the time limit {want}")
    fills.append(bar_fill(f"{work}/easy/at{t}.png", empty[0]))
check(len(set(fills)) >= 4, f"the bar moves as time runs: {fills}")

full = dump_loader(f"{work}/easy")("at60000")
check(all(s["present"] for s in full["dispensers"]), "after a minute untouched every dispenser is full")
check(red_edges(f"{work}/easy/at60000.png") == 5, "and every dispenser warns in red")
check(red_edges(f"{work}/easy/at5000.png") == 0, "no warning while a dispenser is free")

for t, d, empty in run(f"{work}/relax", [5000, 6000, 7000, 60000]):
    check(d["relaxing"], "a Relaxing game")
    check(red_edges(f"{work}/relax/at{t}.png") == 0, f"Relaxing never warns (at {t} ms)")
    if empty and t < 60000:
        want = BAR_W * (d["timeLimit"] - max(d["timeLeft"], 0)) // d["timeLimit"]
        got = bar_fill(f"{work}/relax/at{t}.png", empty[0])
        check(abs(got - want) <= 1, f"Relaxing shows the bar too: {got} vs {want} at {t} ms")
EOF
echo "game time limit: ok"
