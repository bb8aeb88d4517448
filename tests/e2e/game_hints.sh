#!/usr/bin/env bash
# Hints on the headless host: a new Easy game in which the player takes no
# shape shows the pick-up hint in a panel after about eleven seconds of
# play; closing the program saves its count as "InfoTip4", and the next
# start loads it, so the count goes on from there.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"
program_folder "$work/game"
config="$work/game/data/config.xml"

# The title's "Skip Example" (first starts), "Play Game", "New Easy Game";
# the stylus then rests over the top of the board, so the hint shows over
# the bottom.
cat > "$work/hint.txt" << EOF
800 tap 120 185
1600 tap 120 124
2400 tap 120 62
6000 shot $work/before.png
17000 dump $work/hint.json
17000 shot $work/hint.png
17100 close
EOF

run() {
    "$ZENTILE" --headless --nosound --program-dir "$work/game" --script "$work/hint.txt" 2> "$work/err.txt" ||
        fail "the run failed: $(cat "$work/err.txt")"
}

# The sum of red, green and blue of one pixel of a shot.
brightness() { python3 "$ZK_SOURCE_DIR/tests/frontend/e2e_checks.py" brightness "$@"; }

tip_count() { sed -n "s:.*<$1>\\(-\\?[0-9]*\\)</$1>.*:\\1:p" "$config"; }

run
python3 - "$work/hint.json" << 'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
if d["screenName"] != "In Game" or d["ended"]:
    sys.exit("FAIL: the game is still running on the In Game screen")
if d["hint"] != 3:
    sys.exit(f"FAIL: the pick-up hint (tip 3) is on show, not {d['hint']}")
if d["tipsShown"][3] != 1:
    sys.exit(f"FAIL: the hint counts as shown once, not {d['tipsShown'][3]}")
EOF
[ "$(brightness "$work/hint.png" 120 202)" -lt "$(brightness "$work/before.png" 120 202)" ] ||
    fail "the hint's panel darkens the bottom of the board"
[ "$(tip_count InfoTip4)" = "1" ] || fail "InfoTip4 is saved as 1, not '$(tip_count InfoTip4)'"
[ "$(tip_count InfoTip1)" = "0" ] || fail "tip 0 was not shown"
grep -q "<ShowHints>Auto Hints</ShowHints>" "$config" || fail "the first game turned Reset Hints into Auto Hints"

# The next start loads the count, and the hint of its new game adds to it
# (the game kept on close is removed, so that the level choice offers no
# "Continue Last Game").
rm -f "$work/game/data/zentback.dat"
run
[ "$(tip_count InfoTip4)" = "2" ] || fail "the loaded count goes on to 2, not '$(tip_count InfoTip4)'"
echo "game hints: ok"
