#!/usr/bin/env bash
# A Hard game left to the time limits until nothing fits: the game-over screen takes a new
# high score's name from the on-screen keyboard, and the entry reaches the table, the
# scores file and the settings. The sound is off, yet the keys click.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

# Fifteen entries below zero, so that whatever the game scores is a new high score.
fill_folder() {
    local dir
    dir="$(new_program_dir "$1")"
    write_config "$dir" Plays=7 SoundVolume=Off
    checks make-scores "$dir/data/scores.khs" $(for i in $(seq 1 15); do echo "$i:Low$i:-$((10 * i))"; done)
    echo "$dir"
}

# Title "Play Game", then "New Hard Game"; each dispenser is touched once and the shape
# it holds (or is dealt) is set down on the middle of the board. Then nothing more.
play="$E2E_WORK/play.txt"
{
    echo "1000 tap 120 125"
    echo "2000 tap 120 104"
    t=5000
    for k in 0 1 2 3 4; do
        echo "$t tap $((38 + 41 * k)) 293"
        echo "$((t + 400)) down 120 159"
        echo "$((t + 700)) up 120 159"
        t=$((t + 1200))
    done
} > "$play"

# The game ends after about seven and a half minutes of play (the clock is virtual, so
# the same game comes every time); the name is typed well after that.
dir="$(fill_folder game)"
start=620000
script="$E2E_WORK/game.txt"
{
    cat "$play"
    echo "$((start - 100)) dump $E2E_WORK/over.json"
    echo "$((start - 50)) shot $E2E_WORK/keyboard.png"
    checks type-name "$dir/data" "$start" 300 "Ann Leex=" 2> "$E2E_WORK/typed_until"
} > "$script"
end="$(cat "$E2E_WORK/typed_until")"
cat >> "$script" <<SCRIPT
$((end + 500)) dump $E2E_WORK/named.json
$((end + 600)) tap 40 295
$((end + 1500)) dump $E2E_WORK/title.json
$((end + 1600)) close
SCRIPT
run_game "$dir" "$script" --audio-log "$E2E_WORK/audio.txt"

expect "screen when the name is asked" "$(json "$E2E_WORK/over.json" screenName)" "GameOver"
expect "game ended" "$(json "$E2E_WORK/over.json" ended)" True
expect "closing message" "$(json "$E2E_WORK/over.json" endMessage)" "Game Over"
expect "the name entry leads to the table" "$(json "$E2E_WORK/named.json" screenName)" "Hi-Scores"
expect "screen after Menu" "$(json "$E2E_WORK/title.json" screenName)" "Title"
score="$(json "$E2E_WORK/over.json" score)"
level="$(json "$E2E_WORK/over.json" level)"
boxes="$(json "$E2E_WORK/over.json" boxesCleared)"
shapes="$(json "$E2E_WORK/over.json" shapesPlaced)"
ticks="$(json "$E2E_WORK/over.json" playTicks)"
entry="$(checks entry "$dir/data/scores.khs" 0)"
expect "new entry" "${entry#*|}" "Ann Lee|$score|$level|$boxes|$shapes|$((ticks / 650))"
expect "the old best moved down" "$(checks entry "$dir/data/scores.khs" 1)" "1|Low1|-10|1|2|3|4"
expect "the fifteenth old entry dropped to 16th" "$(checks entry "$dir/data/scores.khs" 15 | cut -d'|' -f2)" "Low15"
expect LastNameEntry "$(checks config "$dir/data/config.xml" LastNameEntry)" "Ann Lee"

# The keyboard is drawn in the lower part of the screen while the name is asked.
python3 - "$E2E_WORK/keyboard.png" <<'PY'
import sys
sys.path.insert(0, __import__("os").environ["ZK_SOURCE_DIR"] + "/tests/frontend")
import e2e_checks as c
w, h, rows = c.read_png_rgb(sys.argv[1])
if (w, h) != (240, 320):
    c.fail("shot is %dx%d" % (w, h))
# White label pixels inside the key rows.
white = sum(1 for y in range(230, 306) for x in range(240) if min(rows[y][x]) > 230)
if white < 100:
    c.fail("no key labels in the keyboard rows (%d white pixels)" % white)
PY
# Every sound played is a key click at full volume, one for each key tapped.
python3 - "$E2E_WORK/audio.txt" "$start" "$end" "$(grep -c ' tap ' "$script")" <<'PY'
import sys
lines = [l.split() for l in open(sys.argv[1])]
start, end, taps = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
writes = [l for l in lines if l[1] == "write"]
volumes = [l[2] for l in lines if l[1] == "volume"]
if any(not start <= int(l[0]) <= end for l in writes):
    sys.exit("check failed: a sound played outside the name entry with the sound off")
keys = taps - 8  # two menu taps, five dispensers and the table's "Menu" are not keys
if len(writes) != keys - 1:  # "OK" is silent
    sys.exit("check failed: %d clicks for %d keys" % (len(writes), keys))
if set(volumes) != {"0xFFDCFFDC"}:
    sys.exit("check failed: clicks not at full volume: %s" % set(volumes))
PY
echo "frontend_game_over: ok (score $score)"
