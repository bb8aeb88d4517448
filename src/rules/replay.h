// Replays: a recorded game as a file (the version, the mode, the seed and the timed moves, with checks), read back under strict bounds, and played again from its seed.
//
// A replay holds no board, only what the player did and when; playing it
// again from the seed gives the same game, move for move, as long as the
// rules are those of its version. Every few moves it holds the score and a
// check of the whole game, so a replay that goes out of step says at which
// move. Playing a replay never touches the player's files, the recording of
// the game in progress, or (for a check) the screens and sounds.
#pragma once

#include <cstdint>

#include "rules/game_record.h"

constexpr uint32_t ReplayFormatVersion = 1;
// The format of a game saved and continued (MoveContinue): the same layout,
// which a version that cannot play a continue refuses as another version's.
constexpr uint32_t ReplayFormatContinued = 2;
// The largest replay file read: far above a recording's fullest table.
constexpr uint32_t ReplayFileLimit = 1u << 20;
// Bytes a replay of a full recording can take, at most.
constexpr uint32_t ReplayEncodedCapacity = 64 + 8 * RecordMoveCapacity + 10 * (RecordMoveCapacity / RecordCheckEvery);

// Writes a complete recording as the bytes of a replay file. Returns the
// length, or 0 when the recording is not complete or out does not hold it.
uint32_t ReplayEncode(const GameRecording& recording, uint8_t* out, uint32_t capacity);
// Writes the recording in progress as the bytes of a replay that ends at
// endTime (ms since the start, no earlier than its last move) with the game's
// score and check now: the recording so far of a game being saved. 0 when
// not recording or out does not hold it.
uint32_t ReplayEncodeSoFar(const GameRecording& recording, uint32_t endTime, uint8_t* out, uint32_t capacity);
// Reads the bytes of a replay file into *recording. False, with a short
// reason (never bytes of the file) in *reason, for anything but a whole,
// undamaged replay of this version: any bytes at all are safe to give.
bool ReplayDecode(const uint8_t* bytes, uint32_t length, GameRecording* recording, const char** reason);

// The replay of the last finished game, in the player's folder.
constexpr const char* ReplayLastName = "last.rpl";

// Writes a complete recording as a replay file of the player's folder, whole
// (the old file stays until the new one is complete). False, after one line
// on standard error, when it cannot be written; nothing for an incomplete one.
bool ReplaySaveUser(const char* name, const GameRecording& recording);
// Reads a replay file into *recording: of the player's folder when user is
// set, else a path as given (a portable copy's folder in front of a relative
// one). Refuses, with the reason in *reason, anything that is not a regular
// file of at most ReplayFileLimit bytes holding a whole replay of this
// version; never waits on a pipe or a device.
bool ReplayLoad(const char* name, bool user, GameRecording* recording, const char** reason);
// A recording to load replays into (the live one belongs to the game in progress).
GameRecording& ReplayScratch();

// A replay being played again, move by move.
struct ReplayRun {
    const GameRecording* replay = nullptr;
    uint32_t next = 0;        // the next move to carry out
    uint32_t time = 0;        // ms since the start played so far
    bool outOfStep = false;   // a move was refused or a check differed
    uint32_t badMove = 0;     // then: the first move out of step, counted from 1 (moveCount + 1: the end)
    bool finished = false;    // played to its end
};

// Starts playing a replay again in the game session at NowMs() = its start
// time held: a fresh game of its mode and seed. The caller keeps the replay
// alive until the run ends. Saving, erasing and loading the saved game stay
// in memory, and nothing is recorded, until ReplayRunEnd.
void ReplayRunBegin(ReplayRun* run, const GameRecording* replay);
// Plays on up to `upTo` ms since the start (the end at most): each move at
// its time, then the game's time. Checks every check and, at the end, the
// final score and check. Returns false once out of step (and stays there).
// The game's events (game_events.h) then hold all that the run did.
bool ReplayRunTo(ReplayRun* run, uint32_t upTo);
// Ends playing: the player's files and the recording are used again.
void ReplayRunEnd(ReplayRun* run);
// The ms of the next move after `time`, or the end's time when none is left.
uint32_t ReplayNextMoveTime(const ReplayRun& run);

// The result of checking a replay from start to end.
struct ReplayCheck {
    bool ok = false;
    int32_t finalScore = 0;   // the score the replay ended with when played again
    uint32_t badMove = 0;     // the first move out of step, from 1; moveCount + 1 for the end
};
// Plays a replay through without screens or sounds and checks it. The game
// session and the tips are as they were afterwards.
ReplayCheck ReplayVerify(const GameRecording& replay);
