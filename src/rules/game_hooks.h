// Game hooks: the seam through which the rules reach what belongs to screens (sounds, the fade, touch regions, the best score).
//
// The rules never include the sound, screen or front-end modules. The
// in-game screens and the front end fill GameHooksInstalled at start-up; until
// they do, harmless defaults stand in (silence, no fade, no touch regions, a
// best score of 0), so a whole game can run in
// memory in a test or a tool.
#pragma once

#include <cstdint>

#include "core/game_sounds.h"

// Play flags of a game sound.
enum : int {
    GameSoundNormal = 0,
    GameSoundHigh = 4,  // high priority
    GameSoundLow = 16,  // low priority
};

struct GameHooks {
    // Plays a game sound (slot 0..12) with play flags. Default: silence.
    void (*playEffect)(int slot, int flags);
    // Starts the screen-change fade (a level change hides the new tiles behind it). Default: nothing.
    void (*requestFade)();
    // Registers the in-game touch regions (board cells, dispensers, score bar). Default: nothing.
    void (*registerTouchRegions)();
    // The best score of the high-score table (its first entry). Default: 0.
    int32_t (*bestScore)();
};

// The hooks in use. Set any member; a null member falls back to its default.
extern GameHooks GameHooksInstalled;
// Puts every hook back to its default.
void GameHooksReset();

// Calls through GameHooksInstalled, using the default for a null member.
void GamePlayEffect(int slot, int flags);
void GameRequestFade();
void GameRegisterTouchRegions();
int32_t GameBestScore();
