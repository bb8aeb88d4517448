#!/usr/bin/env bash
# The SDL host's game pads under a virtual X server: a virtual controller attached
# through SDL (ZENTILE_TEST_PAD) takes SDL's own mapping path. The d-pad and A walk the
# title to the options, A turns the sound off, B goes back and saves; then an Easy game:
# A takes the middle shape, the d-pad walks it, A sets it, Start opens the menu, the
# d-pad and A save the game. A second run continues that saved game on the headless
# host and finds the one shape set. On the way a controller with no buttons or axes is
# plugged in and a malformed mapping is given in SDL_GAMECONTROLLERCONFIG: neither
# stops anything. Unplugging the pad during the game pauses it (the game goes on with
# the keyboard's P, which the run does not need: it ends in the pause).
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
command -v xvfb-run > /dev/null || fail "xvfb-run is not installed: the test package list has it"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"
printf '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>7</Plays>\n</KorvexXML>\n' \
    > "$work/prog/data/config.xml"

# press TIME BUTTON: the button down, and up 60 ms later.
press() { echo "$1 button $2 1"; echo "$(($1 + 60)) button $2 0"; }
{
    echo "500 emptypad"
    press 1500 dpdown; press 1800 dpdown; press 2100 dpdown; press 2400 a
    press 3400 a; press 3800 b
    press 5000 a; press 6000 a
    press 10000 a; press 10400 a; press 10900 dpdown; press 11200 dpdown; press 11500 a
    press 12500 start; press 13500 dpdown; press 13800 a
    echo "18000 close"
} > "$work/pad.txt"

ZENTILE_TEST_PAD="$work/pad.txt" SDL_GAMECONTROLLERCONFIG='not,a,mapping;;0300,x:b99,,,:' \
    SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
    "$ZENTILE" --program-dir "$work/prog" --scale 1 --nosound 2> "$work/err.txt" \
    || fail "the SDL run exited with $?: $(cat "$work/err.txt")"
grep -q '<SoundVolume>Off</SoundVolume>' "$work/prog/data/config.xml" || fail "the pad did not turn the sound off"
[ -s "$work/prog/data/zentback.dat" ] || fail "the pad did not save the game"

# Continue the saved game (Down shows "Play Game", Return, Return on "Continue Last Game").
cat > "$work/continue.txt" << EOF
800 key Down
900 key Return
1800 key Return
2800 dump $work/continued.json
2900 close
EOF
"$ZENTILE" --headless --nosound --program-dir "$work/prog" --script "$work/continue.txt" ||
    fail "the continue run failed"
python3 - "$work/continued.json" << 'EOF'
import json, sys
d = json.load(open(sys.argv[1]))
if d["screenName"] != "In Game" or d["shapesPlaced"] != 1:
    sys.exit(f"FAIL: the saved game is not the one with one shape set: {d['screenName']} {d['shapesPlaced']}")
if sum(c != "0" for row in d["board"] for c in row) == 0:
    sys.exit("FAIL: the saved board is empty")
EOF

# Unplugged in the middle of a game, the game pauses: closed two seconds later, its saved
# game has played fewer steps than the same game left plugged in.
# unplug_run NAME UNPLUG: an Easy game started by the pad, the pad unplugged (or not) at
# 8 s, the window closed at 10 s; prints the saved game's play steps.
unplug_run() {
    program_folder "$work/$1"
    cp "$work/prog/data/config.xml" "$work/$1/data/config.xml"
    {
        press 1500 dpdown; press 1800 a; press 2600 a
        press 7000 a; press 7400 a
        [ "$2" = yes ] && echo "8000 unplug"
        echo "10000 close"
    } > "$work/$1.txt"
    ZENTILE_TEST_PAD="$work/$1.txt" SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" \
        "$ZENTILE" --program-dir "$work/$1" --scale 1 --nosound 2> "$work/$1-err.txt" \
        || fail "the $1 run exited with $?: $(cat "$work/$1-err.txt")"
    sed "s|$work/continued.json|$work/$1.json|" "$work/continue.txt" > "$work/$1-continue.txt"
    "$ZENTILE" --headless --nosound --program-dir "$work/$1" --script "$work/$1-continue.txt" ||
        fail "the $1 continue run failed"
    python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(d['playTicks'] if d['screenName'] == 'In Game' else -1)" \
        "$work/$1.json"
}
unplugged="$(unplug_run unplugged yes)"
plugged="$(unplug_run plugged no)"
[ "$unplugged" -ge 0 ] && [ "$plugged" -ge 0 ] || fail "a game was not saved ($unplugged, $plugged)"
[ $((unplugged + 10)) -lt "$plugged" ] || fail "unplugging did not pause: $unplugged steps against $plugged"
echo "shell_sdl_gamepad: ok (play steps $unplugged unplugged, $plugged plugged in)"
