// Game sounds: the sound slots the game's thirteen effects are loaded into, shared by the scene and the sound module.
#pragma once

// The game's sound slots, as start-up loads them.
enum : int {
    GameSoundRemove = 0,      // "remove.wav": lines removed
    GameSoundAppear = 1,      // "appear.wav": a shape dealt
    GameSoundRotate = 2,      // "rotate.wav"
    GameSoundPlace = 3,       // "place.wav"
    GameSoundBad = 4,         // "bad.wav": blocker dropped, game over, menu choices
    GameSoundPick = 5,        // "pick.wav"
    GameSoundSwap = 6,        // "swap.wav"
    GameSoundDrop = 7,        // "drop.wav"
    GameSoundExplode = 8,     // "explode.wav"
    GameSoundBlockClear = 9,  // "blockclear.wav": a solid square removed
    GameSoundMenu = 10,       // "menu.wav"
    GameSoundClick = 11,      // "click.wav"
    GameSoundOops = 12,       // "oops.wav": undo
    GameSoundCount = 13,
    GameSoundNone = -1,  // where a sound may be asked for: none
};

// Play flags of a game sound (PlayEffect).
enum : int {
    GameSoundNormal = 0,
    GameSoundHigh = 4,  // high priority
    GameSoundLow = 16,  // low priority
};
