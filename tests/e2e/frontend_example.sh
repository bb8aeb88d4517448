#!/usr/bin/env bash
# The example game: started from the level choice or from the first start's offer, ended by
# a tap, and followed by the screen it was started from.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1

# From Choose Level: "Play Game", then "Watch Example Game" (120, 150).
dir="$(new_program_dir level)"
write_config "$dir" Plays=7
cat > "$E2E_WORK/level.txt" <<SCRIPT
1000 tap 120 125
2000 tap 120 150
2500 dump $E2E_WORK/intro.json
9000 dump $E2E_WORK/playing.json
9100 tap 60 200
9500 dump $E2E_WORK/ended.json
13000 dump $E2E_WORK/back.json
13100 close
SCRIPT
run_game "$dir" "$E2E_WORK/level.txt"
expect "screen after Watch Example Game" "$(json "$E2E_WORK/intro.json" screenName)" "Game Intro"
expect "difficulty of the example" "$(json "$E2E_WORK/intro.json" difficulty)" 4
expect "screen while the example plays" "$(json "$E2E_WORK/playing.json" screenName)" "In Game"
expect "the computer plays" "$(json "$E2E_WORK/playing.json" playerControlled)" False
expect "a tap ends it" "$(json "$E2E_WORK/ended.json" endMessage)" "Example Ended"
expect "back to the level choice" "$(json "$E2E_WORK/back.json" screenName)" "Choose Level"
expect "the player plays again" "$(json "$E2E_WORK/back.json" playerControlled)" True

# From the first start's offer: back on the title, which now shows the menu, where
# (120, 150) is "High Scores".
dir="$(new_program_dir offer)"
cat > "$E2E_WORK/offer.txt" <<SCRIPT
1000 tap 120 150
9000 dump $E2E_WORK/offer_playing.json
9100 tap 60 200
13000 dump $E2E_WORK/offer_back.json
13100 tap 120 150
13800 dump $E2E_WORK/offer_menu.json
13900 close
SCRIPT
run_game "$dir" "$E2E_WORK/offer.txt"
expect "the offer starts the example" "$(json "$E2E_WORK/offer_playing.json" playerControlled)" False
expect "back to the title" "$(json "$E2E_WORK/offer_back.json" screenName)" "Title"
expect "the title shows the menu now" "$(json "$E2E_WORK/offer_menu.json" screenName)" "Hi-Scores"
echo "frontend_example: ok"
