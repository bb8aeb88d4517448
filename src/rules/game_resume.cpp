// Saving and continuing a game with its recording.
#include "rules/game_resume.h"

#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/game_files.h"
#include "core/memory_pool.h"
#include "rules/board.h"
#include "rules/game_play.h"
#include "rules/game_record.h"
#include "rules/replay.h"
#include "rules/saved_game.h"

namespace {

// The recording read back with a saved game.
GameRecording& SavedRecording() {
    static GameRecording* saved = new GameRecording;
    return *saved;
}

// Whether the recording in progress is the one of the game in the session.
bool RecordingOfThisGame() {
    const GameRecording& r = Recording;
    const GameSession& g = Game;
    return r.active && !r.example && g.playerControlled && g.clockRunning && r.seed == g.seed &&
           r.mode == static_cast<uint8_t>(GameModeNow());
}

// Reads the recording of the saved game into *saved when it plays again, in
// memory, to the very game the file holds. Otherwise *why says what is wrong
// with the recording, or stays null when the file holds none (an older save).
bool ReadSavedRecording(GameRecording* saved, const char** why) {
    *why = nullptr;
    if (!SavedGameAvailable()) return false;
    uint32_t length = 0;
    const uint8_t* bytes = SavedGameRecording(&length);
    if (!bytes) return false;
    if (!ReplayDecode(bytes, length, saved, why)) return false;
    *why = "of another game";
    if (saved->example) return false;
    ReplayRun run;
    ReplayRunBegin(&run, saved);
    const bool inStep = ReplayRunTo(&run, saved->endTime) && run.finished;
    const bool matches = inStep && SavedGameMatches();
    ReplayRunEnd(&run);
    if (matches) *why = nullptr;
    return matches;
}

// The continued game goes on being recorded from the saved recording.
void ResumeRecording(const GameRecording& saved) {
    if (saved.moveCount >= static_cast<uint32_t>(RecordMoveCapacity)) return;
    GameRecording& r = Recording;
    std::memcpy(r.moves, saved.moves, sizeof r.moves[0] * saved.moveCount);
    std::memcpy(r.checks, saved.checks, sizeof r.checks[0] * (saved.moveCount / RecordCheckEvery));
    r.mode = saved.mode;
    r.seed = saved.seed;
    r.example = false;
    r.moveCount = saved.moveCount;
    // The time between the save and the continue is not the game's: its
    // times run on from the instant of the save.
    r.startTime = Game.startTime - saved.endTime;
    r.endTime = 0;
    r.finalScore = 0;
    r.finalCheck = 0;
    r.overflow = false;
    r.complete = false;
    r.active = true;
    r.moves[r.moveCount++] = RecordedMove{saved.endTime, MoveContinue, 0, 0};
    if (r.moveCount % RecordCheckEvery == 0)
        r.checks[r.moveCount / RecordCheckEvery - 1] = RecordedCheck{Game.score + Game.pendingPoints, GameCheckValue()};
}

}  // namespace

bool SaveGame() {
    const GameSession& g = Game;
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (RecordingOfThisGame()) {
        bytes = static_cast<uint8_t*>(PoolAlloc(SavedRecordingLimit, 0));
        if (bytes) length = ReplayEncodeSoFar(Recording, g.clock - Recording.startTime, bytes, SavedRecordingLimit);
    }
    const bool saved = SavedGameWrite(bytes, length);
    if (bytes) PoolFree(bytes);
    return saved;
}

bool GameResume() {
    GameRecording& saved = SavedRecording();
    const char* why = nullptr;
    bool recorded = ReadSavedRecording(&saved, &why);
    const bool continued = GameContinue();
    if (!continued) return false;
    if (recorded && saved.mode != static_cast<uint8_t>(GameModeNow())) {
        recorded = false;
        why = "of another game";
    }
    if (recorded) {
        ResumeRecording(saved);
    } else if (why) {
        // Only a recording that is there and wrong is worth a word; an older
        // version's save simply holds none.
        char reason[96];
        std::snprintf(reason, sizeof reason, "its recording is %s", why);
        FileReport(GameFileName(GameFileSavedGame), reason, "the continued game is not recorded");
    }
    return true;
}
