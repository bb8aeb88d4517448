#!/usr/bin/env bash
# First start without any of the player's files: the defaults are written back, 30 scores
# are invented, and the first three starts offer the example game until it is skipped.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1
dir="$(new_program_dir first)"

# "Skip Example" (120, 185) leads to the menu, where (120, 150) is "High Scores".
cat > "$E2E_WORK/skip.txt" <<SCRIPT
1000 shot $E2E_WORK/offer.png
1000 dump $E2E_WORK/start.json
1100 tap 120 185
1800 shot $E2E_WORK/menu.png
1800 dump $E2E_WORK/skipped.json
1900 tap 120 150
2600 dump $E2E_WORK/scores.json
2700 close
SCRIPT
run_game "$dir" "$E2E_WORK/skip.txt"
expect "screen at start" "$(json "$E2E_WORK/start.json" screenName)" "Title"
expect "screen after Skip Example" "$(json "$E2E_WORK/skipped.json" screenName)" "Title"
expect "the menu's second button" "$(json "$E2E_WORK/scores.json" screenName)" "Hi-Scores"

config="$dir/data/config.xml"
expect Plays "$(checks config "$config" Plays)" 2
expect SoundVolume "$(checks config "$config" SoundVolume)" Normal
expect EffectsLevel "$(checks config "$config" EffectsLevel)" Full
expect BadShapeGlow "$(checks config "$config" BadShapeGlow)" Easy
expect ScreenMode "$(checks config "$config" ScreenMode)" "Window Mode"
expect ShowHints "$(checks config "$config" ShowHints)" "Reset Hints"
expect LastNameEntry "$(checks config "$config" LastNameEntry)" ""
checks check-invented "$dir/data/scores.khs"

# The offer and the menu look different where the offer's "Watch Example" button is.
python3 - "$E2E_WORK/offer.png" "$E2E_WORK/menu.png" <<'PY'
import sys
sys.path.insert(0, __import__("os").environ["ZK_SOURCE_DIR"] + "/tests/frontend")
import e2e_checks as c
_, _, offer = c.read_png_rgb(sys.argv[1])
_, _, menu = c.read_png_rgb(sys.argv[2])
changed = sum(offer[y][x] != menu[y][x] for y in range(140, 162) for x in range(20, 60))
if changed < 200:
    c.fail("the title looks the same with and without the example offer (%d pixels differ)" % changed)
PY

# The second and third starts still offer the example; the fourth shows the menu.
# (120, 150) is "Watch Example" with the offer (Game Intro follows) and "High Scores" without.
cat > "$E2E_WORK/probe.txt" <<SCRIPT
1100 tap 120 150
1800 dump $E2E_WORK/probe.json
1900 close
SCRIPT
for want in "Game Intro:3" "Game Intro:4" "Hi-Scores:5"; do
    run_game "$dir" "$E2E_WORK/probe.txt"
    expect "screen after the tap with Plays ${want#*:}" "$(json "$E2E_WORK/probe.json" screenName)" "${want%%:*}"
    expect "Plays" "$(checks config "$config" Plays)" "${want#*:}"
done
# The scores written at the first start were read back, not invented again.
first="$(checks entry "$dir/data/scores.khs" 0)"
run_game "$dir" "$E2E_WORK/probe.txt"
expect "best entry after another start" "$(checks entry "$dir/data/scores.khs" 0)" "$first"
echo "frontend_first_start: ok"
