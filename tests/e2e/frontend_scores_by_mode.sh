#!/usr/bin/env bash
# The high-score table by mode: a table holding Easy and Relaxing entries (the mode kept as
# each entry's second text, which older versions carry through unread) and older entries
# without one. A Hard game quit at once is a new high score; the name entry leads to the
# table, filtered to Hard with the new entry highlighted, and the filter button steps
# through the modes, each showing its own entries alone; "All Modes" shows them all.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

dir="$(new_program_dir scores)"
write_config "$dir" Plays=7 SoundVolume=Off
checks make-scores "$dir/data/scores.khs" "1:Rex:598:Relaxing" "2:Ella:500:Easy" "3:Eve:300:Easy" \
    $(for i in $(seq 4 15); do echo "$i:Old$i:-$((10 * i))"; done)

# Play Game, New Hard Game; Escape and Quit; the name typed and Return; then the filter
# button (between "Menu" and "Reset Scores") pressed four times.
cat > "$E2E_WORK/scores.txt" << EOF
1000 tap 120 125
2000 tap 120 104
5500 key Escape
6000 tap 120 216
9500 dump $E2E_WORK/entry.json
9600 type Ann
9800 key Return
11000 dump $E2E_WORK/hard.json
11100 tap 118 295
11400 dump $E2E_WORK/relaxing.json
11500 tap 118 295
11800 dump $E2E_WORK/all.json
11900 tap 118 295
12200 dump $E2E_WORK/easy.json
12300 tap 118 295
12600 dump $E2E_WORK/medium.json
12700 tap 118 295
13000 shot $E2E_WORK/hard.png
13100 close
EOF
run_game "$dir" "$E2E_WORK/scores.txt" --nosound

python3 - "$E2E_WORK" "$dir/data/scores.khs" << 'EOF'
import os, sys
sys.path.insert(0, os.environ["ZK_SOURCE_DIR"] + "/tests/frontend")
from e2e_checks import check, dump_loader, read_scores
load = dump_loader(sys.argv[1])
GAME_OVER, HI_SCORES = "GameOver", "Hi-Scores"
entry = load("entry")
check(entry["screenName"] == GAME_OVER and entry["ended"], "the quit game reached the name entry")
hard = load("hard")
check(hard["screenName"] == HI_SCORES, f"the name entry led to the table, not {hard['screenName']}")
check(hard["scoresFilter"] == 3, "filtered to the game's mode, Hard")
check(len(hard["scoresShown"]) == 1 and hard["scoresShown"][0][0] == 0 and hard["scoresShown"][0][2],
      f"the new Hard entry alone, highlighted: {hard['scoresShown']}")
scores = lambda name: [row[0] for row in load(name)["scoresShown"]]
check(scores("relaxing") == [598], f"Relaxing shows its own entry alone: {scores('relaxing')}")
everything = load("all")["scoresShown"]
check([row[0] for row in everything[:4]] == [598, 500, 300, 0] and len(everything) == 15,
      f"All Modes shows the whole table's top fifteen: {everything}")
check([row[2] for row in everything].count(True) == 1, "the new entry stays highlighted there")
check(scores("easy") == [500, 300], f"Easy shows its two entries: {scores('easy')}")
check(scores("medium") == [], "Medium has none")
# The file keeps the mode as the entry's second text, and the older entries' stay empty.
entries = read_scores(sys.argv[2])
check([e["texts"][:2] for e in entries[:5]] == [["Rex", "Relaxing"], ["Ella", "Easy"], ["Eve", "Easy"],
                                                ["Ann", "Hard"], ["Old4", ""]],
      f"the file keeps each entry's mode as its second text: {[e['texts'][:2] for e in entries[:5]]}")
EOF
