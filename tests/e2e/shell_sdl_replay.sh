#!/usr/bin/env bash
# A replay watched in the SDL window ends as it does on the headless host: a game saved
# from the menu and continued in a second run (its replay holds the continue) is watched
# with --replay on the SDL desktop host under a virtual X server and skipped to its end;
# the window then shows the very picture the headless host shows at that end ("Replay
# Over" with the final score), and --verify-replay gives that score.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"
for tool in xvfb-run xdotool xwd python3; do
    command -v "$tool" > /dev/null || fail "$tool is not installed: the test package list has it"
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
saved_and_continued "$work/prog"
cp "$work/prog/data/last.rpl" "$work/game.rpl"
score="$("$ZENTILE" --verify-replay "$work/game.rpl")" || fail "the replay did not verify"

# On the headless host: "Skip" (the fourth control above the board), then the end's picture.
printf '1000 tap 170 12\n2500 shot %s\n2500 dump %s\n2600 close\n' "$work/headless.png" "$work/headless.json" > "$work/watch.txt"
"$ZENTILE" --headless --nosound --program-dir "$work/prog" --replay "$work/game.rpl" --script "$work/watch.txt" \
    2> "$work/err.txt" || fail "the headless watch failed: $(cat "$work/err.txt")"

# In the SDL window at scale 1: the same tap, then a dump of the window.
cat > "$work/drive.sh" << 'DRIVE'
set -u
"$ZENTILE" --program-dir "$WORK/prog" --scale 1 --nosound --replay "$WORK/game.rpl" &
game=$!
win="$(xdotool search --sync --onlyvisible --pid "$game" 2> /dev/null | head -1)"
sleep 1
xdotool mousemove --window "$win" 170 12 click 1
sleep 1.5
xwd -id "$win" -silent -out "$WORK/window.xwd"
kill -TERM "$game"
wait "$game"
DRIVE
status=0
WORK="$work" SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" ||
    status=$?
[ "$status" = 0 ] || fail "the SDL run exited with $status"

python3 - "$work" "$score" << 'PY'
import json, os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, read_png_rgb, read_xwd
work, score = sys.argv[1], int(sys.argv[2])
dump = json.load(open(work + "/headless.json"))
check(dump["screenName"] == "Watch" and dump["score"] == score, "the headless watch ends with the verified score")
width, height, shot = read_png_rgb(work + "/headless.png")
ww, wh, window = read_xwd(work + "/window.xwd")
check((ww, wh) == (width, height), f"the window is {ww}x{wh}, the picture {width}x{height}")
differ = sum(1 for y in range(height) for x in range(width) if shot[y][x] != window[y][x])
check(differ == 0, f"{differ} pixels of the SDL window differ from the headless host's end of the replay")
PY
echo "sdl replay: ok ($score points, the same end on both hosts)"
