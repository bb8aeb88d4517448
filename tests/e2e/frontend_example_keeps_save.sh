#!/usr/bin/env bash
# The example game never touches the player's saved game: after a game is saved, watching
# the example from the first start's offer on the title, and from the level choice (ended by
# a tap, and by "Quit" in its menu), leaves zentback.dat holding the game, and "Continue
# Last Game" is still offered.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/game"
saved="$work/game/data/zentback.dat"

run() {
    "$ZENTILE" --headless --nosound --program-dir "$work/game" --script "$1" 2> "$work/err.txt" ||
        fail "$1 failed: $(cat "$work/err.txt")"
}
holds_game() { [ "$(head -c 1 "$saved" 2> /dev/null | od -An -tu1 | tr -d ' ')" = "1" ]; }

# A new Easy game, saved from the menu at once.
cat > "$work/save.txt" << EOF
$(easy_game_start)
5100 key Escape
5600 tap 120 144
9000 close
EOF
run "$work/save.txt"
holds_game || fail "Save wrote a game"

# The second start still offers the example on the title: watch it, end it with a tap.
cat > "$work/title.txt" << EOF
800 tap 120 150
7000 tap 120 150
10000 dump $work/title.json
10100 close
EOF
run "$work/title.txt"
holds_game || fail "watching the example from the title erased the saved game"

# The third start still offers it too: skip it; the level choice's "Watch Example Game" (below "Continue Last Game"), ended by a tap,
# then again, ended by "Quit" in the example's menu.
cat > "$work/choose.txt" << EOF
800 tap 120 185
1600 tap 120 124
2400 tap 120 170
9000 tap 120 150
12000 dump $work/choose.json
12500 tap 120 170
19000 key Escape
19500 tap 120 216
22000 dump $work/quit.json
22100 close
EOF
run "$work/choose.txt"
holds_game || fail "watching the example from the level choice erased the saved game"

python3 - "$work" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, dump_loader
load = dump_loader(sys.argv[1])
CHOOSE_LEVEL, TITLE = "Choose Level", "Title"
title = load("title")
check(title["screenName"] == TITLE and title["playerControlled"], "the tap ended the example, back on the title")
for name in ("choose", "quit"):
    s = load(name)
    check(s["screenName"] == CHOOSE_LEVEL, f"{name}: back on the level choice (screen {s['screenName']})")
    check("Continue Last Game" in s["buttons"], f"{name}: Continue Last Game is still offered ({s['buttons']})")
EOF
