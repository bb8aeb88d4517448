#!/usr/bin/env bash
# The SDL desktop host under a virtual X server: the window opens, frames are
# presented, and --max-frames closes it through the normal path with status 0;
# the window is 480 by 640 at --scale 2 and shows the back buffer as whole 2 by
# 2 squares in 5-6-5 colours widened with their high bits copied into the low
# ones. The X server, the window query and the window dump come from the test
# package list; a missing one fails the test, as a test that cannot look has
# not seen the game work.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"
for tool in xvfb-run xwininfo xwd python3; do
    command -v "$tool" > /dev/null || fail "$tool is not installed: the test package list has it"
done
# The X, D-Bus and GL libraries under SDL keep allocations to the end of the
# process; under AddressSanitizer those are not ours to report. Leaks of our
# own code are covered by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"
# The game runs under its own time limit inside the X server's: a game that hangs is killed
# (status 124, or 137 when it ignores the request to stop) and cannot outlive the test.
status=0
SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" timeout -k 5 60 \
    "$ZENTILE" --program-dir "$work/prog" --max-frames 40 --scale 2 --frame-log "$work/frames.txt" || status=$?
[ "$status" = 0 ] || fail "the SDL run exited with $status"
[ "$(grep -c '^frame ' "$work/frames.txt")" = 40 ] || fail "not 40 frames presented"
grep -q '^exit-handler ' "$work/frames.txt" || fail "the exit handler did not run"
SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" timeout -k 5 60 \
    "$ZENTILE" --program-dir "$work/prog" --max-frames 20 --fullscreen --nosound || status=$?
[ "$status" = 0 ] || fail "the full-screen SDL run exited with $status"

# A dump of the whole X screen while the game runs at --scale 2, and where its window lies.
# shellcheck disable=SC2016
SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    timeout -k 5 60 "$1" --program-dir "$2" --max-frames 2000 --scale 2 --nosound &
    game=$!
    shown=""
    for _ in $(seq 200); do
        xwininfo -name ZeNtIlE > "$3/window.txt" 2> /dev/null && { shown=1; break; }
        sleep 0.1
    done
    [ -n "$shown" ] || { echo "no window named ZeNtIlE appeared" >&2; kill $game; exit 1; }
    sleep 1.5
    xwd -root -silent -out "$3/screen.xwd" || { kill $game; exit 1; }
    kill $game
    wait $game || true' _ "$ZENTILE" "$work/prog" "$work" || fail "the screen dump run failed"

python3 - "$work" << 'PY'
import os, re, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, read_xwd
work = sys.argv[1]
info = open(work + "/window.txt").read()

def field(name):
    m = re.search(r"^\s*" + name + r":\s*(-?\d+)", info, re.M)
    check(m is not None, "xwininfo gave no " + name)
    return int(m.group(1))

left, top = field("Absolute upper-left X"), field("Absolute upper-left Y")
width, height = field("Width"), field("Height")
check((width, height) == (480, 640), f"the window is {width}x{height}, not 480x640")
screen_width, screen_height, screen = read_xwd(work + "/screen.xwd")
check(0 <= left and left + width <= screen_width and 0 <= top and top + height <= screen_height,
      f"the window at {left},{top} is not on the {screen_width}x{screen_height} screen")
window = [row[left:left + width] for row in screen[top:top + height]]

def wide(v, bits):
    v >>= 8 - bits
    return (v << (8 - bits)) | (v >> (2 * bits - 8))

colours = {p for row in window for p in row}
check(len(colours) >= 50, f"only {len(colours)} colours: no picture")
bad = sum(1 for row in window for (r, g, b) in row if (r, g, b) != (wide(r, 5), wide(g, 6), wide(b, 5)))
check(bad == 0, f"{bad} pixels are not widened 5-6-5 colours")
broken = sum(1 for y in range(height) for x in range(width) if window[y][x] != window[y - y % 2][x - x % 2])
check(broken == 0, f"{broken} pixels break the 2 by 2 squares")
PY
echo "sdl smoke: ok"
