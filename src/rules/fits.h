// Fit detection and hints: whether each shape on offer can still be placed, the glow of those that cannot, and the hint schedule.
#pragma once

#include <cstdint>

#include "rules/board.h"

// True when every box of shape, with its cell (0, 0) on board cell (x0, y0),
// lies on the board on an empty cell (a running removal counts as empty).
bool ShapeFitsAt(const Shape& shape, int x0, int y0);
// The number of (turn, x0, y0) combinations, four turns and offsets 0..8, at
// which the shape fits on the board. 0 for a shape that fits nowhere.
int32_t CountFits(const Shape& shape);
// Sets `fits` of the held shape and every dispenser (-1 for an empty record)
// and returns the sum of their counts: 0 when nothing on offer fits.
int32_t UpdateFitFlags();
// Whether shapes that fit nowhere glow: Bad Shapes Glow "Yes" always, "Easy"
// in Easy and Relaxing games, "Never" never.
bool GlowEnabled();
// The hint schedule, once per game step while the player plays the In Game
// screen and the game has not ended (otherwise nothing).
void CheckHints();
// While nothing but the play time changes (no move, no new score): the
// smallest play-tick count, from the next step's on, at which CheckHints may
// ask for a hint that can still be shown; -1 when it will ask for none.
int32_t HintsNextRequestTicks();
// The hint marks at the start of a game: all set for a continued game (the
// best-score mark when the restored score already beats the best), all
// cleared for a new one.
void ResetHintMarks(bool continued);
