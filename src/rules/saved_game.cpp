// Undo and saved game: the snapshot image, the undo rule and the sealed file "zentback.dat".
#include "rules/saved_game.h"

#include <cstring>

#include "core/clock.h"
#include "core/files.h"
#include "core/game_files.h"
#include "core/memory_pool.h"
#include "core/text_bytes.h"
#include "rules/board.h"
#include "rules/fits.h"
#include "rules/game_events.h"

namespace {

// Layout of the image.
constexpr uint32_t OffValid = 0;
constexpr uint32_t OffVersion = 1;
constexpr uint32_t OffRestoreCount = 2;
constexpr uint32_t OffRelaxing = 3;
constexpr uint32_t OffBoard = 4;    // 81 contents, row by row: 4 + 9 * y + x
constexpr uint32_t OffShapes = 85;  // dispensers 0..4, then the held shape
constexpr uint32_t ShapeRecordSize = 48;
constexpr uint32_t OffProgress = 373;
constexpr uint32_t OffBoxesCleared = 377;
constexpr uint32_t OffShapesPlaced = 379;
constexpr uint32_t OffIntroCountdown = 381;
constexpr uint32_t OffLevel = 383;
constexpr uint32_t OffProgressEvents = 385;
constexpr uint32_t OffPlayTicks = 387;
constexpr uint32_t OffScore = 391;
constexpr uint32_t OffPendingPoints = 395;
constexpr uint32_t OffBaseTimeLimit = 399;
constexpr uint32_t OffDifficulty = 403;
constexpr uint32_t OffReserved = 407;  // 24 bytes of zeros up to SnapshotWritten

// The game's generator, written after the image by a save only (an undo keeps
// the generator where it is). Older saves hold zeros here and continue with
// a fresh generator.
constexpr uint32_t OffRngTag = SnapshotWritten;  // "ZKRG"
constexpr uint32_t OffRngSeed = OffRngTag + 4;
constexpr uint32_t OffRngLags = OffRngSeed + 4;  // 97 floats as their bits
constexpr uint32_t OffRngC = OffRngLags + 4 * 97;
constexpr uint32_t OffRngCd = OffRngC + 4;
constexpr uint32_t OffRngCm = OffRngCd + 4;
constexpr uint32_t OffRngI97 = OffRngCm + 4;
constexpr uint32_t OffRngJ97 = OffRngI97 + 4;
constexpr uint32_t RngTailEnd = OffRngJ97 + 4;
static_assert(RngTailEnd <= SnapshotSize, "the generator fits in the image's unused tail");
constexpr uint8_t RngTag[4] = {'Z', 'K', 'R', 'G'};

// Layout of a shape record.
constexpr uint32_t ShapePresent = 0;
constexpr uint32_t ShapeColour = 1;
constexpr uint32_t ShapeWidth = 2;
constexpr uint32_t ShapeHeight = 3;
constexpr uint32_t ShapePattern = 4;
constexpr uint32_t ShapePivotX = 5;
constexpr uint32_t ShapePivotY = 6;
constexpr uint32_t ShapeFade = 7;
constexpr uint32_t ShapeCells = 8;      // 16 cells in the 4 * x + y order
constexpr uint32_t ShapeReserved = 24;  // 24 bytes of zeros

constexpr uint32_t UndoWindowMs = 9000;   // a placement can be undone this long
constexpr uint32_t UndoRepeatMs = 32000;  // and only this long after the last undo
constexpr int32_t UndoCost = 30;

// Numbers that keep every later sum of points, ticks and times within 32 bits.
constexpr int32_t ValueLimit = 1 << 30;

uint8_t* buffer = nullptr;
bool useFiles = true;

// The saved game as a file holds it: the image (with the generator after it),
// then the recording so far. Two of them: the one a save writes, and the one
// the last read of the file found, whose recording and image a continue
// compares with its own game.
constexpr uint32_t SavedBlockSize = SnapshotSize + SavedRecordingLimit;
struct SavedBlock {
    uint8_t* bytes = nullptr;
    uint32_t length = 0;  // 0: none
};
SavedBlock written;  // by SavedGameWrite; with the files off, the saved game itself
SavedBlock read;     // by the last read of zentback.dat

bool EnsureBuffer() {
    if (!buffer) buffer = static_cast<uint8_t*>(PoolAlloc(SnapshotSize, PoolZeroFill));
    return buffer != nullptr;
}

bool EnsureBlock(SavedBlock* block) {
    if (!block->bytes) block->bytes = static_cast<uint8_t*>(PoolAlloc(SavedBlockSize, PoolZeroFill));
    return block->bytes != nullptr;
}

// Shape record i of the image: dispensers 0..4, then the held shape.
Shape* ImageShape(int i) { return i < DispenserCount ? &Game.dispensers[i] : &Game.held; }

void WriteShape(uint8_t* p, const Shape& s) {
    p[ShapePresent] = static_cast<uint8_t>(s.present);
    p[ShapeColour] = static_cast<uint8_t>(s.colour);
    p[ShapeWidth] = static_cast<uint8_t>(s.width);
    p[ShapeHeight] = static_cast<uint8_t>(s.height);
    p[ShapePattern] = static_cast<uint8_t>(s.pattern);
    p[ShapePivotX] = static_cast<uint8_t>(s.pivotX);
    p[ShapePivotY] = static_cast<uint8_t>(s.pivotY);
    p[ShapeFade] = static_cast<uint8_t>(s.fade);
    for (int i = 0; i < ShapeCellCount; ++i) p[ShapeCells + i] = static_cast<uint8_t>(s.cells[i]);
    for (uint32_t i = ShapeReserved; i < ShapeRecordSize; ++i) p[i] = 0;
}

void ReadShape(const uint8_t* p, Shape* s) {
    s->present = static_cast<int8_t>(p[ShapePresent]);
    s->colour = static_cast<int8_t>(p[ShapeColour]);
    s->width = static_cast<int8_t>(p[ShapeWidth]);
    s->height = static_cast<int8_t>(p[ShapeHeight]);
    s->pattern = static_cast<int8_t>(p[ShapePattern]);
    s->pivotX = static_cast<int8_t>(p[ShapePivotX]);
    s->pivotY = static_cast<int8_t>(p[ShapePivotY]);
    s->fade = static_cast<int8_t>(p[ShapeFade]);
    for (int i = 0; i < ShapeCellCount; ++i) s->cells[i] = static_cast<int8_t>(p[ShapeCells + i]);
}

bool ShapeRecordValid(const uint8_t* p) {
    if (p[ShapePresent] > 1 || p[ShapeColour] >= ShapeColourCount || p[ShapePattern] >= ShapePatternCount) return false;
    if (p[ShapeWidth] < 1 || p[ShapeWidth] > ShapeGrid || p[ShapeHeight] < 1 || p[ShapeHeight] > ShapeGrid)
        return false;
    if (p[ShapePivotX] >= ShapeGrid || p[ShapePivotY] >= ShapeGrid || p[ShapeFade] > 100) return false;
    bool anyBox = false;
    for (int i = 0; i < ShapeCellCount; ++i) {
        const uint8_t c = p[ShapeCells + i];
        if (c != 0 && c != 1 && c != CellBomb) return false;
        if (c != 0) anyBox = true;
    }
    return anyBox || p[ShapePresent] == 0;  // a shape on offer has boxes
}

uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void WriteRngTail(uint8_t* p, const Rng& rng, uint32_t seed) {
    std::memcpy(p + OffRngTag, RngTag, sizeof RngTag);
    StoreU32LE(p + OffRngSeed, seed);
    for (int i = 0; i < 97; ++i) StoreU32LE(p + OffRngLags + 4 * i, FloatBits(rng.u[i]));
    StoreU32LE(p + OffRngC, FloatBits(rng.c));
    StoreU32LE(p + OffRngCd, FloatBits(rng.cd));
    StoreU32LE(p + OffRngCm, FloatBits(rng.cm));
    StoreU32LE(p + OffRngI97, static_cast<uint32_t>(rng.i97));
    StoreU32LE(p + OffRngJ97, static_cast<uint32_t>(rng.j97));
}

// The generator of the tail, when the tail holds one the generator could
// have made.
bool ReadRngTail(const uint8_t* p, Rng* rng, uint32_t* seed) {
    if (std::memcmp(p + OffRngTag, RngTag, sizeof RngTag) != 0) return false;
    Rng read;
    for (int i = 0; i < 97; ++i) read.u[i] = BitsFloat(LoadU32LE(p + OffRngLags + 4 * i));
    read.c = BitsFloat(LoadU32LE(p + OffRngC));
    read.cd = BitsFloat(LoadU32LE(p + OffRngCd));
    read.cm = BitsFloat(LoadU32LE(p + OffRngCm));
    read.i97 = static_cast<int32_t>(LoadU32LE(p + OffRngI97));
    read.j97 = static_cast<int32_t>(LoadU32LE(p + OffRngJ97));
    const uint32_t readSeed = LoadU32LE(p + OffRngSeed);
    if (!RngStateValid(read) || readSeed >= GameSeedCount) return false;
    *rng = read;
    *seed = readSeed;
    return true;
}

bool WithinLimit(int32_t v, int32_t low) { return v >= low && v <= ValueLimit; }

// Every value the game would index a table with or add to stays in the range
// the game itself writes; an image that breaks one is refused like a damaged one.
bool ImageValuesValid(const uint8_t* image) {
    if (image[OffRelaxing] > 1) return false;
    for (int i = 0; i < BoardCells; ++i)
        if (image[OffBoard + i] > CellBomb) return false;
    for (int i = 0; i <= DispenserCount; ++i)
        if (!ShapeRecordValid(image + OffShapes + ShapeRecordSize * i)) return false;
    const int32_t level = static_cast<int16_t>(LoadU16LE(image + OffLevel));
    const int32_t difficulty = static_cast<int32_t>(LoadU32LE(image + OffDifficulty));
    if (level < 1 || level > 15 || difficulty < DifficultyEasy || difficulty > DifficultyExample) return false;
    const int32_t pending = static_cast<int32_t>(LoadU32LE(image + OffPendingPoints));
    return WithinLimit(static_cast<int32_t>(LoadU32LE(image + OffProgress)), 0) &&
           WithinLimit(static_cast<int32_t>(LoadU32LE(image + OffPlayTicks)), 0) &&
           WithinLimit(static_cast<int32_t>(LoadU32LE(image + OffScore)), 0) &&
           WithinLimit(static_cast<int32_t>(LoadU32LE(image + OffBaseTimeLimit)), 0) &&
           WithinLimit(pending, -ValueLimit);
}

// The image of the game now (SnapshotWritten bytes).
void WriteImage(uint8_t* p) {
    const GameSession& g = Game;
    p[OffValid] = 1;
    p[OffVersion] = SnapshotVersion;
    p[OffRestoreCount] = static_cast<uint8_t>(g.restoreCount);
    p[OffRelaxing] = g.relaxing ? 1 : 0;
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x) p[OffBoard + 9 * y + x] = static_cast<uint8_t>(BoardAt(x, y).content);
    for (int i = 0; i <= DispenserCount; ++i) WriteShape(p + OffShapes + ShapeRecordSize * i, *ImageShape(i));
    StoreU32LE(p + OffProgress, static_cast<uint32_t>(g.progress));
    StoreU16LE(p + OffBoxesCleared, g.boxesCleared);
    StoreU16LE(p + OffShapesPlaced, g.shapesPlaced);
    StoreU16LE(p + OffIntroCountdown, static_cast<uint16_t>(g.introCountdown));
    StoreU16LE(p + OffLevel, static_cast<uint16_t>(g.level));
    StoreU16LE(p + OffProgressEvents, g.progressEvents);
    StoreU32LE(p + OffPlayTicks, static_cast<uint32_t>(g.playTicks));
    StoreU32LE(p + OffScore, static_cast<uint32_t>(g.score));
    StoreU32LE(p + OffPendingPoints, static_cast<uint32_t>(g.pendingPoints));
    StoreU32LE(p + OffBaseTimeLimit, static_cast<uint32_t>(g.baseTimeLimit));
    StoreU32LE(p + OffDifficulty, static_cast<uint32_t>(g.difficulty));
    for (uint32_t i = OffReserved; i < SnapshotWritten; ++i) p[i] = 0;
}

// Takes a saved-game file's image into the buffer. An empty image is no game
// (the file of an older erase), not damage; one of another version or with a
// value the game never writes is damaged.
const char* CheckSavedFile(const uint8_t* image, uint32_t length, void*) {
    if (length < SnapshotSize) return "too short for a saved game";
    if (image[OffValid] != 0 && (image[OffVersion] != SnapshotVersion || !ImageValuesValid(image)))
        return "not a saved game of this version";
    std::memcpy(buffer, image, SnapshotSize);
    // The recording after the image is kept as read; whether it belongs to
    // this game is for the continue to find out. One longer than a save writes
    // is none.
    if (length <= SavedBlockSize && EnsureBlock(&read)) {
        std::memcpy(read.bytes, image, length);
        read.length = length;
    }
    return nullptr;
}

// Reads the image of the saved-game file into the buffer (PlayerFileLoad). False
// when it is missing, cannot be read (then held back for the run) or is damaged
// (then kept aside as zentback.dat.damaged); either says so in one line.
bool ReadSavedFile() {
    read.length = 0;
    return PlayerFileLoad(GameFileName(GameFileSavedGame), GameFileLimit(GameFileSavedGame), true, CheckSavedFile,
                          nullptr, "not offered for continuing")
        .ok;
}

}  // namespace

uint8_t* SnapshotBuffer() { return buffer; }

void SavedGameUseFiles(bool use) {
    useFiles = use;
    written.length = 0;  // a game saved in memory does not outlive the files' being off
}

bool SavedGameUsesFiles() { return useFiles; }

bool DiscardSnapshot() {
    if (!EnsureBuffer()) return false;
    buffer[OffValid] = 0;
    buffer[OffVersion] = 0;
    return true;
}

bool TakeSnapshot() {
    Game.lastPlacementTime = NowMs();
    if (Game.ended || !EnsureBuffer()) return false;
    WriteImage(buffer);
    return true;
}

bool SnapshotUsable() {
    if (!buffer || buffer[OffValid] == 0 || buffer[OffVersion] != SnapshotVersion) return false;
    // Counted in full width, so a stored 255 cannot wrap round to a small count.
    const int32_t count = buffer[OffRestoreCount] + 1;
    if (count > RestoreLimit || !ImageValuesValid(buffer)) return false;
    Game.restoreCount = static_cast<int8_t>(count);
    return true;
}

bool RestoreSnapshot() {
    if (!SnapshotUsable()) return false;
    GameSession& g = Game;
    const uint8_t* p = buffer;
    g.relaxing = p[OffRelaxing] != 0;
    for (int y = 0; y < BoardSize; ++y) {
        for (int x = 0; x < BoardSize; ++x) {
            BoardCell& cell = BoardAt(x, y);
            // The board comes back exactly as it was: removals running now
            // belong to the moves taken back, so none of them may still count
            // a cleared box or set off a bomb on the restored board.
            cell = BoardCell{};
            cell.content = static_cast<int8_t>(p[OffBoard + 9 * y + x]);
        }
    }
    for (int i = 0; i <= DispenserCount; ++i) ReadShape(p + OffShapes + ShapeRecordSize * i, ImageShape(i));
    g.progress = static_cast<int32_t>(LoadU32LE(p + OffProgress));
    g.boxesCleared = LoadU16LE(p + OffBoxesCleared);
    g.shapesPlaced = LoadU16LE(p + OffShapesPlaced);
    g.introCountdown = static_cast<int16_t>(LoadU16LE(p + OffIntroCountdown));
    g.level = static_cast<int16_t>(LoadU16LE(p + OffLevel));
    g.progressEvents = LoadU16LE(p + OffProgressEvents);
    g.playTicks = static_cast<int32_t>(LoadU32LE(p + OffPlayTicks));
    g.score = static_cast<int32_t>(LoadU32LE(p + OffScore));
    g.pendingPoints = static_cast<int32_t>(LoadU32LE(p + OffPendingPoints));
    g.baseTimeLimit = static_cast<int32_t>(LoadU32LE(p + OffBaseTimeLimit));
    g.difficulty = static_cast<int32_t>(LoadU32LE(p + OffDifficulty));
    return true;
}

bool UndoLastMove() {
    GameSession& g = Game;
    const uint32_t now = NowMs();
    // Measured from a real undo: "now - 32000" would wrap round in the first
    // 32 s of a run and let a second undo through at once.
    const bool undoTooSoon = g.undoTimeValid && now - g.lastUndoTime < UndoRepeatMs;
    if (undoTooSoon || now - g.lastPlacementTime > UndoWindowMs) {
        DiscardSnapshot();  // that move can no longer be undone
        return false;
    }
    if (!RestoreSnapshot()) return false;
    // The flags are not in the image: work them out for the board brought
    // back, so no shape glows as fitting nowhere when it fits again.
    UpdateFitFlags();
    GameEventNote(GameEventUndone, -1, -1, 0, -UndoCost);
    AddPendingPoints(-UndoCost);
    g.lastUndoTime = now;
    g.undoTimeValid = true;
    DiscardSnapshot();
    g.undoUsed = true;
    return true;
}

UndoRefusal UndoRefusalNow() {
    const GameSession& g = Game;
    const uint32_t now = NowMs();
    if (g.undoTimeValid && now - g.lastUndoTime < UndoRepeatMs) return UndoTooSoon;
    if (!buffer || buffer[OffValid] == 0) return UndoNoPlacement;
    if (now - g.lastPlacementTime > UndoWindowMs) return UndoTooLate;
    if (buffer[OffRestoreCount] + 1 > RestoreLimit) return UndoNoneLeft;
    return UndoAllowed;
}

bool UndoAllowedUntil(uint32_t* tick) {
    if (!buffer || buffer[OffValid] == 0) return false;
    *tick = Game.lastPlacementTime + UndoWindowMs;
    return true;
}

bool SavedGameWrite(const uint8_t* recording, uint32_t length) {
    if (Game.ended || !EnsureBlock(&written)) return false;
    if (!recording || length > SavedRecordingLimit) length = 0;
    uint8_t* p = written.bytes;
    std::memset(p, 0, SnapshotSize);
    WriteImage(p);
    WriteRngTail(p, Game.rng, Game.seed);
    if (length) std::memcpy(p + SnapshotSize, recording, length);
    written.length = SnapshotSize + length;
    if (!useFiles) return true;
    // One file, replaced whole with its seal: the recording in it is always
    // the one of the game in it.
    return PlayerFileSave(GameFileName(GameFileSavedGame), p, written.length, true, "the game was not saved").ok;
}

FileKeep SavedGameKept() { return FileKeptState(GameFileName(GameFileSavedGame)); }

void EraseSavedGame() {
    DiscardSnapshot();
    if (!useFiles) {
        written.length = 0;
        return;
    }
    // Removing the file is one step: there is no moment with half a saved game.
    PlayerFileErase(GameFileName(GameFileSavedGame), "the old saved game could not be erased");
}

bool SavedGameAvailable() {
    if (!useFiles || !EnsureBuffer() || !ReadSavedFile()) return false;
    return SnapshotUsable();
}

bool LoadSavedGame() {
    if (!useFiles) {
        // The game saved in memory (a recording being played again).
        if (written.length < SnapshotSize || !EnsureBuffer()) return false;
        std::memcpy(buffer, written.bytes, SnapshotSize);
    } else if (!SavedGameAvailable() || !DiscardSnapshot() || !ReadSavedFile()) {
        return false;
    }
    if (!RestoreSnapshot()) return false;
    // The game deals on from where it was saved; a save without its generator
    // keeps the one the caller set up.
    ReadRngTail(buffer, &Game.rng, &Game.seed);
    return true;
}

const uint8_t* SavedGameRecording(uint32_t* length) {
    *length = read.length > SnapshotSize ? read.length - SnapshotSize : 0;
    return *length ? read.bytes + SnapshotSize : nullptr;
}

bool SavedGameMatches() {
    if (read.length < RngTailEnd) return false;
    uint8_t image[RngTailEnd] = {};
    WriteImage(image);
    WriteRngTail(image, Game.rng, Game.seed);
    return std::memcmp(image, read.bytes, RngTailEnd) == 0;
}
