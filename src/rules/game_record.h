// Game record: the game being played as it is played — its mode, seed and start, every move at its time, and a check of the game every few moves.
//
// The recording fills as the moves come (GamePlayMove records each one) and
// costs a few bytes of a fixed table per move. A replay file (replay.h) is
// this recording written out; verifying it plays the same moves at the same
// times from the same seed and compares the checks.
#pragma once

#include <cstdint>

#include "rules/board.h"

// The version of the rules a recording was made with. Any change that can
// change a game for the same seed and moves (a rule, a number, the order of
// the draws) must raise it: a replay of another version is refused rather
// than shown going wrong.
constexpr uint32_t GameRulesVersion = 1;

constexpr int RecordMoveCapacity = 32768;  // about two hours of brisk play
constexpr int RecordCheckEvery = 16;       // moves between two checks
constexpr uint32_t RecordLongestMs = 24u * 60 * 60 * 1000;  // a game longer than a day is not kept

struct RecordedMove {
    uint32_t time;  // ms since the game began
    uint8_t kind;   // GameMoveKind
    int8_t a;
    int8_t b;
};

struct RecordedCheck {
    int32_t score;   // score + pending points after the move
    uint32_t check;  // GameCheckValue after the move
};

struct GameRecording {
    bool active = false;    // a game is being recorded
    bool complete = false;  // the game ended and its end is recorded
    bool overflow = false;  // more moves than the table holds: not kept
    bool example = false;   // the example player played it
    uint8_t mode = 0;       // GameMode
    uint32_t seed = 0;
    uint32_t startTime = 0;  // NowMs when it began
    uint32_t moveCount = 0;
    RecordedMove moves[RecordMoveCapacity];
    RecordedCheck checks[RecordMoveCapacity / RecordCheckEvery];
    uint32_t endTime = 0;  // ms since the start at which the final score was read
    int32_t finalScore = 0;
    uint32_t finalCheck = 0;
};

// The recording of the game in progress (or the last one, once ended).
extern GameRecording Recording;

// A check of everything that decides the game from here: the board, the
// shapes on offer and held, the score and pending points, progress, level,
// counts, the time limit's base and the game's generator.
uint32_t GameCheckValue();
// Starts recording the game just begun (its mode, seed and start from Game).
void RecordBegin();
// While suspended (a replay being played again), nothing is recorded and the
// recording in progress is left as it is.
void RecordSuspend(bool suspend);
// Stops recording without an end: the game cannot be watched again.
void RecordDrop();
// Adds a move at NowMs(); every RecordCheckEvery moves adds a check. Nothing
// when not recording; past the table's end the recording is dropped.
void RecordMove(uint8_t kind, int8_t a, int8_t b);
// The final score has been read (the game-over screen comes): records the
// time, the score and a last check, and completes the recording.
void RecordFinish();
