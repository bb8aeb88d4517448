// Example player: the computer plays the example game, choosing, turning and placing shapes with the same moves as the stylus.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/game_move.h"

// The screen an example game goes back to when it ends (GameSession::returnScreen).
enum : int {
    ExampleReturnTitle = 0,
    ExampleReturnChooseLevel = 1,
    ExampleReturnInstructions = 2,
};

// Hands the game to the example player: playerControlled false, returnScreen
// (an ExampleReturn value), no placements yet, the first thinking step after 1100 ms.
void StartExample(int returnScreen);
// Gives the game back to the player (playerControlled true): the next game is the player's own.
void StopExample();
// One thinking step: choose a dispenser whose shape fits, take it, then turn
// it until its best placement needs no turn, and place it. Returns the move
// it chose to make next (kind MoveNone while it is still choosing).
GameMove ExampleThink();
// True when more than thinkDelay ms have passed since the last thinking step.
bool ExampleThinkDue();
// One thinking step now, then the next one 8 ms sooner (down to every 20 ms).
// The example game takes it as a move (MoveThink); the move it chose is noted
// as GameEventExampleMove.
void ExampleThinkNow();
// The move the last thinking step chose, from the events of the last
// operation; kind MoveNone when there is none.
GameMove ExampleMoveChosen();
// The best placement of shape over its four turns (the shape is turned four
// times and ends as it began). True with x0, y0 only when the best placement
// is in the shape's present orientation.
bool FindBestPlacement(Shape* shape, int* x0, int* y0);
// The heuristic score of an occupancy grid (81 bytes in the board's cell
// order: 0 empty, 1 occupied, 2 the shape being tried).
int32_t ScorePlacement(const uint8_t grid[BoardCells]);
// The example player's pointer: where it shows on the screen, and the frames
// it still rests before acting. Whoever runs an example keeps one (the In Game
// screen, or ExamplePlayFrame's caller); it is no part of the game, but its
// travel sets when the example's moves are made.
struct ExamplePointer {
    int16_t x = 0;
    int16_t y = 0;
    int32_t wait = 0;
};
// One frame of pointer travel towards (tx, ty): a sixth of the way, at least
// 7 pixels. True once it has arrived and rested four frames.
bool MovePointerTowards(ExamplePointer* pointer, int tx, int ty);
// Where the pointer travels for a move (the screen position the stylus would
// touch to make it); where it is for a move that needs no travel.
void ExampleMoveTarget(const GameMove& move, const ExamplePointer& pointer, int* tx, int* ty);

// Placements after which the example ends ("Enough Example!").
constexpr int ExamplePlacementLimit = 60;
