// Undo and saved game: the 968-byte snapshot of the game taken before every placement, the undo rule, and the saved game "zentback.dat".
#pragma once

#include <cstdint>

#include "core/files.h"

constexpr uint32_t SnapshotSize = 968;     // bytes of the image
constexpr uint32_t SnapshotWritten = 431;  // bytes a snapshot writes; the rest are kept
constexpr uint8_t SnapshotVersion = 7;
constexpr int RestoreLimit = 3;  // times one game may be brought back

// Allocates the snapshot buffer if needed (false if that fails) and marks it empty.
bool DiscardSnapshot();
// lastPlacementTime = now; unless the game has ended, writes the game into
// the buffer. False when ended or no buffer can be had.
bool TakeSnapshot();
// True when the buffer holds a game of this version whose values are all in
// range, and one more restore stays within RestoreLimit; then restoreCount is
// set to the image's count + 1.
bool SnapshotUsable();
// When SnapshotUsable, copies the image back into the game. Removals running
// on the board end: the board is exactly the one of the image.
bool RestoreSnapshot();
// The undo key: within 9 s of the last placement and not within 32 s of the
// last undo, brings back the game of before that placement for 30 points and
// works out the fits flags for it. A late attempt discards the snapshot.
// True when it undid the move.
bool UndoLastMove();

// Why the undo key would do nothing now, without changing anything.
enum UndoRefusal {
    UndoAllowed = 0,
    UndoTooSoon,      // an undo succeeded less than 32 s ago
    UndoNoPlacement,  // no placement to undo (none yet, or already undone or given up)
    UndoTooLate,      // more than 9 s have passed since the placement
    UndoNoneLeft,     // the game has been brought back as often as it may
};
UndoRefusal UndoRefusalNow();
// The last instant (NowMs) at which the last placement is still within the
// time for undoing it; false when there is none.
bool UndoAllowedUntil(uint32_t* tick);
// The most bytes of recording a saved game holds after its image: what keeps
// the whole file within the size every reader of zentback.dat takes (older
// versions read the image and pass over the rest).
constexpr uint32_t SavedRecordingLimit = (64u << 10) - SnapshotSize - FileDigestLength;
// Writes the game to "zentback.dat" in the user folder and seals it: the
// image, the game's generator and seed after it (bytes SnapshotWritten on),
// and after the image the `length` bytes of `recording` (none when null or
// longer than SavedRecordingLimit), all in one file replaced whole. The undo
// snapshot is left as it is. False when the game has ended or the file cannot
// be written (the old file is then kept and one line on standard error says
// why). The game's save with its recording is SaveGame (game_resume.h).
bool SavedGameWrite(const uint8_t* recording, uint32_t length);
// Whether the game SavedGameWrite wrote has reached the place that keeps it beyond
// this run (FileKeptState): at once on the desktop; in a browser page a frame
// or two later, or never when its storage refuses the write.
FileKeep SavedGameKept();
// Empties the snapshot and removes the saved-game file.
void EraseSavedGame();
// Whether "Continue Last Game" can be offered: the file is sealed, holds a
// usable game and is whole. Reads it into the buffer.
bool SavedGameAvailable();
// Reads the saved game into the game session. False, with the session
// untouched, when it cannot be continued. The game's generator and seed come
// back with it when the file holds them (saves before the generator was kept
// do not); otherwise the generator is left as the caller set it.
bool LoadSavedGame();
// The recording the last read of the file found after its image (length 0
// and null when none): bytes from the file, not checked.
const uint8_t* SavedGameRecording(uint32_t* length);
// Whether the game in the session now, saved, would give the very image and
// generator of the file last read.
bool SavedGameMatches();

// Whether saving, erasing and loading touch "zentback.dat" (on at start). A
// replay being checked turns them off: its saves and erasures stay in memory.
// With them off, SavedGameWrite keeps the game in memory and LoadSavedGame
// reads it from there (SavedGameAvailable stays false); switching drops it.
void SavedGameUseFiles(bool use);
bool SavedGameUsesFiles();

// The snapshot buffer (SnapshotSize bytes), or null before first use. For
// tests and tools.
uint8_t* SnapshotBuffer();
