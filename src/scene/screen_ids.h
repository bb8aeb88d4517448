// The game's screens by number: the state dump's "screen". Each screen registers itself with the
// screen manager under its number, with its name (the dump's "screenName").
//
// Adding a screen: its number here, and a file with its enter and run that registers it (the
// front end's list in RegisterGameScreens calls every file's registration).
#pragma once

#include <cstdint>

// 5 has no screen.
enum ScreenId : uint8_t {
    ScreenInGame = 0,
    ScreenPaused = 1,
    ScreenInGameMenu = 2,
    ScreenChooseLevel = 3,
    ScreenTitle = 4,
    ScreenGameIntro = 6,
    ScreenHighScores = 7,
    ScreenGameOver = 8,
    ScreenInstructions = 9,
    ScreenOptions = 10,
    ScreenWatch = 11,     // a replay played again
    ScreenPlayCode = 12,  // a game code typed or pasted
    ScreenStatistics = 13,
    ScreenCalendar = 14,
};
