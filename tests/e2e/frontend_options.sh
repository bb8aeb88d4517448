#!/usr/bin/env bash
# The Options screen: each button steps its option, "Back" saves the settings at once and
# goes back to the screen that opened it (the title, or the in-game menu).
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

# Title "Options" (120, 185); Sound (120, 62), Effects (120, 86) and Bad Shapes Glow
# (120, 110) once each; "Back" (120, 286). Then a long wait, during which the settings
# file is read and the program stopped, so only the save on "Back" can have written it.
dir="$(new_program_dir title)"
write_config "$dir" Plays=7
cat > "$E2E_WORK/title.txt" <<SCRIPT
1000 tap 120 185
1800 dump $E2E_WORK/options.json
1900 shot $E2E_WORK/options.png
2000 tap 120 62
2400 tap 120 86
2800 tap 120 110
3200 tap 120 286
4000 dump $E2E_WORK/back.json
3600000 close
SCRIPT
start_game "$dir" "$E2E_WORK/title.txt"
pid=$E2E_PID
wait_for "$E2E_WORK/back.json" || { echo "FAIL: no dump after Back" >&2; exit 1; }
sleep 0.2
config="$dir/data/config.xml"
sound="$(checks config "$config" SoundVolume)"
effects="$(checks config "$config" EffectsLevel)"
glow="$(checks config "$config" BadShapeGlow)"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
expect "screen after Options" "$(json "$E2E_WORK/options.json" screenName)" "Options"
expect "screen after Back" "$(json "$E2E_WORK/back.json" screenName)" "Title"
expect "Sound saved on Back" "$sound" Off
expect "Effects saved on Back" "$effects" Reduced
expect "Bad Shapes Glow saved on Back" "$glow" Never

# Loud (from the file) becomes Normal with one tap. Options opened from the in-game menu
# (Escape in an Easy game, then "Options" at (120, 164)) goes back there.
dir="$(new_program_dir game)"
write_config "$dir" Plays=7 SoundVolume=LOUD
cat > "$E2E_WORK/game.txt" <<SCRIPT
1000 tap 120 125
2000 tap 120 58
6000 key Escape
6500 dump $E2E_WORK/menu.json
7000 tap 120 164
7800 dump $E2E_WORK/options2.json
8000 tap 120 62
8500 tap 120 286
9300 dump $E2E_WORK/menu2.json
9400 close
SCRIPT
run_game "$dir" "$E2E_WORK/game.txt"
expect "screen after Escape" "$(json "$E2E_WORK/menu.json" screenName)" "In-Game Menu"
expect "screen after the menu's Options" "$(json "$E2E_WORK/options2.json" screenName)" "Options"
expect "screen after Back" "$(json "$E2E_WORK/menu2.json" screenName)" "In-Game Menu"
expect "Loud, tapped once" "$(checks config "$dir/data/config.xml" SoundVolume)" Normal
echo "frontend_options: ok"
