// Starting a game: a fresh board for the mode chosen, or the saved game continued.
#pragma once

// Starts a game of the mode already set. With continueSaved, the saved game
// is loaded if it can be (otherwise a new game starts); either way the saved
// game is then erased. The caller deals the first shapes.
void StartGame(bool continueSaved);
