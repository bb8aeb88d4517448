#!/usr/bin/env bash
# Music beneath the effects, through the headless host's mixed output (the "mix"
# lines of the audio log, one per 100 ms): the title's piece plays from the start,
# a game plays its own piece, the effects of a placement stand well above the
# music, no sample of the mix reaches full scale, and the pause holds the music
# until the game goes on, as does a window that is away. "--nomusic" keeps the effects and drops the music; a
# damaged or missing music file is said in one line and that piece stays silent.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

program_folder "$work/game"
cat > "$work/game.txt" << EOF
$(easy_game_start)
5100 click 120 293
5600 click 120 159
7000 key P
8500 dump $work/paused.json
10000 key P
12000 close
EOF
run_game "$work/game" "$work/game.txt" --audio-log "$work/audio.txt" 2> "$work/stderr.txt"
[ ! -s "$work/stderr.txt" ] || fail "a clean run said: $(cat "$work/stderr.txt")"

run_game "$work/game" "$work/game.txt" --audio-log "$work/nomusic.txt" --nomusic

# The window away on the title: the music holds until it is back.
printf '1000 focus out\n3000 focus in\n4500 close\n' > "$work/away.txt"
run_game "$work/game" "$work/away.txt" --audio-log "$work/away.log"

program_folder "$work/damaged"
head -c 5000 "$work/damaged/data/music-title.ogg" > "$work/short.ogg"
mv "$work/short.ogg" "$work/damaged/data/music-title.ogg"
rm "$work/damaged/data/music-calm.ogg"
run_game "$work/damaged" "$work/game.txt" --audio-log "$work/damaged.txt" 2> "$work/damaged-stderr.txt"

python3 - "$work" << 'PY'
import json, sys
work = sys.argv[1]

def mix(name):
    rows = [l.split() for l in open(f"{work}/{name}") if " mix " in l]
    return [(int(r[0]), *map(int, r[2:])) for r in rows]  # time, music, effect, mix, peak, clipped

def window(rows, start, end):
    return [r for r in rows if start <= r[0] < end]

fails = []
def check(ok, what):
    if not ok: fails.append(what)

rows = mix("audio.txt")
check(rows, "no mixed output in the audio log")
title, game = window(rows, 200, 800), window(rows, 4000, 5000)
check(title and min(r[1] for r in title) > 200, "the title plays no music")
check(game and min(r[1] for r in game) > 200, "the game plays no music")
clipped = [r for r in rows if r[5] or r[4] >= 32767]
check(not clipped, f"samples at full scale: {clipped[:3]}")
# The effects of the game at their loudest, against the music heard with them.
effects = [r for r in window(rows, 3000, 7000) if r[2] > 0]
check(effects, "no effect played in the game")
loudest = max(effects, key=lambda r: r[2]) if effects else (0, 0, 0)
check(loudest[2] >= 1.5 * loudest[1], f"the effects do not stand above the music: {loudest}")
# The pause: a quick fade, then nothing until the game goes on.
held = window(rows, 7200, 10000)
check(held and all(r[1] == 0 for r in held), f"music during the pause: {[r for r in held if r[1]][:3]}")
check(json.load(open(f"{work}/paused.json"))["screenName"] == "Paused Mode", "the script did not reach the pause")
after = window(rows, 10500, 11500)
check(after and min(r[1] for r in after) > 200, "the music did not come back after the pause")

away = mix("away.log")
check(all(r[1] == 0 for r in window(away, 1200, 3000)), "music while the window was away")
check(min(r[1] for r in window(away, 3400, 4400)) > 200, "the music did not come back with the window")

quiet = mix("nomusic.txt")
check(quiet and all(r[1] == 0 for r in quiet), "--nomusic still plays music")
check(any(r[2] > 0 for r in quiet), "--nomusic lost the effects")

damaged = mix("damaged.txt")
check(all(r[1] == 0 for r in window(damaged, 0, 5000)), "a damaged or missing piece made a sound")
check(any(r[2] > 0 for r in damaged), "the effects went with the damaged music")
said = open(f"{work}/damaged-stderr.txt").read().splitlines()
check(len(said) == 2 and "music-title.ogg" in said[0] and "music-calm.ogg" in said[1], f"said: {said}")

if fails:
    print("FAIL: " + "; ".join(fails), file=sys.stderr)
    sys.exit(1)
print(f"music mixed: {len(rows)} stretches, loudest effect {loudest[2]} over music {loudest[1]}")
PY
