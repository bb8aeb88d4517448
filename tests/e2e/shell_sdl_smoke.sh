#!/usr/bin/env bash
# The SDL desktop host under a virtual X server: the window opens, frames are
# presented, and --max-frames closes it through the normal path with status 0.
set -euo pipefail
: "${ZENTILE:?}" "${ZK_DATA_DIR:?}"
if ! command -v xvfb-run > /dev/null; then
    echo "xvfb-run not installed; skipping"
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prog"
# The X, D-Bus and GL libraries under SDL keep allocations to the end of the
# process; under AddressSanitizer those are not ours to report. Leaks of our
# own code are covered by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cp -r "$ZK_DATA_DIR" "$work/prog/data"
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$ZENTILE" --program-dir "$work/prog" --max-frames 40 --scale 2 --frame-log "$work/frames.txt" \
    || { echo "FAIL: the SDL run exited with $?" >&2; exit 1; }
[ "$(grep -c '^frame ' "$work/frames.txt")" = 40 ] || { echo "FAIL: not 40 frames presented" >&2; exit 1; }
grep -q '^exit-handler ' "$work/frames.txt" || { echo "FAIL: the exit handler did not run" >&2; exit 1; }
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$ZENTILE" --program-dir "$work/prog" --max-frames 20 --fullscreen --nosound \
    || { echo "FAIL: the full-screen SDL run exited with $?" >&2; exit 1; }
echo "sdl smoke: ok"
