#!/usr/bin/env bash
# A window without the keyboard focus runs no frames: in a game the frame that
# notices the loss pauses it, and then nothing runs until the focus is back,
# when the frames come again on the 23 ms grid and the game is still paused.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/prog"

cat > "$work/focus.txt" << EOF2
$(easy_game_start)
5000 dump $work/playing.json
6000 focus out
16000 focus in
16500 dump $work/back.json
17000 close
EOF2
"$ZENTILE" --headless --nosound --program-dir "$work/prog" --script "$work/focus.txt" --frame-log "$work/frames.txt" \
    2> "$work/err.txt" || fail "the run failed: $(cat "$work/err.txt")"

python3 - "$work" << 'PY'
import json, sys
work = sys.argv[1]
times = [int(l.split()[2]) for l in open(work + "/frames.txt") if l.startswith("frame ")]
away = [t for t in times if 6000 < t < 16000]
# Only the first frame after the loss, the one that pauses the game.
assert len(away) == 1 and away[0] - 6000 < 23, f"frames ran while unfocused: {away[:5]} ... ({len(away)})"
after = [t for t in times if t >= 16000]
assert after and after[0] == 16000, after[:3]
# The game stays paused: its frames keep to the 23 ms grid, drawn when the covers' shimmer steps.
assert len(after) >= 10 and all((b - a) % 23 == 0 for a, b in zip(after, after[1:])), "frames after the return are off the 23 ms grid"
playing = json.load(open(work + "/playing.json"))
back = json.load(open(work + "/back.json"))
assert playing["screenName"] == "In Game", playing["screenName"]
assert back["screenName"] == "Paused Mode", f"the game was not paused by the focus loss (screen {back['screenName']})"
PY
echo "focus: ok"
