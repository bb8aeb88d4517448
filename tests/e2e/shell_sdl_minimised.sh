#!/usr/bin/env bash
# A minimised window runs no frames: the SDL build under a virtual X server, its window marked
# hidden the way a window manager minimises it (_NET_WM_STATE_HIDDEN) for two seconds while it
# has the keyboard focus, shows a gap of frames as long as that, and frames again once it is
# back. The X server, xdotool and xprop come from the test package list.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
for tool in xvfb-run xdotool xprop; do
    command -v "$tool" > /dev/null || fail "$tool is not installed: the test package list has it"
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"
# shellcheck disable=SC2016
SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    # Run directly (the outer timeout guards it): the close on SIGTERM writes the frame log.
    "$1" --program-dir "$2" --nosound --scale 1 --frame-log "$3/frames.txt" &
    game=$!
    id=""
    for _ in $(seq 200); do
        id=$(xdotool search --name "^ZeNtIlE$" 2> /dev/null | head -1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "no window named ZeNtIlE appeared" >&2; kill $game; exit 1; }
    # The frame log is written at the end, so the steps are timed: frames first, then two
    # seconds hidden, then frames again.
    xdotool windowfocus "$id" 2> /dev/null
    sleep 1.5
    xprop -id "$id" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
    sleep 2
    xprop -id "$id" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_ABOVE
    xdotool windowfocus "$id" 2> /dev/null
    sleep 1.5
    kill -TERM $game
    wait $game || true' _ "$ZENTILE" "$work/prog" "$work" || fail "the SDL run failed"

python3 - "$work/frames.txt" << 'PY' || fail "frames ran while the window was minimised"
import sys
times = [int(l.split()[2]) for l in open(sys.argv[1]) if l.startswith("frame ")]
gaps = [(a, b) for a, b in zip(times, times[1:]) if b - a >= 1500]
assert len(times) > 10, f"only {len(times)} frames in five seconds"
assert gaps, "no gap in the frames while the window was minimised: %s" % times
after = [t for t in times if t >= gaps[0][1]]
assert len(after) >= 3, f"only {len(after)} frames after the window came back"
print(f"{len(times)} frames; none from {gaps[0][0]} to {gaps[0][1]} ms while minimised; {len(after)} after")
PY
echo "a minimised window runs no frames: ok"
