#!/usr/bin/env bash
# The menus by keyboard alone: options changed with Down, Return, Tab, Space and
# Shift+Tab and saved by Escape; a mouse move hiding the selection again; the example
# game ended with Space; the
# High Scores question answered "No!" by Escape; and a new high score entered after a
# game quit from the in-game menu, its name walked on the on-screen keyboard with the
# arrows and Return, and finished by typing.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

# --- Options ------------------------------------------------------------------------
dir="$(new_program_dir options)"
write_config "$dir" Plays=7
w="$E2E_WORK"
cat > "$w/options.txt" <<SCRIPT
700 dump $w/title.json
800 key Down
900 key Down
1000 key Down
1100 key Return
1900 dump $w/options.json
2000 key Return
2100 key Tab
2200 key Space
2300 keydown Shift
2310 key Tab
2320 keyup Shift
2400 dump $w/shifttab.json
2500 key Escape
3300 dump $w/back.json
3400 move 30 30
3500 dump $w/mouse.json
3600 close
SCRIPT
run_game "$dir" "$w/options.txt" --nosound
expect "no selection before a key" "$(json "$w/title.json" menuSelection)" 12
expect "Options opened by keyboard" "$(json "$w/options.json" screenName)" "Options"
expect "the options screen starts on its first option" "$(json "$w/options.json" menuSelection)" 2
expect "Shift+Tab went back to Sound" "$(json "$w/shifttab.json" menuSelection)" 2
expect "Escape went back to the title" "$(json "$w/back.json" screenName)" "Title"
expect "the title shows its first button at once" "$(json "$w/back.json" menuSelection)" 0
expect "a mouse move drops the selection" "$(json "$w/mouse.json" menuSelection)" 12
expect "and gives the pointer control" "$(json "$w/mouse.json" menuKeyboard)" False
config="$dir/data/config.xml"
expect "Sound saved" "$(checks config "$config" SoundVolume)" Off
expect "Effects saved" "$(checks config "$config" EffectsLevel)" Reduced
expect "Bad Shapes Glow untouched" "$(checks config "$config" BadShapeGlow)" Easy

# --- The first start's example, watched and ended with Space -----------------------
dir="$(new_program_dir example)"
cat > "$w/example.txt" <<SCRIPT
600 key Down
700 key Return
6000 dump $w/example.json
6100 key Space
6300 dump $w/ended.json
8500 dump $w/after.json
8600 close
SCRIPT
run_game "$dir" "$w/example.txt" --nosound
expect "Return watched the example" "$(json "$w/example.json" playerControlled)" False
expect "Space ended it" "$(json "$w/ended.json" endMessage)" "Example Ended"
expect "back on the title" "$(json "$w/after.json" screenName)" "Title"

# --- High Scores: the reset question by keyboard -----------------------------------
dir="$(new_program_dir scores)"
write_config "$dir" Plays=7
checks make-scores "$dir/data/scores.khs" 1:Keep:900
before="$(checks entry "$dir/data/scores.khs" 0)"
cat > "$w/scores.txt" <<SCRIPT
800 key Down
900 key Down
1000 key Return
1800 dump $w/hiscores.json
1900 key Tab
1950 key Tab
2000 key Return
2200 dump $w/question.json
2300 key Escape
2500 dump $w/answered.json
2600 key Escape
3400 dump $w/left.json
3500 close
SCRIPT
run_game "$dir" "$w/scores.txt" --nosound
expect "High Scores opened" "$(json "$w/hiscores.json" screenName)" "Hi-Scores"
expect "the question starts on No!" "$(json "$w/question.json" menuSelection)" 4
expect "Escape answered No!, the screen stays" "$(json "$w/answered.json" screenName)" "Hi-Scores"
expect "the selection left the hidden answers" "$(json "$w/answered.json" menuSelection)" 0
expect "Escape then went back" "$(json "$w/left.json" screenName)" "Title"
expect "the table is kept" "$(checks entry "$dir/data/scores.khs" 0)" "$before"

# --- A high score by keyboard -------------------------------------------------------
dir="$(new_program_dir name)"
write_config "$dir" Plays=7 SoundVolume=Off
checks make-scores "$dir/data/scores.khs" $(for i in $(seq 1 15); do echo "$i:Low$i:-$((10 * i))"; done)
# Play Game, New Easy Game; in the game Escape opens the menu on "Continue", Up wraps to
# "Quit". On the on-screen keyboard the first arrow shows the walked key on "1"; three
# Downs reach the shift key, five Rights "b", Return presses it. Then "o" and Return typed.
{
    echo "800 key Down"
    echo "900 key Return"
    echo "1700 key Return"
    echo "6000 key Escape"
    echo "6300 dump $w/menu.json"
    echo "6400 key Up"
    echo "6500 key Return"
    echo "9500 dump $w/over.json"
    t=9600
    for k in Down Down Down Down Right Right Right Right Right; do echo "$t key $k"; t=$((t + 60)); done
    echo "$t dump $w/walked.json"
    echo "$((t + 100)) key Return"
    echo "$((t + 400)) type o"
    echo "$((t + 600)) key Return"
    echo "$((t + 1200)) dump $w/named.json"
    echo "$((t + 1300)) key Return"
    echo "$((t + 2200)) dump $w/end.json"
    echo "$((t + 2300)) close"
} > "$w/name.txt"
grep -Eq ' (tap|move|down|up) ' "$w/name.txt" && fail "the name script has a pointer line"
run_game "$dir" "$w/name.txt"
expect "Escape opened the menu" "$(json "$w/menu.json" screenName)" "In-Game Menu"
expect "the menu starts on Continue" "$(json "$w/menu.json" menuSelection)" 1
expect "Quit ended the game on the game-over screen" "$(json "$w/over.json" screenName)" "GameOver"
expect "name entry done, stats shown on End" "$(json "$w/named.json" menuSelection)" 0
expect "End went to the title" "$(json "$w/end.json" screenName)" "Title"
entry="$(checks entry "$dir/data/scores.khs" 0)"
name="$(echo "$entry" | cut -d'|' -f2)"
expect "the name walked and typed" "$name" "Bo"
echo "keyboard_menus: ok"
