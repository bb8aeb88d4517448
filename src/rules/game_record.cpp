// Game record: the moves of the game in progress, with checks, for its replay.
#include "rules/game_record.h"

#include <cstring>
#include <initializer_list>

#include "core/clock.h"

// Keeps one recording at a time, moved through its states by two flags. RecordBegin makes it
// active, RecordMove appends to it while it stays active, and RecordFinish closes it as complete;
// RecordDrop or an overflow leaves it neither, so later moves and the finish are ignored until a
// new begin. GameCheckValue condenses the session into 32 bits that a replay can compare.
GameRecording Recording;

namespace {
bool suspended = false;
}  // namespace

void RecordSuspend(bool suspend) { suspended = suspend; }

namespace {

struct Fnv {
    uint32_t h = 2166136261u;
    // FNV-1a: the xor comes before the multiply, and the result depends on the order of the bytes.
    void Byte(uint8_t b) { h = (h ^ b) * 16777619u; }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) Byte(b[i]);
    }
    void Word(uint32_t v) {
        // Low byte first by shifting, so the value does not depend on the machine's byte order.
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
};

void HashShape(Fnv* f, const Shape& s) {
    f->Byte(static_cast<uint8_t>(s.present));
    // An empty place adds its presence byte alone, so stale fields of a cleared shape cannot alter
    // the check.
    if (!s.present) return;
    f->Byte(static_cast<uint8_t>(s.pattern));
    f->Byte(static_cast<uint8_t>(s.colour));
    f->Bytes(s.cells, sizeof s.cells);
}

}  // namespace

uint32_t GameCheckValue() {
    const GameSession& g = Game;
    Fnv f;
    for (const BoardCell& c : g.board.cells) {
        f.Byte(static_cast<uint8_t>(c.content));
        f.Byte(static_cast<uint8_t>(c.removedContent));
        f.Byte(static_cast<uint8_t>(c.removalTimer));
    }
    for (const Shape& s : g.dispensers) HashShape(&f, s);
    HashShape(&f, g.held);
    // The timer goes in relative to the start, so a replay begun at another clock time can still
    // match.
    for (uint32_t v : {static_cast<uint32_t>(g.score), static_cast<uint32_t>(g.pendingPoints),
                       static_cast<uint32_t>(g.progress), uint32_t{g.progressEvents},
                       static_cast<uint32_t>(g.level), uint32_t{g.boxesCleared}, uint32_t{g.shapesPlaced},
                       static_cast<uint32_t>(g.baseTimeLimit), g.timerStart - g.startTime})
        f.Word(v);
    f.Bytes(g.rng.u, sizeof g.rng.u);
    f.Word(static_cast<uint32_t>(g.rng.i97));
    return f.h;
}

void RecordBegin() {
    if (suspended) return;
    GameRecording& r = Recording;
    const GameSession& g = Game;
    r.active = true;
    r.complete = false;
    r.overflow = false;
    r.example = !g.playerControlled;
    r.mode = static_cast<uint8_t>(GameModeNow());
    r.seed = g.seed;
    r.startTime = g.startTime;
    // Old table entries stay; only those below moveCount belong to this game.
    r.moveCount = 0;
    r.endTime = 0;
    r.finalScore = 0;
    r.finalCheck = 0;
}

void RecordDrop() {
    if (suspended) return;
    Recording.active = false;
    Recording.complete = false;
}

void RecordMove(uint8_t kind, int8_t a, int8_t b) {
    GameRecording& r = Recording;
    if (suspended || !r.active) return;
    // Times are unsigned differences from startTime, so they survive a wrap of the clock.
    if (r.moveCount >= static_cast<uint32_t>(RecordMoveCapacity) || NowMs() - r.startTime > RecordLongestMs) {
        r.overflow = true;
        r.active = false;
        return;
    }
    r.moves[r.moveCount] = RecordedMove{NowMs() - r.startTime, kind, a, b};
    ++r.moveCount;
    if (r.moveCount % RecordCheckEvery == 0) {
        const GameSession& g = Game;
        // Move 16 fills checks[0], move 32 checks[1]; the last possible move, 32768, fills
        // checks[2047], the final entry.
        r.checks[r.moveCount / RecordCheckEvery - 1] = RecordedCheck{g.score + g.pendingPoints, GameCheckValue()};
    }
}

void RecordFinish() {
    GameRecording& r = Recording;
    if (suspended || !r.active) return;
    r.endTime = NowMs() - r.startTime;
    if (r.endTime > RecordLongestMs) {
        r.overflow = true;
        r.active = false;
        return;
    }
    // GameEnd has already added the pending points to the score.
    r.finalScore = Game.score;
    r.finalCheck = GameCheckValue();
    r.active = false;
    r.complete = true;
}
