#!/usr/bin/env bash
# The Scaling option on the SDL desktop host, in a window resized to 900 by 500: Fill shows the
# picture stretched smoothly to the largest size of its shape (375 by 500, centred), Sharp the
# 240 by 320 whole-number picture, letter-boxed; and clicks land on the buttons under them in
# both. The run starts with Fill from config.xml, clicks "Options", "More Options" and the
# Scaling button through the stretched picture, then "Back" twice through the sharp one, and
# the settings saved on the way out say Sharp.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"
for tool in xvfb-run xwininfo xwd xdotool python3; do
    command -v "$tool" > /dev/null || fail "$tool is not installed: the test package list has it"
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
program_folder "$work/prog"
printf '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>7</Plays>\n\t<Scaling>Fill</Scaling>\n</KorvexXML>\n' \
    > "$work/prog/data/config.xml"

# Back-buffer points to window points, for the two placements at 900 by 500 (a pixel's centre).
fill_x() { echo $((262 + (2 * $1 + 1) * 375 / 480)); }
fill_y() { echo $(((2 * $1 + 1) * 500 / 640)); }

# shellcheck disable=SC2016
SDL_AUDIODRIVER=dummy timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    timeout -k 5 60 "$1" --program-dir "$2" --scale 1 --nosound &
    game=$!
    win=""
    for _ in $(seq 200); do
        win="$(xdotool search --name ZeNtIlE 2> /dev/null | head -1)" && [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no window named ZeNtIlE appeared" >&2; kill $game; exit 1; }
    xdotool windowmove "$win" 0 0 windowsize "$win" 900 500
    sleep 1.5
    xwininfo -id "$win" > "$3/window.txt"
    xwd -id "$win" -silent -out "$3/fill.xwd"
    click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 1; }
    click "$4" "$5"    # Options
    click "$4" "$6"    # More Options
    click "$4" "$7"    # Scaling: Fill becomes Sharp
    xwd -id "$win" -silent -out "$3/sharp.xwd"
    click 450 377      # Back, to the first page
    click 450 377      # Back, to the title: the settings are saved
    kill $game
    wait $game || true' _ "$ZENTILE" "$work/prog" "$work" "$(fill_x 120)" "$(fill_y 185)" "$(fill_y 160)" \
    "$(fill_y 210)" || fail "the desktop run failed"

grep -q "Width: 900" "$work/window.txt" && grep -q "Height: 500" "$work/window.txt" \
    || fail "the window is not 900x500: $(grep -E 'Width|Height' "$work/window.txt" | tr -s ' \n' ' ')"
python3 - "$work" << 'PY'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, read_xwd
work = sys.argv[1]

def wide(v, bits):
    v >>= 8 - bits
    return (v << (8 - bits)) | (v >> (2 * bits - 8))

def look(name, box):
    width, height, rows = read_xwd(f"{work}/{name}.xwd")
    check((width, height) == (900, 500), f"the {name} dump is {width}x{height}")
    left, top, right, bottom = box
    lit = [(x, y) for y in range(height) for x in range(width) if rows[y][x] != (0, 0, 0)]
    check(lit, f"the {name} picture is black")
    xs, ys = [x for x, _ in lit], [y for _, y in lit]
    seen = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
    # Black bars outside the picture; the title's and the options' frames reach its edges.
    check(seen == box, f"the {name} picture covers {seen}, not {box}")
    inside = [rows[y][x] for y in range(top, bottom) for x in range(left, right)]
    blended = sum(1 for (r, g, b) in inside if (r, g, b) != (wide(r, 5), wide(g, 6), wide(b, 5)))
    return blended / len(inside)

# Fill: 500 / 320 of the picture's size, centred; the smooth filter makes colours between
# the picture's own 5-6-5 ones.
blended = look("fill", (262, 0, 637, 500))
check(blended > 0.2, f"only {blended:.0%} of the filled picture is smoothed")
# Sharp: the whole-number picture, every pixel one of the picture's own.
blended = look("sharp", (330, 90, 570, 410))
check(blended == 0, f"{blended:.1%} of the sharp picture is not the picture's own colours")
PY
scaling="$(python3 "$ZK_SOURCE_DIR/tests/frontend/e2e_checks.py" config "$work/prog/data/config.xml" Scaling)"
[ "$scaling" = Sharp ] || fail "the Scaling button clicked through the filled picture saved '$scaling', not Sharp"
echo "sdl scaling: ok"
