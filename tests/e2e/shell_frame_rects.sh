#!/usr/bin/env bash
# A frame drawn only where it changed is the same picture as the frame drawn whole, on every
# screen. The same scripts run twice on the headless host, by changed parts (with --check-frames,
# which also draws each frame whole from the same start and counts the pixels that differ or
# changed outside the reported parts: none may) and with --whole-frames, and the checksum of
# every frame's picture as the host got it (the frame log's "picture" lines) must agree frame by
# frame: the title's offer and menu with the pointer moving over the buttons,
# the high scores, the instructions' pages, both options pages, the level choice, the statistics
# and the calendar, Play a Code with its keypad, a game's intro, play with the mouse and the
# keyboard (a shape carried, turned and set down), the pause, the in-game menu and its options,
# a save, a continued game, the game over with its name entry, and the example game. The
# cross-fades between them are frames too. A dump beside the scripts' marks checks that each
# screen was really reached.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

# The first start: every menu screen, a game, its pause and menu, a save and a continued game.
tour() {
    cat << SCRIPT
1000 dump $1/title_offer.json
1100 tap 120 185
1500 move 120 124
1600 move 130 152
1700 move 120 180
1900 tap 120 150
2600 dump $1/scores.json
3500 tap 70 295
4200 tap 120 215
4900 dump $1/instructions.json
5000 tap 210 25
5800 tap 210 25
6600 tap 210 25
7400 tap 202 285
8100 tap 120 185
8800 dump $1/options.json
8850 tap 210 25
9300 dump $1/options2.json
9400 tap 30 25
9900 tap 120 286
10600 tap 120 235
11600 dump $1/statistics.json
11700 tap 123 295
12800 dump $1/calendar.json
12900 key Escape
13600 key Escape
14400 tap 120 125
15100 dump $1/choose_level.json
15200 tap 176 270
16000 dump $1/play_code.json
16100 tap 102 160
16300 tap 30 112
16500 key Escape
17200 tap 120 58
17800 dump $1/game_intro.json
21000 tap 38 293
21400 down 120 195
21700 up 120 195
22000 click 79 293
22300 move 90 200
22400 move 100 180
22500 move 110 170
22800 click 100 170
23000 key 3
23200 key Up
23300 key Space
23500 key Return
24000 dump $1/in_game.json
24100 key P
24600 dump $1/paused.json
24700 key P
25200 key Escape
25800 dump $1/in_game_menu.json
25900 tap 120 164
26600 tap 120 286
27400 tap 120 140
30000 tap 120 125
30800 tap 120 48
32000 dump $1/continued.json
32100 key Escape
32700 tap 120 212
35500 dump $1/game_over.json
35600 tap 170 290
36300 tap 120 125
37000 tap 120 150
39000 dump $1/example_intro.json
44000 dump $1/example.json
44100 close
SCRIPT
}

# The name entry: a table whose entries are all below zero, so that a quit game enters it.
names() {
    cat << SCRIPT
1000 tap 120 125
1800 tap 120 58
6000 key Escape
6600 tap 120 212
9400 dump $1/name_entry.json
9500 type ty
10200 tap 120 300
10300 close
SCRIPT
}

for run in rects whole; do
    extra=()
    if [ "$run" = whole ]; then extra=(--whole-frames); else extra=(--check-frames); fi
    mkdir -p "$work/$run"
    program_folder "$work/$run/tour"
    tour "$work/$run" > "$work/$run/tour.txt"
    "$ZENTILE" --headless --nosound --program-dir "$work/$run/tour" --script "$work/$run/tour.txt" \
        --frame-log "$work/$run/tour-frames.txt" "${extra[@]}" || fail "the $run tour failed"
    program_folder "$work/$run/names"
    write_config "$work/$run/names" Plays=9 LastNameEntry=Pat
    checks make-scores "$work/$run/names/data/scores.khs" $(for i in $(seq 1 15); do echo "$i:Low$i:-$((10 * i))"; done)
    names "$work/$run" > "$work/$run/names.txt"
    "$ZENTILE" --headless --nosound --program-dir "$work/$run/names" --script "$work/$run/names.txt" \
        --frame-log "$work/$run/names-frames.txt" "${extra[@]}" || fail "the $run name entry failed"
done

python3 - "$work" << 'EOF'
import json, sys
work = sys.argv[1]

def pictures(run, name):
    return [l.split()[1:] for l in open(f"{work}/{run}/{name}-frames.txt") if l.startswith("picture ")]

for name in ("tour", "names"):
    check = [l.split()[1:] for l in open(f"{work}/rects/{name}-frames.txt") if l.startswith("frame-check ")]
    if not check or int(check[0][0]) < 200 or int(check[0][1]) != 0:
        sys.exit("FAIL: %s: frames checked, pixels missed, first frame, x, y: %s" % (name, check))
    rects, whole = pictures("rects", name), pictures("whole", name)
    if len(rects) < 300 or len(rects) != len(whole):
        sys.exit("FAIL: %s: %d frames drawn by rectangles, %d whole" % (name, len(rects), len(whole)))
    differ = [a[0] for a, b in zip(rects, whole) if a != b]
    if differ:
        sys.exit("FAIL: %s: frames %s differ from the same frames drawn whole" % (name, ", ".join(differ[:8])))
    print("%s: %d frames, the same picture drawn by rectangles and whole" % (name, len(rects)))

screens = {"title_offer": "Title", "scores": "Hi-Scores", "instructions": "Instructions", "options": "Options",
           "options2": "Options", "statistics": "Statistics", "calendar": "Calendar", "choose_level": "Choose Level",
           "play_code": "Play a Code", "game_intro": "Game Intro", "in_game": "In Game", "paused": "Paused Mode",
           "in_game_menu": "In-Game Menu", "continued": "In Game", "game_over": "GameOver",
           "example_intro": "Game Intro", "example": "In Game", "name_entry": "GameOver"}
for name, screen in screens.items():
    shown = json.load(open(f"{work}/rects/{name}.json"))["screenName"]
    if shown != screen:
        sys.exit("FAIL: the script's %s mark shows %s, not %s" % (name, shown, screen))
EOF
