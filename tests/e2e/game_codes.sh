#!/usr/bin/env bash
# Game codes on the headless host: the game-over screen shows the game's code and Ctrl+C copies
# it; "Play a Code" on the level choice takes it pasted with Ctrl+V and starts the same game (the
# same seed, mode and first shape); a bad code typed on the keypad says so on the level choice,
# starts nothing and touches no player's file.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/game"

# Skip the example, "Play Game", "New Hard Game", quit from the menu at once; at the game-over
# screen Ctrl+C; "End", "Play Game", "Play a Code", Ctrl+V and Return; then the dump of the
# new game. Then back: "Play a Code" again, "E00" tapped on the keypad, and OK.
cat > "$work/play.txt" << SCRIPT
800 tap 120 185
1600 tap 120 124
2400 tap 120 104
4900 dump $work/first.json
5000 key Escape
5500 tap 120 216
8500 dump $work/over.json
8600 keydown Control
8700 keydown C
8800 keyup C
8900 keyup Control
9000 dump $work/copied.json
9500 tap 170 290
10500 tap 120 124
11500 tap 176 270
12500 keydown Control
12600 keydown V
12700 keyup V
12800 keyup Control
13000 dump $work/pasted.json
13100 key Return
16500 dump $work/second.json
17000 key Escape
17500 tap 120 216
20500 tap 170 290
21500 tap 120 124
22500 tap 176 270
23500 tap 102 160
23700 tap 30 112
23900 tap 30 112
24100 tap 174 232
25500 dump $work/refused.json
26000 close
SCRIPT
"$ZENTILE" --headless --nosound --program-dir "$work/game" --script "$work/play.txt" 2> "$work/err.txt" ||
    fail "the run failed: $(cat "$work/err.txt")"

python3 - "$work" << 'PY'
import json, os, re, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check
work = sys.argv[1]
d = lambda name: json.load(open(f"{work}/{name}.json"))
first, over, copied, pasted, second, refused = (d(n) for n in ("first", "over", "copied", "pasted", "second", "refused"))
check(first["screenName"] == "In Game" and first["difficulty"] == 3 and not first["relaxing"], "a Hard game began")
check(over["screenName"] == "GameOver", "the game reached the game-over screen")
code = copied["codeOnShow"]
check(re.fullmatch(r"H-[0-9A-HJKMNP-TV-Z]{4}-[0-9A-HJKMNP-TV-Z]{4}", code) is not None, f"a Hard game's code on show: {code!r}")
check(pasted["screenName"] == "Play a Code" and pasted["typedCode"] == code, f"Ctrl+V pasted it: {pasted['typedCode']!r}")
check(second["screenName"] == "In Game", "the code started a game")
check(second["seed"] == first["seed"] and second["difficulty"] == 3, "the same seed and mode")
shape = lambda s: {k: s[k] for k in ("present", "pattern", "colour", "cells")}
check(shape(second["dispensers"][2]) == shape(first["dispensers"][2]), "the same first shape")
check(refused["screenName"] == "Choose Level", "a bad code goes back to the level choice")
check(refused["typedCode"] == "E00", f"what was typed: {refused['typedCode']!r}")
PY
[ ! -e "$work/game/data/zentback.dat" ] || fail "a code touched the saved game"
echo "game codes: ok"
