#!/usr/bin/env bash
# Input to picture on the SDL desktop host under a virtual X server: the
# mouse moves over the title (whose background changes every frame) and over
# a game in progress, and the picture each move changed goes out to the X
# server at the end of the frame that read it, at most one frame after the
# input was read. The frame log's latency lines say, per pointer input,
# whether its picture went out with that frame or later (a picture held back
# for the next frame's event loop is a whole frame late); the times are
# printed here and measured in bench/desktop_cost.sh.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
for tool in xvfb-run xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed: the test package list has it"
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"
cat > "$work/drive.sh" << 'EOF'
set -u
"$ZENTILE" --program-dir "$WORK/prog" --scale 2 --nosound --frame-log "$WORK/frames.txt" &
game=$!
win="$(xdotool search --sync --onlyvisible --pid "$game" 2> /dev/null | head -1)"
sleep 1
# Over the title, then into an easy game and over its board.
for i in $(seq 0 39); do xdotool mousemove --window "$win" $((120 + (i % 10) * 20)) $((300 + (i % 5) * 30)); sleep 0.03; done
xdotool mousemove --window "$win" 240 370 click 1; sleep 0.6
xdotool mousemove --window "$win" 240 248 click 1; sleep 0.6
xdotool mousemove --window "$win" 240 124 click 1; sleep 3
for i in $(seq 0 39); do xdotool mousemove --window "$win" $((60 + (i % 10) * 36)) $((100 + (i % 5) * 80)); sleep 0.03; done
# A quit signal closes the window the normal way, so the frame log is written.
kill -TERM "$game"
wait "$game"
EOF
status=0
WORK="$work" SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" \
    || status=$?
[ "$status" = 0 ] || fail "the SDL run exited with $status"
python3 - "$work/frames.txt" << 'PY' || exit 1
import sys
lines = [l.split() for l in open(sys.argv[1]) if l.startswith("latency ")]
if len(lines) < 20:
    sys.exit("FAIL: only %d pointer inputs reached the window" % len(lines))
read = sorted(int(f[2]) / 1000 for f in lines)
print("input to picture: %d inputs, median %.1f ms, 99th percentile %.1f ms from reading the event"
      % (len(read), read[len(read) // 2], read[min(len(read) - 1, int(0.99 * len(read)))]))
late = [f[1] for f in lines if len(f) < 5 or f[4] != "1"]
if late:
    sys.exit("FAIL: %d of %d pictures went out after the frame that took their input (at %s ms)"
             % (len(late), len(lines), ", ".join(late[:8])))
PY
