// Move rules: taking, turning and placing shapes, and resolving the board (solid squares, bombs, full lines) with points.
#pragma once

#include <cstdint>

#include "rules/board.h"

// Takes, exchanges or puts back the shape of dispenser k (0..4) with the held
// shape. Ignored within 700 ms of the last take or exchange while a shape is
// held, and for k outside 0..4.
void SwapWithDispenser(int k);
// Turn the held shape a quarter turn, with animation; only while a shape is
// held and the In Game screen is current.
void RotateHeldClockwise();
void RotateHeldCounterClockwise();
// Sets the held shape into the board with its cell (0, 0) on (x0, y0), takes
// the undo snapshot first, resolves the board and counts the points. False,
// with nothing changed and no sound, when nothing is held or it does not fit.
bool PlaceHeldShape(int x0, int y0);
// Removes solid squares of one colour (6, 5, then 4 wide), blasts bombs lying
// next to bombs, then removes full columns and rows, with their points.
void ResolveClears();
// Explodes a bomb at (x, y): 10 points, the 5 by 5 square around it removed
// (blockers too), the blast animation a little further out.
void BlastAt(int x, int y);
// One game step of removal countdowns (with chain explosions and the cleared
// box count), dispenser fades and the end of turn animations. A chain
// explosion frees cells, so the fits flags are worked out again after one.
void StepBoardAnimations();
// Starts the removal of every cell, dissolving the board from its centre: the end of a game.
void WipeBoard();
