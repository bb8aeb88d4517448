// Watch screen: a replay played again on the board, with pause, step, speeds 1x to 8x, skip to the end and back.
//
// The replay plays in the game session from its seed; the game the session
// held before (and the player's saved game, tips and recording) come back
// when the screen is left. Controls: the bar over the top of the frame (tap a
// control), Left and Right to choose a control and Return to use it (a pad's
// d-pad and A), P or Space to pause, Escape (a pad's B) to leave.
#pragma once

#include <cstdint>

#include "rules/game_record.h"

// Watch the replay next time the Watch screen is entered, then go to the
// return screen. The replay must stay alive while it is watched.
void WatchSetReplay(const GameRecording* replay, uint8_t returnScreen);

bool WatchEnter(uint8_t argument);
void WatchRun();

// Registers the Watch screen with the screen manager.
void WatchScreenRegister();

// What the screen is doing, for tests and the state dump.
struct WatchState {
    bool watching = false;
    bool paused = false;
    int speed = 1;          // 1, 2, 4 or 8
    uint32_t time = 0;      // ms of the game played so far
    bool over = false;      // the end is reached (or it went out of step)
    bool outOfStep = false;
    uint32_t badMove = 0;
    int focus = 0;          // the control Left and Right have chosen
};
const WatchState& WatchNow();
