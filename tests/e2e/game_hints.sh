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
$(easy_game_start)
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

# The hints speak of the device used last: the same pick-up hint for a player who came
# to the game by mouse, by keyboard, by pad and by touch.
declare -A reach=(
    [mouse]="800 click 120 185|1600 click 120 124|2400 click 120 62|17000 dump"
    [keyboard]="600 key Down|700 key Tab|800 key Return|1600 key Return|2400 key Return|17000 dump"
    [pad]="600 pad dpdown|1400 pad dpdown|2200 pad a|3000 pad a|3800 pad a|18400 dump"
    [touch]="800 tap 120 185|1600 tap 120 124|2400 tap 120 62|17000 dump"
)
for device in mouse keyboard pad touch; do
    program_folder "$work/$device"
    echo "${reach[$device]}" | tr '|' '\n' | sed "s|dump$|dump $work/$device.json|" > "$work/$device.txt"
    echo "20000 close" >> "$work/$device.txt"
    "$ZENTILE" --headless --nosound --program-dir "$work/$device" --script "$work/$device.txt" ||
        fail "the $device run failed"
done
python3 - "$work" << 'EOF'
import json, sys
want = {
    "mouse": "Pick up one of the shapes with the Left Mouse Button.",
    "keyboard": "Pick up one of the shapes with the keys 1 to 5.",
    "pad": "Pick up one of the shapes with A.",
    "touch": "Touch one of the shapes to pick it up.",
}
for device, text in want.items():
    d = json.load(open(f"{sys.argv[1]}/{device}.json"))
    if d["hint"] != 3 or d["hintText"] != text:
        sys.exit(f"FAIL: {device}: the pick-up hint reads {text!r}, not {d['hintText']!r} (tip {d['hint']})")
EOF
