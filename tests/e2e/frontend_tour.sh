#!/usr/bin/env bash
# Shots of every screen, for looking at: frontend_tour.sh [FOLDER] writes them into FOLDER
# (default: frontend_tour/ in the build folder) and prints where they are. With
# ZK_TOUR_DOCS=DIR it also writes the README's title.png and game.png and the metainfo's
# carrying.png, menu.png and modes.png there, twice the size.
# As a test it checks every shot: its size, that it is a picture and differs from the others,
# and, by a dump of the game state taken with it, that it shows the screen it is named after.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1
out="${1:-${ZK_BUILD_DIR:-$E2E_WORK}/frontend_tour}"
rm -rf "$out"
mkdir -p "$out"

# tour_run DIR SCRIPT: runs the script with a dump of the game state beside every shot (NAME.json
# beside NAME.png), taken at the same moment, so each shot can be checked for the screen it shows.
tour_run() {
    sed -E 's#^([0-9]+) shot (.*)\.png$#&\n\1 dump \2.json#' "$2" > "$2.dumps"
    run_game "$1" "$2.dumps"
}

# One long visit on a first start: the offer, the menu screens, a game with its pause,
# menu and options, a save, the level choice with "Continue Last Game", a game quit
# to the game-over screen, and the example game.
dir="$(new_program_dir tour)"
cat > "$E2E_WORK/tour.txt" <<SCRIPT
1000 shot $out/01_title_offer.png
1100 tap 120 185
1800 shot $out/02_title.png
1900 tap 120 150
2600 shot $out/03_hi_scores.png
2700 tap 165 295
3300 shot $out/04_hi_scores_reset.png
3400 tap 165 165
3500 tap 70 295
4200 tap 120 215
4900 shot $out/05_instructions_1.png
5000 tap 210 25
5700 shot $out/06_instructions_2.png
5800 tap 210 25
6500 shot $out/07_instructions_3.png
6600 tap 210 25
7300 shot $out/08_instructions_4.png
7400 tap 202 285
8100 tap 120 185
8800 shot $out/09_options.png
8900 tap 120 286
9600 tap 120 125
10300 shot $out/10_choose_level.png
10400 tap 120 58
11000 shot $out/11_game_intro.png
14000 tap 38 293
14400 down 120 195
14700 up 120 195
15000 tap 79 293
15400 down 60 256
15700 up 60 256
16000 tap 120 293
16400 down 180 136
16700 up 180 136
17500 move 150 200
17600 click 38 293
17700 move 140 190
17800 move 150 200
18000 shot $out/12_in_game.png
18100 key P
18600 shot $out/13_paused.png
18700 key P
19200 key Escape
19800 shot $out/14_in_game_menu.png
19900 tap 120 164
20600 shot $out/15_options_in_game.png
20700 tap 120 286
21400 tap 120 140
24000 shot $out/16_after_save.png
24100 tap 120 125
24800 shot $out/17_choose_level_continue.png
24900 tap 120 48
26000 shot $out/18_continued.png
26100 key Escape
26700 tap 120 212
29500 shot $out/19_game_over.png
29600 tap 170 290
30300 tap 120 125
31000 tap 120 150
33000 shot $out/20_example_intro.png
38000 shot $out/21_example.png
38100 close
SCRIPT
tour_run "$dir" "$E2E_WORK/tour.txt"

# The name entry: a table whose entries are all below zero, so that a quit game enters it.
dir="$(new_program_dir name)"
write_config "$dir" Plays=9 LastNameEntry=Pat
checks make-scores "$dir/data/scores.khs" $(for i in $(seq 1 15); do echo "$i:Low$i:-$((10 * i))"; done)
cat > "$E2E_WORK/name.txt" <<SCRIPT
1000 tap 120 125
1800 tap 120 58
6000 key Escape
6600 tap 120 212
9400 shot $out/22_name_entry.png
9500 type ty
10200 shot $out/23_name_typed.png
10300 close
SCRIPT
tour_run "$dir" "$E2E_WORK/name.txt"

# The example game well under way, on a level choice opened from the menu.
dir="$(new_program_dir example)"
write_config "$dir" Plays=7
cat > "$E2E_WORK/example.txt" <<SCRIPT
1000 tap 120 125
2000 tap 120 150
80000 shot $out/24_example_later.png
80100 close
SCRIPT
tour_run "$dir" "$E2E_WORK/example.txt"

# Watch: a game saved with a shape placed, continued, another placed and quit into the
# table; the table with its entry chosen under Watch, the replay playing (the shape placed
# before the save on the board at once) and skipped to its end.
dir="$(new_program_dir watch)"
write_config "$dir" Plays=9 LastNameEntry=Pat
checks make-scores "$dir/data/scores.khs" $(for i in $(seq 1 15); do echo "$i:Low$i:-$((10 * i))"; done)
cat > "$E2E_WORK/watch.txt" <<SCRIPT
1000 tap 120 125
1800 tap 120 58
4500 tap 120 293
5000 move 120 159
5000 down 120 159
5300 up 120 159
7000 key Escape
7400 tap 120 144
11000 tap 120 125
11800 tap 120 52
12500 tap 120 293
13000 move 60 116
13000 down 60 116
13300 up 60 116
14000 key Escape
14400 tap 120 216
17100 key Return
18500 shot $out/25_hi_scores_watch.png
18600 tap 120 270
20500 shot $out/26_watch.png
20600 tap 170 12
22000 shot $out/27_watch_end.png
22100 close
SCRIPT
tour_run "$dir" "$E2E_WORK/watch.txt"

python3 - "$out" <<'PY'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
import e2e_checks as c
folder = sys.argv[1]
shots = sorted(f for f in os.listdir(folder) if f.endswith(".png"))
if len(shots) != 27:
    c.fail("%d shots, wanted 27: %s" % (len(shots), shots))
seen = {}
for name in shots:
    w, h, rows = c.read_png_rgb(os.path.join(folder, name))
    if (w, h) != (240, 320):
        c.fail("%s is %dx%d" % (name, w, h))
    if len(set(p for row in rows[::8] for p in row[::8])) < 8:
        c.fail("%s is nearly blank" % name)
    key = bytes(v for row in rows for p in row for v in p)
    if key in seen:
        c.fail("%s is the same picture as %s" % (name, seen[key]))
    seen[key] = name

# What each shot must show, by the dump taken with it: the screen, by its name, and what the
# taps, keys and typing before it did.
dumps = {name[:-4]: c.read_dump(os.path.join(folder, name[:-4] + ".json")) for name in shots}
screens = {"01_title_offer": "Title", "02_title": "Title", "03_hi_scores": "Hi-Scores",
           "04_hi_scores_reset": "Hi-Scores", "05_instructions_1": "Instructions",
           "06_instructions_2": "Instructions", "07_instructions_3": "Instructions",
           "08_instructions_4": "Instructions", "09_options": "Options", "10_choose_level": "Choose Level",
           "11_game_intro": "Game Intro", "12_in_game": "In Game", "13_paused": "Paused Mode",
           "14_in_game_menu": "In-Game Menu", "15_options_in_game": "Options", "16_after_save": "Title",
           "17_choose_level_continue": "Choose Level", "18_continued": "In Game",
           "19_game_over": "GameOver", "20_example_intro": "Game Intro", "21_example": "In Game",
           "22_name_entry": "GameOver", "23_name_typed": "GameOver", "24_example_later": "In Game",
           "25_hi_scores_watch": "Hi-Scores", "26_watch": "Watch", "27_watch_end": "Watch"}
for name, screen in screens.items():
    c.check(dumps[name]["screenName"] == screen, "%s shows %s, not %s" % (name, dumps[name]["screenName"], screen))
d = dumps
# The closing messages are checked by their English; a tour run in another language
# (ZK_KEEP_LOCALE) shows them translated.
english = not os.environ.get("ZK_KEEP_LOCALE")
c.check(d["11_game_intro"]["difficulty"] == 1 and d["11_game_intro"]["playerControlled"], "the player's Easy game starts")
c.check(d["12_in_game"]["shapesPlaced"] >= 1, "a shape was placed in the game")
c.check(d["16_after_save"]["endedBySave"] and (d["16_after_save"]["endMessage"] == "Game Saved" or not english), "Save ended the game")
c.check(d["18_continued"]["restoreCount"] == 1 and not d["18_continued"]["ended"], "Continue took the saved game up")
c.check(d["18_continued"]["board"] == d["14_in_game_menu"]["board"], "the continued board is the one saved from the menu")
c.check(d["19_game_over"]["ended"] and (d["19_game_over"]["endMessage"] == "Quit Game" or not english), "the game was quit")
for name in ("20_example_intro", "21_example", "24_example_later"):
    c.check(not d[name]["playerControlled"] and d[name]["difficulty"] == 4, name + " is the example game")
c.check(d["24_example_later"]["examplePlacements"] >= 10, "the example game plays on")
c.check(d["22_name_entry"]["playerName"] == "Pat", "the name entry starts with the last name entered")
c.check(d["23_name_typed"]["playerName"] == "Patty", "the typed letters reach the name field")
c.check(d["26_watch"]["shapesPlaced"] >= 1 and d["26_watch"]["score"] < d["25_hi_scores_watch"]["score"],
        "the replay plays from the game's start, the shape placed before the save first")
c.check(d["27_watch_end"]["score"] == d["25_hi_scores_watch"]["score"] and d["27_watch_end"]["shapesPlaced"] == 2,
        "the continued game's replay ends with its score")
PY
if [ -n "${ZK_TOUR_DOCS:-}" ]; then
    mkdir -p "$ZK_TOUR_DOCS"
    checks scale-png "$out/02_title.png" "$ZK_TOUR_DOCS/title.png" 2
    checks scale-png "$out/24_example_later.png" "$ZK_TOUR_DOCS/game.png" 2
    # The metainfo's gameplay shots.
    checks scale-png "$out/12_in_game.png" "$ZK_TOUR_DOCS/carrying.png" 2
    checks scale-png "$out/14_in_game_menu.png" "$ZK_TOUR_DOCS/menu.png" 2
    checks scale-png "$out/10_choose_level.png" "$ZK_TOUR_DOCS/modes.png" 2
fi
echo "frontend_tour: shots in $out"
