// Dealer: which dispenser is filled next and the shape it receives.
#pragma once

#include "rules/board.h"

// Fills target with a new shape: a pattern drawn from 0..min(70, cap), a
// colour from a range that grows with the level, outside Relaxing sometimes a
// bomb in place of one box, and 0 to 3 random turns. The pattern always
// differs from the one target holds; with constrained set it also differs from
// every shape on offer and keeps the mean pattern number of the shapes on
// offer near the middle of the range (for the first 100 draws). The pivot is
// not set. Draws from the process-wide generator in a fixed order, so one seed
// gives one game.
void GenerateShape(Shape* target, int32_t cap, bool constrained);

// Chooses a dispenser (the preferred one, else the middle one, else a random
// empty one), fills it, works out the fits flags and counts a progress event.
// False, with nothing changed, when no dispenser is free or Relaxing already
// has five shapes out (the held one included). With dealt, the dispenser filled.
bool DealShape(int* dealt = nullptr);
