#!/usr/bin/env bash
# The SDL desktop host under a virtual X server: the window opens, frames are
# presented, and --max-frames closes it through the normal path with status 0;
# the window shows the back buffer as whole 2 by 2 squares in 5-6-5 colours
# widened with their high bits copied into the low ones.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh"
if ! command -v xvfb-run > /dev/null; then
    echo "xvfb-run not installed; skipping"
    exit 0
fi
# The X, D-Bus and GL libraries under SDL keep allocations to the end of the
# process; under AddressSanitizer those are not ours to report. Leaks of our
# own code are covered by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$ZENTILE" --program-dir "$work/prog" --max-frames 40 --scale 2 --frame-log "$work/frames.txt" \
    || { echo "FAIL: the SDL run exited with $?" >&2; exit 1; }
[ "$(grep -c '^frame ' "$work/frames.txt")" = 40 ] || { echo "FAIL: not 40 frames presented" >&2; exit 1; }
grep -q '^exit-handler ' "$work/frames.txt" || { echo "FAIL: the exit handler did not run" >&2; exit 1; }
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$ZENTILE" --program-dir "$work/prog" --max-frames 20 --fullscreen --nosound \
    || { echo "FAIL: the full-screen SDL run exited with $?" >&2; exit 1; }

# A screenshot of the X display while the game runs at --scale 2.
# shellcheck disable=SC2016
if command -v import > /dev/null && command -v convert > /dev/null; then
    SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$1" --program-dir "$2" --max-frames 2000 --scale 2 --nosound &
        game=$!
        for _ in $(seq 200); do
            if command -v xwininfo > /dev/null; then
                xwininfo -name ZeNtIlE > "$3/window.txt" 2> /dev/null && break
            fi
            sleep 0.1
        done
        sleep 1.5
        import -window root "$3/screen.png"
        kill $game
        wait $game || true' _ "$ZENTILE" "$work/prog" "$work" \
        || { echo "FAIL: the screenshot run failed" >&2; exit 1; }
    # Without a window manager the window sits where SDL centres it.
    x=272 y=64
    if [ -s "$work/window.txt" ]; then
        x="$(awk '/Absolute upper-left X/ {print $4}' "$work/window.txt")"
        y="$(awk '/Absolute upper-left Y/ {print $4}' "$work/window.txt")"
        size="$(awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w "x" h}' "$work/window.txt")"
        [ "$size" = 480x640 ] || { echo "FAIL: the window is $size, not 480x640" >&2; exit 1; }
    fi
    convert "$work/screen.png" -crop "480x640+$x+$y" +repage -depth 8 "rgb:$work/window.rgb"
    od -An -v -tu1 -w3 "$work/window.rgb" | awk '
        function wide(v, bits) { v = int(v / 2 ^ (8 - bits)); return v * 2 ^ (8 - bits) + int(v / 2 ^ (2 * bits - 8)) }
        {
            i = NR - 1; x = i % 480; y = int(i / 480); c = $1 " " $2 " " $3
            pixel[x, y] = c
            if (!(c in seen)) { seen[c] = 1; colours++ }
            if ($1 != wide($1, 5) || $2 != wide($2, 6) || $3 != wide($3, 5)) badColour++
            if ((x % 2 || y % 2) && pixel[x - x % 2, y - y % 2] != c) badSquare++
        }
        END {
            if (NR != 480 * 640) { print "FAIL: the window has " NR " pixels" > "/dev/stderr"; exit 1 }
            if (colours < 50) { print "FAIL: only " colours " colours: no picture" > "/dev/stderr"; exit 1 }
            if (badColour) { print "FAIL: " badColour " pixels are not widened 5-6-5 colours" > "/dev/stderr"; exit 1 }
            if (badSquare) { print "FAIL: " badSquare " pixels break the 2 by 2 squares" > "/dev/stderr"; exit 1 }
        }' || exit 1
else
    echo "ImageMagick not installed; the picture is not checked"
fi
echo "sdl smoke: ok"
