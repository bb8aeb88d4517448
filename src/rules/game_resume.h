// Saving a game with its recording so far, and continuing it so that its recording goes on from the game's very start.
//
// The recording travels inside the saved game ("zentback.dat", after the image:
// saved_game.h), so one file replaced whole holds both and a kill at any
// instant leaves a saved game with its own recording or the old file. A
// continue plays the saved recording again in memory and takes it on only
// when it ends in the very game the file holds; a save of an older version,
// or one whose recording does not match, continues unrecorded.
#pragma once

// Saves the game in progress (SavedGameWrite) with its recording so far,
// ending at the game's own time. The recording is left out when there is
// none for this game or it would make the file too long for older readers.
// False when the game has ended or the file cannot be written.
bool SaveGame();

// Continues the saved game (GameContinue) and, when the recording saved with
// it plays again to the very game continued, goes on recording it: a
// MoveContinue at the instant of the save, then the moves from here on, on
// the game's own time without the time between. Otherwise the continued game
// is not recorded. True when the saved game was continued.
bool GameResume();
