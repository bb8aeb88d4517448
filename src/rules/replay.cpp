// Replays: the file format, its bounded reader, and playing a recording again.
#include "rules/replay.h"

#include <cstring>

#include "core/clock.h"
#include "core/files.h"
#include "core/memory_pool.h"
#include "core/text_bytes.h"
#include "rules/example_player.h"
#include "rules/game_events.h"
#include "rules/game_play.h"
#include "rules/info_tips.h"
#include "rules/saved_game.h"

namespace {

// The layout: "ZKRP", the format and rules versions, the mode (bit 7: the
// example player played), a spare byte, the seed and the start time (32 bits
// each), the move count; each move as the ms since the one before, a byte of
// kind (high four bits) and a + 4 (low four), and for a placement a byte of
// b + 4; the checks, one per RecordCheckEvery moves, as score and check
// value; the end's time, score and check; then a check of all the bytes
// before it. Counts and times are variable-length (seven bits a byte, low
// first), scores zigzagged so a negative one stays short.
constexpr uint8_t Magic[4] = {'Z', 'K', 'R', 'P'};
constexpr uint8_t ExampleBit = 0x80;

// 32-bit FNV-1a, multiplying modulo 2^32. Encode and ReplayDecode both run it over the bytes
// before the final word, so a change here makes existing replays unreadable.
uint32_t Fnv(const uint8_t* p, uint32_t n) {
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// Writes into a fixed buffer. Once a byte does not fit, ok stays false and pos stops at capacity,
// so Encode can write everything without testing each call and look at ok at the end.
struct Writer {
    uint8_t* out;
    uint32_t capacity;
    uint32_t pos = 0;
    bool ok = true;
    void Byte(uint8_t b) {
        if (pos >= capacity) {
            ok = false;
            return;
        }
        out[pos++] = b;
    }
    void Word(uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Seven bits at a time, low first, with the top bit set on each byte but the last: 300 becomes
    // 0xAC, 0x02, and 0 still takes one byte.
    void Count(uint32_t v) {
        while (v >= 0x80) {
            Byte(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<uint8_t>(v));
    }
    // Zigzag: the sign moves to the lowest bit, so 1 becomes 2, -1 becomes 1 and -3 becomes 5. The
    // shift is done unsigned to avoid overflow.
    void Signed(int32_t v) {
        Count((static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31));
    }
};

// The counterpart of Writer. Reading past the end gives 0 and clears ok for good, so a caller may
// read several fields and test ok once, but must do so before relying on them.
struct Reader {
    const uint8_t* in;
    uint32_t length;
    uint32_t pos = 0;
    bool ok = true;
    uint8_t Byte() {
        if (pos >= length) {
            ok = false;
            return 0;
        }
        return in[pos++];
    }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t{Byte()} << (8 * i);
        return v;
    }
    uint32_t Count() {
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const uint8_t b = Byte();
            // Four groups of seven fill 28 bits, which leaves the fifth byte room for four. The
            // test also catches a set continuation bit, so a sixth byte is never read.
            if (shift == 28 && b > 0x0F) ok = false;  // more than 32 bits
            v |= uint32_t{static_cast<uint8_t>(b & 0x7F)} << shift;
            if (!(b & 0x80) || !ok) return v;
        }
        ok = false;
        return 0;
    }
    // Undoes the zigzag: 5 has its low bit set, so 2 is xored with all ones and gives -3.
    int32_t Signed() {
        const uint32_t z = Count();
        return static_cast<int32_t>((z >> 1) ^ (0u - (z & 1)));
    }
};

// Whether a move's numbers are ones the game itself records; a continue
// only in the format that has it.
bool MoveValid(uint8_t kind, int a, int b, uint8_t format) {
    switch (kind) {
    case MoveContinue:
        return format >= ReplayFormatContinued && a == 0 && b == 0;
    case MoveDispenser:
    case MoveAskShape:
        return a >= 0 && a < DispenserCount && b == 0;
    case MovePlace:
        // The shape's cell (0, 0) may lie off the board when its filled cells do not, hence the
        // negative values. With 4 added the range becomes 1 to 12, which fits the four bits a has
        // in the file.
        return a >= -3 && a <= 8 && b >= -3 && b <= 8;
    case MoveSave:
    case MoveHoldLimit:
        return (a == 0 || a == 1) && b == 0;
    case MovePause:
    case MoveResume:
        return a >= 0 && a <= 2 && b == 0;
    case MoveTurnClockwise:
    case MoveTurnCounterClockwise:
    case MoveUndo:
    case MoveThink:
    case MoveQuit:
    case MoveEndExample:
        return a == 0 && b == 0;
    default:
        return false;
    }
}

// What a run puts aside while it plays, and gives back at its end.
struct RunSaved {
    GameSession game;
    InfoTip tips[InfoTipCount];
};
// Allocated by the first run and kept for later ones. There is a single slot, so runs must not
// overlap: a second ReplayRunBegin before ReplayRunEnd would replace the player's game with the
// replayed one.
RunSaved* Saved = nullptr;

}  // namespace

namespace {

// The bytes of a replay of the moves of r, ending at endTime with this score and check.
uint32_t Encode(const GameRecording& r, uint32_t endTime, int32_t finalScore, uint32_t finalCheck, uint8_t* out,
                uint32_t capacity) {
    if (r.moveCount > static_cast<uint32_t>(RecordMoveCapacity)) return 0;
    // Without this the unsigned endTime - last further down would wrap to a huge count.
    if (r.moveCount > 0 && endTime < r.moves[r.moveCount - 1].time) return 0;
    // A game that was saved and continued needs a reader that knows the
    // continue; any other keeps the first format, which every version reads.
    uint8_t format = static_cast<uint8_t>(ReplayFormatVersion);
    for (uint32_t i = 0; i < r.moveCount; ++i)
        if (r.moves[i].kind == MoveContinue) format = static_cast<uint8_t>(ReplayFormatContinued);
    Writer w{out, capacity};
    for (uint8_t b : Magic) w.Byte(b);
    w.Byte(format);
    w.Byte(static_cast<uint8_t>(GameRulesVersion));
    w.Byte(static_cast<uint8_t>(r.mode | (r.example ? ExampleBit : 0)));
    w.Byte(0);
    w.Word(r.seed);
    w.Word(r.startTime);
    w.Count(r.moveCount);
    uint32_t last = 0;
    for (uint32_t i = 0; i < r.moveCount; ++i) {
        const RecordedMove& m = r.moves[i];
        w.Count(m.time - last);
        last = m.time;
        // Kind goes in the high half and a + 4 in the low half, so a = -3 is stored as 1 and a = 0
        // as 4. ReplayDecode takes the 4 off again.
        w.Byte(static_cast<uint8_t>((m.kind << 4) | ((m.a + 4) & 0x0F)));
        if (m.kind == MovePlace) w.Byte(static_cast<uint8_t>(m.b + 4));
    }
    // The division drops a last, incomplete group of moves, which has no check. The reader works
    // out the same number from moveCount, so the file does not store it.
    for (uint32_t i = 0; i < r.moveCount / RecordCheckEvery; ++i) {
        w.Signed(r.checks[i].score);
        w.Word(r.checks[i].check);
    }
    w.Count(endTime - last);
    w.Signed(finalScore);
    w.Word(finalCheck);
    // Tested before the hash, which would otherwise cover a truncated file. The hash word itself
    // may still not fit, so ok is tested once more after it.
    if (!w.ok) return 0;
    w.Word(Fnv(out, w.pos));
    return w.ok ? w.pos : 0;
}

}  // namespace

uint32_t ReplayEncode(const GameRecording& r, uint8_t* out, uint32_t capacity) {
    return r.complete ? Encode(r, r.endTime, r.finalScore, r.finalCheck, out, capacity) : 0;
}

// Takes the closing score and check from the live Game, so it is only meaningful while the game
// being recorded is the current one.
uint32_t ReplayEncodeSoFar(const GameRecording& r, uint32_t endTime, uint8_t* out, uint32_t capacity) {
    if (!r.active || endTime > RecordLongestMs) return 0;
    return Encode(r, endTime, Game.score, GameCheckValue(), out, capacity);
}

// Checks length, signature, versions and hash before touching r, then validates each field as it
// is read. A later refusal leaves r partly overwritten, so r may be used only after true. The
// reason is set only on refusal.
bool ReplayDecode(const uint8_t* bytes, uint32_t length, GameRecording* r, const char** reason) {
    auto refuse = [&](const char* why) {
        *reason = why;
        return false;
    };
    if (!bytes || length == 0) return refuse("empty");
    if (length > ReplayFileLimit) return refuse("far larger than a replay");
    if (length < 4 || std::memcmp(bytes, Magic, 4) != 0) return refuse("not a replay");
    if (length < 8 + 4) return refuse("cut short");
    const uint8_t format = bytes[4];
    if ((format != ReplayFormatVersion && format != ReplayFormatContinued) || bytes[5] != GameRulesVersion)
        return refuse("made by another version of the game");
    if (Fnv(bytes, length - 4) != LoadU32LE(bytes + length - 4)) return refuse("damaged or cut short");
    Reader in{bytes, length - 4};
    in.pos = 6;
    const uint8_t modeByte = in.Byte();
    in.Byte();
    r->example = (modeByte & ExampleBit) != 0;
    r->mode = static_cast<uint8_t>(modeByte & ~ExampleBit);
    // The example bit and the mode say the same thing twice, and a file where they disagree is
    // refused.
    if (r->mode >= GameModeCount || (r->example != (r->mode == GameModeExample))) return refuse("damaged");
    r->seed = in.Word();
    if (r->seed >= GameSeedCount) return refuse("damaged");
    r->startTime = in.Word();
    r->moveCount = in.Count();
    if (!in.ok || r->moveCount > static_cast<uint32_t>(RecordMoveCapacity)) return refuse("damaged");
    uint32_t time = 0;
    for (uint32_t i = 0; i < r->moveCount; ++i) {
        const uint32_t delta = in.Count();
        // Written as a subtraction because time + delta could wrap past 32 bits. As time never
        // exceeds RecordLongestMs, the right side cannot go below zero.
        if (delta > RecordLongestMs - time) return refuse("damaged");
        time += delta;
        const uint8_t packed = in.Byte();
        RecordedMove& m = r->moves[i];
        m.time = time;
        m.kind = static_cast<uint8_t>(packed >> 4);
        m.a = static_cast<int8_t>((packed & 0x0F) - 4);
        m.b = m.kind == MovePlace ? static_cast<int8_t>(in.Byte() - 4) : 0;
        if (!in.ok || !MoveValid(m.kind, m.a, m.b, format)) return refuse("damaged");
    }
    for (uint32_t i = 0; i < r->moveCount / RecordCheckEvery; ++i) {
        r->checks[i].score = in.Signed();
        r->checks[i].check = in.Word();
    }
    const uint32_t endDelta = in.Count();
    if (endDelta > RecordLongestMs - time) return refuse("damaged");
    r->endTime = time + endDelta;
    r->finalScore = in.Signed();
    r->finalCheck = in.Word();
    // Every byte before the hash must have been used, so a file with extra data after the last
    // field is refused too.
    if (!in.ok || in.pos != in.length || r->finalScore < 0) return refuse("damaged");
    r->active = false;
    r->overflow = false;
    r->complete = true;
    return true;
}

// Puts the player's game and tips aside and starts the replay in the same global Game. Each call
// needs a matching ReplayRunEnd, and until then Game holds the replay's state. The recording must
// outlive the run, which keeps only a pointer to it.
void ReplayRunBegin(ReplayRun* run, const GameRecording* replay) {
    *run = ReplayRun{};
    run->replay = replay;
    if (!Saved) Saved = new RunSaved;
    Saved->game = Game;
    // Copies the records bytewise, text pointers included, so both tables share the same strings.
    // No tip may be registered during a run: that would free a string the saved table still points
    // to.
    std::memcpy(Saved->tips, InfoTips, sizeof Saved->tips);
    // Recording and the saved-game files are switched off before the game is replaced, so the
    // replay is not recorded and leaves the player's files alone.
    RecordSuspend(true);
    SavedGameUseFiles(false);

    Game = GameSession{};
    // Not the game's: the best score on show stays the player's.
    Game.bestScore = Saved->game.bestScore;
    // Holds the clock at the recorded start while the game begins, so times taken from it match
    // those of the original game.
    ClockHold(replay->startTime);
    if (replay->example) StartExample(0);
    GameBegin(static_cast<GameMode>(replay->mode), replay->seed);
    ClockRelease();
}

uint32_t ReplayNextMoveTime(const ReplayRun& run) {
    const GameRecording& r = *run.replay;
    return run.next < r.moveCount ? r.moves[run.next].time : r.endTime;
}

// Plays the moves due up to upTo, each with the clock held at its recorded time, then advances the
// game to upTo. It can be called again with later times to play in stages. Once the run has
// finished or fallen out of step, a call changes nothing and repeats the result.
bool ReplayRunTo(ReplayRun* run, uint32_t upTo) {
    // One run's events are read together: every move's and the time's between.
    GameEventScope events;
    if (run->outOfStep || run->finished) return !run->outOfStep;
    const GameRecording& r = *run->replay;
    if (upTo > r.endTime) upTo = r.endTime;
    while (run->next < r.moveCount && r.moves[run->next].time <= upTo) {
        const RecordedMove& m = r.moves[run->next];
        ClockHold(r.startTime + m.time);
        const bool changed = GamePlayMove(GameMove{m.kind, m.a, m.b});
        ++run->next;
        // A recorded move has to take effect again; one that is refused shows that the game has
        // diverged. Undo is the exception and may change nothing.
        bool inStep = changed || m.kind == MoveUndo;
        if (inStep && run->next % RecordCheckEvery == 0) {
            // next has already been raised, so it is the number of moves played: after the first
            // RecordCheckEvery moves this reads checks[0], after twice as many checks[1].
            const RecordedCheck& c = r.checks[run->next / RecordCheckEvery - 1];
            inStep = c.score == Game.score + Game.pendingPoints && c.check == GameCheckValue();
        }
        if (!inStep) {
            ClockRelease();
            run->outOfStep = true;
            // Counts from 1, since next was raised above: a failure of the first move gives 1. A
            // mismatch found only at the end is reported as moveCount + 1.
            run->badMove = run->next;
            return false;
        }
    }
    ClockHold(r.startTime + upTo);
    GameAdvance(r.startTime + upTo);
    run->time = upTo;
    // The end values are compared only once all moves are played and the clock has reached
    // endTime. A mismatch leaves finished and outOfStep both set, so finished alone does not mean
    // success.
    if (upTo == r.endTime && run->next == r.moveCount) {
        run->finished = true;
        if (Game.score != r.finalScore || GameCheckValue() != r.finalCheck) {
            run->outOfStep = true;
            run->badMove = r.moveCount + 1;
        }
    }
    ClockRelease();
    return !run->outOfStep;
}

// The player's game and tips go back first, and only then are files and recording switched on
// again. Clearing replay makes a second call do nothing, while the run's result fields stay
// readable.
void ReplayRunEnd(ReplayRun* run) {
    if (!Saved || !run->replay) return;
    Game = Saved->game;
    std::memcpy(InfoTips, Saved->tips, sizeof Saved->tips);
    SavedGameUseFiles(true);
    RecordSuspend(false);
    run->replay = nullptr;
}

ReplayCheck ReplayVerify(const GameRecording& replay) {
    ReplayRun run;
    ReplayRunBegin(&run, &replay);
    ReplayRunTo(&run, replay.endTime);
    ReplayCheck check;
    check.ok = !run.outOfStep && run.finished;
    // Read before ReplayRunEnd, which puts the player's own game, and so its score, back into
    // Game.
    check.finalScore = Game.score;
    check.badMove = run.badMove;
    ReplayRunEnd(&run);
    return check;
}

// One recording shared by all callers, created on first use and never freed. Filling it again
// overwrites what an earlier caller left there.
GameRecording& ReplayScratch() {
    static GameRecording* scratch = new GameRecording;
    return *scratch;
}

bool ReplaySaveUser(const char* name, const GameRecording& recording) {
    if (!recording.complete) return false;
    auto* bytes = static_cast<uint8_t*>(PoolAlloc(ReplayEncodedCapacity, 0));
    if (!bytes) return false;
    const uint32_t length = ReplayEncode(recording, bytes, ReplayEncodedCapacity);
    // A length of 0 means the encoding failed, so nothing is written and a failed result takes the
    // same path to the report below.
    FileResult result = length ? FileReplace(name, FileWriteUser, bytes, length, false) : FileFailed("too long");
    PoolFree(bytes);
    if (!result.ok) FileReport(name, result.reason, "the game's replay was not kept");
    return result.ok;
}

bool ReplayLoad(const char* name, bool user, GameRecording* recording, const char** reason) {
    uint32_t length = 0;
    FileResult result{};
    auto* bytes =
        static_cast<uint8_t*>(FileLoadLimited(name, user ? FileReadUser : FileReadData, ReplayFileLimit, &length, &result));
    if (!bytes) {
        *reason = result.missing ? "no such file" : result.reason;
        return false;
    }
    const bool ok = ReplayDecode(bytes, length, recording, reason);
    // The bytes can go now: the decoder copies values into recording, and its reasons are string
    // literals rather than pointers into the buffer.
    PoolFree(bytes);
    return ok;
}
