#!/usr/bin/env bash
# A game standing still sleeps until its picture changes, on the headless
# host. The same script runs twice, once as the game runs it and once with
# --every-frame: an Easy game left alone (the time-limit bar fills, shapes are
# dealt and fade in, a hint comes and goes, or in a newcomer's first game
# the time limit waits for the first placement), a shape taken and set down, then
# left alone again until the dispensers are full and the warning beats, then
# paused (the covers' shimmer steps every third frame), then the in-game menu
# over the paused board. The game's intro before it all shows nothing new
# between the steps of its count-down. Every
# shot and every dump must be the same in both runs, while the sleeping run's
# frame log shows the gaps: in the still stretches it draws far fewer frames,
# and none of them shows the picture of the frame before.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1

script() {
    echo "800 tap 120 185"
    echo "1600 tap 120 124"
    echo "2400 tap 120 62"
    # The first dispenser's shape taken with the mouse, then set down on the board.
    echo "15000 click 120 293"
    echo "16000 click 120 160"
    # Paused: the shimmer steps every third frame, a cover changes now and then.
    echo "44200 key P"
    # The in-game menu over the paused board.
    echo "46500 key P"
    echo "47000 key Escape"
    for t in $(seq 2500 250 50000); do echo "$t shot $1/s$t.png"; done
    for t in 9000 15100 16400 25000 44000 50000; do echo "$t dump $1/d$t.json"; done
    echo "50100 close"
}
for run in still every; do
    program_folder "$work/$run/prog"
    script "$work/$run" > "$work/$run.txt"
done
"$ZENTILE" --headless --nosound --program-dir "$work/still/prog" --script "$work/still.txt" \
    --frame-log "$work/still/frames.txt" || fail "the sleeping run failed"
"$ZENTILE" --headless --nosound --program-dir "$work/every/prog" --script "$work/every.txt" --every-frame \
    --frame-log "$work/every/frames.txt" || fail "the run drawing every frame failed"

python3 - "$work" << 'EOF'
import glob, os, sys
work = sys.argv[1]
names = sorted(os.path.basename(p) for p in glob.glob(work + "/every/[sd]*.*"))
if len(names) < 150:
    sys.exit("FAIL: only %d shots and dumps were written" % len(names))
differ = [n for n in names if open(f"{work}/still/{n}", "rb").read() != open(f"{work}/every/{n}", "rb").read()]
if differ:
    sys.exit("FAIL: the sleeping run shows a different game at %s" % ", ".join(differ[:8]))
import json
if json.load(open(f"{work}/every/d16400.json"))["shapesPlaced"] != 1:
    sys.exit("FAIL: the script did not set the shape down")

def frames(run):
    out = []
    for line in open(f"{work}/{run}/frames.txt"):
        f = line.split()
        if f[0] == "frame":
            out.append((int(f[2]), len(f) > 3 and f[3] == "same"))
    return out

still, every = frames("still"), frames("every")
for a, b, most in ((3000, 4400, 0.5), (7000, 14900, 0.5), (18000, 43900, 0.5), (45000, 46400, 0.5),
                   (47500, 49900, 0.5)):
    s = [f for f in still if a <= f[0] < b]
    e = [f for f in every if a <= f[0] < b]
    # A still game wakes after 5 s at the latest even when nothing is due.
    same = [t for (p, _), (t, unchanged) in zip(still, still[1:]) if unchanged and t - p < 5000 and a <= t < b]
    gaps = [y[0] - x[0] for x, y in zip(s, s[1:])]
    print("%d-%d ms: %d frames drawn of %d, longest gap %d ms" % (a, b, len(s), len(e), max(gaps)))
    if same:
        sys.exit("FAIL: frames at %s showed the same picture as the one before" % same[:8])
    if len(s) > most * len(e) or max(gaps) < 60:
        sys.exit("FAIL: a still game drew %d frames of %d between %d and %d ms" % (len(s), len(e), a, b))
EOF
