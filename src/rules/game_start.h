// Starting a game: a fresh board for the mode chosen, or the saved game continued.
#pragma once

#include <cstdint>

#include "rules/board.h"

// Starts a game of the mode already set. With continueSaved, the saved game
// is loaded if it can be (otherwise a new game starts); either way the saved
// game is then erased. The caller deals the first shapes. True when the
// saved game was continued.
bool StartGame(bool continueSaved);

// Sets the difficulty and the Relaxing flag of a mode (an unknown mode is Easy).
void GameModeSet(GameMode mode);

// Starts a new game of a mode whose deals follow from seed and the moves
// alone: the game's generator is seeded with it first. The caller deals the
// first shapes, as for StartGame.
void StartNewGame(GameMode mode, uint32_t seed);
