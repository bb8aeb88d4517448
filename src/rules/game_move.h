// Game moves: one input of a game as a value, whatever gave it (the stylus, the mouse, the keyboard, a pad, the example player, a script, a replay).
#pragma once

#include <cstdint>

// The kinds of move.
enum GameMoveKind : uint8_t {
    MoveNone = 0,
    MoveTurnClockwise = 1,
    MoveTurnCounterClockwise = 2,
    MoveDispenser = 3,   // take from, exchange with or put back into dispenser a
    MovePlace = 4,       // set the held shape with its cell (0, 0) on (a, b)
    MoveAskShape = 5,    // ask for a shape in the empty dispenser a
    MoveUndo = 6,        // the undo key
    MovePause = 7,       // the pause or the menu opens (again, from the options); a: 1 by the pause key, 2 the menu key
    MoveResume = 8,      // play goes on; a as for MovePause
    MoveThink = 9,       // one thinking step of the example player
    MoveQuit = 10,       // "Quit": the game ends, the saved game is erased
    MoveSave = 11,       // "Save": a = 1 when the file was written (the game ends), 0 when not
    MoveEndExample = 12, // a tap ends the example game
    MoveHoldLimit = 13,  // a = 1: the time limit holds still (a panel to read); 0: it runs on
    MoveContinue = 14,   // in a recording: the game was saved here and goes on continued
    GameMoveKindCount = 15,
};

struct GameMove {
    uint8_t kind = MoveNone;
    int8_t a = 0;
    int8_t b = 0;
};
