#!/usr/bin/env bash
# Box Marks on the headless host: the same game with the option Off and On
# differs exactly where boxes are drawn: the placed box on the board, the
# carried shape, the dispensers and the instruction pictures; the empty tiles
# and the score bar stay the same. Switched on from the second options page
# it is saved in config.xml.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

game() {
    cat << EOF
800 tap 120 215
1600 shot $1/pictures.png
1700 tap 202 285
2500 tap 120 125
3300 tap 120 62
5500 shot $1/dealt.png
6000 click 120 293
6400 click 120 159
6800 click 120 293
7000 move 60 140
7300 shot $1/game.png
7400 close
EOF
}
for marks in Off On; do
    program_folder "$work/$marks"
    write_config "$work/$marks" Plays=9 BoxMarks=$marks
    game "$work/$marks" > "$work/$marks.txt"
    run_game "$work/$marks" "$work/$marks.txt" --nosound
done

# Switching it on in the options: Options, More Options, Box Marks, Back, Back.
program_folder "$work/switch"
write_config "$work/switch" Plays=9
cat > "$work/switch.txt" << EOF
800 tap 120 185
1600 tap 120 156
2400 tap 120 110
3200 tap 120 286
4000 tap 120 286
4500 close
EOF
run_game "$work/switch" "$work/switch.txt" --nosound
[ "$(checks config "$work/switch/data/config.xml" BoxMarks)" = "On" ] || fail "the options page did not save BoxMarks On"

python3 - "$work" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, read_png_rgb

work = sys.argv[1]
shot = lambda marks, name: read_png_rgb(f"{work}/{marks}/{name}.png")[2]

def differing(name, x1, x2, y1, y2):
    off, on = shot("Off", name), shot("On", name)
    return sum(1 for y in range(y1, y2) for x in range(x1, x2) if off[y][x] != on[y][x])

check(differing("game", 108, 132, 147, 171) > 20, "the placed box on cell (4, 4) carries its mark")
check(differing("game", 132, 228, 51, 75) == 0, "the empty right half of the top row is the same")
check(differing("game", 0, 240, 0, 45) == 0, "the score bar is the same")
check(differing("dealt", 20, 220, 276, 312) > 0, "the dispensers' boxes carry marks")
check(differing("game", 30, 110, 70, 140) > 20, "the carried shape carries marks")
check(differing("pictures", 0, 240, 150, 220) > 50, "the instruction pictures carry marks")
EOF
echo "game box marks: ok"
