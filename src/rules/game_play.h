// Playing a game: every change comes as a move at a time, and the time between moves runs through GameAdvance.
//
// A game is its GameSession, changed only here: GameBegin starts it from a
// mode and a seed, GamePlayMove carries out one move (from the stylus, the
// mouse, the keyboard, a game pad, the example player, a script or a replay)
// at NowMs(), and GameAdvance runs the game's own time up to a given instant:
// the game step every 80 ms and the time limit, one instant at a time, so
// the game does the same whether a frame comes every millisecond or every
// second. The same mode, seed and timed moves therefore give the same game.
#pragma once

#include <cstdint>

#include "rules/example_player.h"
#include "rules/game_events.h"
#include "rules/game_move.h"
#include "rules/game_start.h"

constexpr uint32_t GameStepMs = 80;    // the game step comes when more than this has passed
constexpr uint32_t PausedStepMs = 15;  // the board's animations while paused, one frame's worth

// The best score of the high-score table (0 when it is empty), for the tips
// that speak of it; given before a game starts.
void GameSetBestScore(int32_t best);

// Starts a new game of a mode from a seed at NowMs() and deals its first
// shapes (five in Relaxing, otherwise one).
void GameBegin(GameMode mode, uint32_t seed);
// Continues the saved game at NowMs() (a new game of the mode set when it
// cannot be loaded, dealt like GameBegin's). True when
// the saved game was continued.
bool GameContinue();

// Runs the game's time up to now (nothing before a game has started, or for
// a time already run). Each instant in turn: the game step when more than
// GameStepMs have passed since the last, then, while the game runs, the time
// limit (a deal, a blocker, or the end of the game when nothing fits);
// while paused only the board's animations, every PausedStepMs.
void GameAdvance(uint32_t now);

// Runs the game's time up to NowMs(), then carries out the move. True when
// the move changed the game; a refused move (a shape that does not fit, a
// turn while paused, a move of an ended game) changes nothing but notes
// GameEventRefused. Every move taken goes to the recording (game_record.h).
//
// GameBegin, GameContinue, GameAdvance and GamePlayMove each note what they
// did in the game's events (game_events.h), which the scene reads after the call.
bool GamePlayMove(GameMove move);

// Ends the game: the dispensers fade out, the board is wiped, the pending
// points go into the score at once, and the message (at most 31 characters)
// is kept; bySave tells the game-over screen the game was saved.
void GameEnd(const char* message, bool bySave);

// One game step at NowMs(): play time and hints (while the game runs and is
// not paused), the board's animations and the score's count-up. The scene's
// ornaments (the glow, the bomb frame, the sparkle) follow the count of steps.
void GameStepNow();

// How a frame of an example game without screens ended.
enum ExampleFrameResult {
    ExampleFramePlaying = 0,
    ExampleFrameNoMove = 1,  // no dispenser free and nothing fits ("Example Over")
    ExampleFrameEnough = 2,  // more than ExamplePlacementLimit placements ("Enough Example!")
};

// What an example game run without screens keeps from frame to frame: the move
// the example player chose, and its pointer on the way to make it.
struct ExampleHand {
    GameMove move;  // kind MoveNone: none on its way
    ExamplePointer pointer;
};

// One frame of an example game run in memory, without screens: the game's time
// (GameAdvance), then the pointer's travel and the chosen move, or a thinking
// step. The caller moves the clock between frames and, once the result is
// not ExampleFramePlaying, ends the game. For tests, tools and benchmarks;
// the In Game screen runs the same pieces in its own frame.
ExampleFrameResult ExamplePlayFrame(ExampleHand* hand);
