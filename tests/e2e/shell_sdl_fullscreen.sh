#!/usr/bin/env bash
# Full screen on the SDL desktop host, on an X server with no window manager
# and under a small one: the window covers the whole 1024x768 screen (not only
# SDL's idea of it), and F11 leaves full screen (on the bare server, back to
# the 480x640 window of --scale 2).
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
for tool in xvfb-run xwininfo xdotool matchbox-window-manager; do
    command -v "$tool" > /dev/null || fail "$tool is not installed: the test package list has it"
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"

# Runs the game at full screen under the given window manager ("none": a bare
# server) and writes the window's size and place, then the same after F11.
run() {
    # shellcheck disable=SC2016
    SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        if [ "$1" != none ]; then "$1" > /dev/null 2>&1 & sleep 1; fi
        "$2" --program-dir "$3" --scale 2 --fullscreen --nosound &
        game=$!
        where() { xwininfo -name ZeNtIlE 2> /dev/null | awk "
            /Absolute upper-left X/ {x = \$4} /Absolute upper-left Y/ {y = \$4}
            /^ *Width:/ {w = \$2} /^ *Height:/ {h = \$2} END {print w \"x\" h \"+\" x \"+\" y}"; }
        for _ in $(seq 100); do xwininfo -name ZeNtIlE > /dev/null 2>&1 && break; sleep 0.1; done
        sleep 1.5
        where > "$4/full.txt"
        xdotool key --window "$(xdotool search --name ZeNtIlE | head -1)" F11
        sleep 1.5
        where > "$4/windowed.txt"
        kill $game; wait $game || true' _ "$1" "$ZENTILE" "$work/prog" "$work" \
        || fail "the full-screen run under $1 failed"
}

wms=(none matchbox-window-manager)
for wm in "${wms[@]}"; do
    run "$wm"
    [ "$(cat "$work/full.txt")" = "1024x768+0+0" ] || fail "under $wm the full-screen window is $(cat "$work/full.txt")"
    # A bare server keeps the window as the game sizes it; matchbox gives
    # every window the screen less its own margins, so there the window only
    # has to be out of full screen.
    windowed="$(cat "$work/windowed.txt")"
    if [ "$wm" = none ]; then
        case "$windowed" in 480x640+*) ;; *) fail "on a bare server F11 left a window of $windowed" ;; esac
    else
        [ "$windowed" != "1024x768+0+0" ] || fail "under $wm F11 did not leave full screen"
    fi
done
echo "full screen: ok (${wms[*]})"
