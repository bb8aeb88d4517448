#!/usr/bin/env bash
# The desktop host's start-up when something is missing: no display ends the
# program with "cannot open display" and status 1; a --scale too large for
# the screen is lowered with one line; a sound card that cannot be opened
# gives one line (none of the sound libraries' own) and a silent game.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$ZENTILE" --program-dir "$work/prog" --max-frames 5 \
    2> "$work/nodisplay.txt" || status=$?
[ "$status" = 1 ] || fail "without a display the exit status is $status, not 1"
grep -q "cannot open display" "$work/nodisplay.txt" || fail "no 'cannot open display': $(cat "$work/nodisplay.txt")"
[ "$(wc -l < "$work/nodisplay.txt")" = 1 ] || fail "more than one line without a display: $(cat "$work/nodisplay.txt")"

command -v xvfb-run > /dev/null || fail "xvfb-run is not installed: the test package list has it"
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$ZENTILE" --program-dir "$work/prog" --max-frames 5 --scale 9 2> "$work/scale.txt" \
    || fail "the run at --scale 9 failed: $(cat "$work/scale.txt")"
grep -q -- "--scale 9 does not fit the 1024x768 screen; using --scale 2" "$work/scale.txt" \
    || fail "no line about the scale: $(cat "$work/scale.txt")"
[ "$(wc -l < "$work/scale.txt")" = 1 ] || fail "more than the scale's line: $(cat "$work/scale.txt")"

# ALSA asked for a card that does not exist: the library would print a page.
SDL_AUDIODRIVER=alsa AUDIODEV=zk_no_such_card timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$ZENTILE" --program-dir "$work/prog" --max-frames 5 --scale 2 2> "$work/sound.txt" \
    || fail "the run without a sound card failed: $(cat "$work/sound.txt")"
grep -q "no sound card could be opened.*playing without sound" "$work/sound.txt" \
    || fail "no line about the sound card: $(cat "$work/sound.txt")"
[ "$(wc -l < "$work/sound.txt")" = 1 ] || fail "more than one line without a sound card: $(cat "$work/sound.txt")"
echo "sdl start-up: ok"
