#!/usr/bin/env bash
# Input to picture on the SDL desktop host under a virtual X server: the
# mouse moves over the title (whose background changes every frame) and over
# a game in progress, and the picture each move changed goes out to the X
# server at the end of the frame that read it. The frame log's latency lines
# give, per pointer input, the time from reading the event to the X call that
# sent its picture: the median must stay well inside one frame (23 ms) and the
# 99th percentile inside one frame. A picture held back for the next frame's
# event loop shows as a delay of a whole frame.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
for tool in xvfb-run xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed: the test package list has it"
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"
cat > "$work/drive.sh" << 'EOF'
set -u
"$ZENTILE" --program-dir "$WORK/prog" --scale 2 --nosound --max-frames 600 --frame-log "$WORK/frames.txt" &
game=$!
win="$(xdotool search --sync --onlyvisible --pid "$game" 2> /dev/null | head -1)"
sleep 1
# Over the title, then into an easy game and over its board.
for i in $(seq 0 39); do xdotool mousemove --window "$win" $((120 + (i % 10) * 20)) $((300 + (i % 5) * 30)); sleep 0.03; done
xdotool mousemove --window "$win" 240 370 click 1; sleep 0.6
xdotool mousemove --window "$win" 240 248 click 1; sleep 0.6
xdotool mousemove --window "$win" 240 124 click 1; sleep 3
for i in $(seq 0 39); do xdotool mousemove --window "$win" $((60 + (i % 10) * 36)) $((100 + (i % 5) * 80)); sleep 0.03; done
wait "$game"
EOF
status=0
WORK="$work" SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" \
    || status=$?
[ "$status" = 0 ] || fail "the SDL run exited with $status"
python3 - "$work/frames.txt" << 'EOF' || exit 1
import sys
read = sorted(int(l.split()[2]) / 1000 for l in open(sys.argv[1]) if l.startswith("latency "))
if len(read) < 20:
    sys.exit("FAIL: only %d pointer inputs reached the window" % len(read))
median, p99 = read[len(read) // 2], read[min(len(read) - 1, int(0.99 * len(read)))]
print("input to picture: %d inputs, median %.1f ms, 99th percentile %.1f ms" % (len(read), median, p99))
if median > 11.5 or p99 > 23:
    sys.exit("FAIL: the picture of an input goes out late (median %.1f ms, 99th percentile %.1f ms)" % (median, p99))
EOF
