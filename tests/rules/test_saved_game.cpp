// The snapshot image, the undo rule, and saving and continuing a game.
#include "rules/saved_game.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/game_files.h"
#include "core/text_bytes.h"
#include "rules/dealer.h"
#include "rules/game_resume.h"
#include "rules/game_start.h"
#include "rules/time_limit.h"
#include "rules/example_player.h"
#include "rules/move_rules.h"
#include "game_fixture.h"
#include "support/whole_file.h"

namespace {

// Checks three ways a game state is kept and brought back: the byte image held in memory, the undo
// of the last move, and the sealed file a game is continued from. Each test starts from a medium
// game with dealt shapes, changes the shared Game, and compares it before and after through
// Summarize. Undo and continuing draw on one count, Game.restoreCount, which is capped at three.
// The order of calls matters: a placement leaves the snapshot an undo needs, and continuing or
// starting a game removes the file, so tests that need it again write it back first.
class SavedGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartMode(DifficultyMedium);
        for (int i = 0; i < 4; ++i) DealShape();
    }

    // Takes a shape that fits and places it at its first fitting place.
    void PlaceSomething() {
        // Picks up a shape only when none is held, so a test that set Game.held itself gets that
        // one placed. A failed ASSERT or FAIL in here ends only this helper; the calling test runs
        // on with the failure recorded.
        if (CountShapesPresent() == 0) DealShape();
        for (int k = 0; k < DispenserCount && !Game.held.present; ++k)
            if (Game.dispensers[k].present) SwapWithDispenser(k);
        ASSERT_TRUE(Game.held.present);
        // Tries positions row by row and stops at the first one PlaceHeldShape accepts. The scan
        // starts at -3 because a shape sits in a 4 by 4 grid whose first rows or columns can hang
        // over the edge of the 9 by 9 board.
        for (int y = -3; y < 9; ++y)
            for (int x = -3; x < 9; ++x)
                if (PlaceHeldShape(x, y)) return;
        FAIL() << "nowhere to place";
    }

    std::vector<uint8_t> ReadUserFile(const char* name) { return ReadWholeFile(UserFile(name)); }

    // Writes bytes as the saved game and seals it, as if the game had.
    void WriteSealed(const std::vector<uint8_t>& bytes) {
        // The digest is computed over whatever bytes were given, so a deliberately wrong image
        // still carries a matching seal. A refusal then comes from the checks on the contents, not
        // from the seal.
        WriteWholeFile(UserFile(GameFileName(GameFileSavedGame)), bytes);
        ASSERT_TRUE(FileAppendDigest(GameFileName(GameFileSavedGame)));
    }

    // The image of a real game in progress as the game saves it.
    std::vector<uint8_t> SavedImage() {
        PlaceSomething();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(SaveGame());
        std::vector<uint8_t> file = ReadUserFile(GameFileName(GameFileSavedGame));
        EXPECT_EQ(1000u, file.size());
        // Drops the seal at the end of the file, so that a test can patch the image and seal it
        // anew with WriteSealed.
        file.resize(SnapshotSize);
        return file;
    }

    // The state an undo or a continued game must reproduce. Values that rightly differ afterwards,
    // such as restoreCount, are left out and checked by the tests themselves.
    struct Summary {
        std::vector<std::string> board;
        std::string shapes;
        int32_t score, pendingPoints, progress, level, difficulty, baseTimeLimit, boxesCleared, progressEvents;
        bool relaxing;
        bool operator==(const Summary&) const = default;
    };
    static Summary Summarize() {
        std::string shapes;
        // Runs one past the dispensers: the last round, i == DispenserCount, describes the held
        // shape.
        for (int i = 0; i <= DispenserCount; ++i) {
            const Shape& s = i < DispenserCount ? Game.dispensers[i] : Game.held;
            if (!s.present) {
                shapes += "- ";
                continue;
            }
            // Adding to '0' works for the values of one digit; a pattern can go up to 70 and needs
            // std::to_string.
            shapes += ShapePicture(s) + " c" + char('0' + s.colour) + " p" + std::to_string(s.pattern) + " w" +
                      char('0' + s.width) + char('0' + s.height) + " v" + char('0' + s.pivotX) + char('0' + s.pivotY) +
                      "; ";
        }
        return {BoardPicture(), shapes,          Game.score,         Game.pendingPoints, Game.progress,
                Game.level,     Game.difficulty, Game.baseTimeLimit, Game.boxesCleared,  Game.progressEvents,
                Game.relaxing};
    }
};

TEST_F(SavedGameTest, TheSnapshotImageIsLaidOutByteForByte) {
    // X is stored as 7 and B as 8, the two contents above the six colours. They sit in corners, so
    // a mix-up of rows and columns would show.
    DrawBoard(Rows({{0, "1.......X"}, {8, "B.......6"}}));
    Game.dispensers[1] = MakeShape(12, 3);
    Game.dispensers[1].fade = 60;
    Game.held = MakeShape(1, 5);
    Game.held.cells[ShapeIndex(0, 1)] = CellBomb;
    Game.restoreCount = 2;
    Game.relaxing = true;
    // Most numbers here have different bytes, so a wrong byte order or a field shifted by one byte
    // cannot pass by chance.
    Game.progress = 0x01020304;
    Game.boxesCleared = 0x0506;
    Game.shapesPlaced = 0x0708;
    Game.introCountdown = -2;
    Game.level = 9;
    Game.progressEvents = 3;
    Game.playTicks = 0x11223344;
    Game.score = 1234;
    Game.pendingPoints = -30;
    Game.baseTimeLimit = 3640;
    Game.difficulty = 3;
    Game.dispensers[0].present = 0;
    ASSERT_TRUE(DiscardSnapshot());
    uint8_t* image = SnapshotBuffer();
    // Marks the tail of the buffer, which TakeSnapshot must leave alone; the last loop of the test
    // looks for the same 0xAB.
    for (uint32_t i = SnapshotWritten; i < SnapshotSize; ++i) image[i] = 0xAB;
    ASSERT_TRUE(TakeSnapshot());

    // In order: a snapshot is present, the format version, the restore count and the relaxing
    // flag.
    EXPECT_EQ((std::vector<uint8_t>{1, 7, 2, 1}), std::vector<uint8_t>(image, image + 4));
    EXPECT_EQ(1, image[4 + 0]);          // (0, 0)
    EXPECT_EQ(7, image[4 + 8]);          // (8, 0)
    EXPECT_EQ(8, image[4 + 9 * 8]);      // (0, 8)
    // A cell (x, y) lies at 4 + 9 * y + x, so (8, 8) is byte 84 and the shapes begin at 85.
    EXPECT_EQ(6, image[4 + 9 * 8 + 8]);  // (8, 8)
    const uint8_t* d1 = image + 85 + 48;
    // A shape record takes 48 bytes: present, colour, width, height, pattern, pivot x, pivot y and
    // fade, then 16 cells and 24 zero bytes.
    EXPECT_EQ((std::vector<uint8_t>{1, 3, 3, 2, 12, 1, 1, 60}), std::vector<uint8_t>(d1, d1 + 8));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ShapePatterns[12][i], d1[8 + i]);
    const uint8_t* held = image + 85 + 5 * 48;
    // The held shape is the sixth record, at 85 + 240 = 325, and ends where the counts begin, at
    // 373. Its bomb at (0, 1) is the second cell byte, so cells are stored column by column.
    EXPECT_EQ((std::vector<uint8_t>{1, 5, 1, 2, 1, 0, 1, 100, 1, 8}), std::vector<uint8_t>(held, held + 10));
    EXPECT_EQ(0, image[85]);  // dispenser 0 is empty
    EXPECT_EQ(0x01020304u, LoadU32LE(image + 373));
    EXPECT_EQ(0x0506, LoadU16LE(image + 377));
    EXPECT_EQ(0x0708, LoadU16LE(image + 379));
    // Negative values are stored in two's complement: -2 in 16 bits is 0xFFFE, and the -30 pending
    // points in 32 bits are 0xFFFFFFE2.
    EXPECT_EQ(0xFFFE, LoadU16LE(image + 381));
    EXPECT_EQ(9, LoadU16LE(image + 383));
    EXPECT_EQ(3, LoadU16LE(image + 385));
    EXPECT_EQ(0x11223344u, LoadU32LE(image + 387));
    EXPECT_EQ(1234u, LoadU32LE(image + 391));
    EXPECT_EQ(0xFFFFFFE2u, LoadU32LE(image + 395));
    EXPECT_EQ(3640u, LoadU32LE(image + 399));
    EXPECT_EQ(3u, LoadU32LE(image + 403));
    for (uint32_t i = 407; i < SnapshotWritten; ++i) EXPECT_EQ(0, image[i]) << i;
    for (int s = 0; s < 6; ++s)
        for (int i = 24; i < 48; ++i) EXPECT_EQ(0, image[85 + 48 * s + i]);
    for (uint32_t i = SnapshotWritten; i < SnapshotSize; ++i) EXPECT_EQ(0xAB, image[i]) << i;
}

TEST_F(SavedGameTest, AnUndoWithinNineSecondsBringsBackTheGameBeforeTheMove) {
    Game.score = 200;
    Game.pendingPoints = 5;
    // A line is completed by the move, so removals and points follow it.
    DrawBoard(Rows({{8, "1234.1234"}, {7, "....2...."}}));
    Game.held = MakeShape(0, 3);
    // Taken before the placement, since that is the moment an undo returns to.
    const Summary before = Summarize();
    const uint16_t placedBefore = Game.shapesPlaced;
    // The single box fills the gap at column 4 of the bottom row and completes it.
    ASSERT_TRUE(PlaceHeldShape(4, 8));
    // Three steps leave the removal under way, so the undo has a half-finished animation to
    // cancel.
    for (int i = 0; i < 3; ++i) StepBoardAnimations(), MovePendingPoints();
    Advance(5000);
    ASSERT_TRUE(UndoLastMove());
    Summary expected = before;
    // An undo costs 30 pending points: the 5 there were before the move become -25.
    expected.pendingPoints -= 30;
    EXPECT_EQ(expected, Summarize());
    EXPECT_EQ(placedBefore, Game.shapesPlaced);
    EXPECT_EQ(1, Game.restoreCount);
    EXPECT_TRUE(Game.undoUsed);
    EXPECT_EQ(GameEventUndone, EventKinds().back());
    EXPECT_EQ(1, Game.held.fits);  // worked out for the board brought back
    // The removals of the move taken back end with it: nothing counts as cleared.
    for (int i = 0; i < 30; ++i) StepBoardAnimations();
    EXPECT_EQ(0, Game.boxesCleared);
    EXPECT_EQ(expected.board, BoardPicture());

    EXPECT_FALSE(UndoLastMove());  // the snapshot is gone
    EXPECT_EQ(expected, Summarize());
}

TEST_F(SavedGameTest, AnUndoTooLateDoesNothingAndForgetsTheMove) {
    // Nine seconds to the millisecond are still in time.
    const struct {
        uint32_t after;
        bool undone;
    } cases[] = {{9001, false}, {9000, true}};
    // The late case comes first. It performs no undo, so the 32-second wait between undos cannot
    // affect the case that must succeed.
    for (const auto& c : cases) {
        Game.restoreCount = 0;
        PlaceSomething();
        const Summary after = Summarize();
        Advance(c.after);
        // What the in-game menu asks before it offers Undo says the same.
        EXPECT_EQ(c.undone ? UndoAllowed : UndoTooLate, UndoRefusalNow()) << c.after;
        EXPECT_EQ(c.undone, UndoLastMove()) << c.after;
        EXPECT_EQ(c.undone ? 1 : 0, Game.restoreCount) << c.after;
        if (!c.undone) {
            EXPECT_EQ(after, Summarize());
            // A first byte of 0 means the buffer holds no snapshot, so a refused late undo cannot
            // be tried again.
            EXPECT_EQ(0, SnapshotBuffer()[0]);
        }
    }
}

TEST_F(SavedGameTest, UndosComeAtMostOnceEvery32Seconds) {
    // Also early in a run, when the clock is still below 32 seconds.
    for (uint32_t start : {100000u, 3000u}) {
        SetNow(start);
        // Forgets the undos of the round before. The second round sets the clock back to 3000,
        // where a time kept from the first would lie in the future.
        Game.undoTimeValid = false;
        Game.restoreCount = 0;
        PlaceSomething();
        Advance(1000);
        ASSERT_TRUE(UndoLastMove()) << start;
        PlaceSomething();
        Advance(8000);  // 9 s after the undo
        // This placement is 8 seconds old, within the nine allowed, so only the wait since the
        // last undo can refuse it.
        EXPECT_FALSE(UndoLastMove()) << start;
        Advance(23000);  // 31.999 s after the undo
        PlaceSomething();
        Advance(999);
        // 8000 + 23000 + 999 ms have passed since the undo, one millisecond short of the wait.
        EXPECT_FALSE(UndoLastMove()) << start;
        PlaceSomething();
        Advance(1);
        // Exactly 32000 ms after the undo is allowed.
        EXPECT_TRUE(UndoLastMove()) << start;
    }
}

TEST_F(SavedGameTest, AGameIsBroughtBackAtMostThreeTimes) {
    for (int restore = 1; restore <= 4; ++restore) {
        PlaceSomething();
        Advance(1000);
        EXPECT_EQ(restore <= 3, UndoLastMove()) << restore;
        // Longer than the 32-second wait, so the fourth undo can fail only because of the restore
        // count.
        Advance(40000);
    }
    EXPECT_EQ(3, Game.restoreCount);
    // A game saved after three restores is not offered for continuing.
    SavedImage();
    EXPECT_FALSE(SavedGameAvailable());
}

TEST_F(SavedGameTest, ContinuingReproducesTheSavedGameOnce) {
    StartMode(DifficultyMedium, true);
    for (int i = 0; i < 4; ++i) DealShape();
    Game.pendingPoints = 17;
    Game.score = 345;
    Game.boxesCleared = 41;
    Game.progressEvents = 5;
    PlaceSomething();
    SwapWithDispenser(3);
    const Summary saved = Summarize();
    ASSERT_TRUE(SaveGame());
    EXPECT_EQ(1000u, ReadUserFile(GameFileName(GameFileSavedGame)).size());
    EXPECT_TRUE(SavedGameAvailable());

    // The level choice's mode does not matter, nor what the last game left: the saved
    // relaxing game and its counts come back.
    Game.difficulty = DifficultyEasy;
    Game.relaxing = false;
    Game.boxesCleared = 0;
    Game.progressEvents = 0;
    Game.ended = true;
    Advance(60000);
    StartGame(true);
    EXPECT_EQ(saved, Summarize());
    // Continuing counts as one restore, just as an undo does.
    EXPECT_EQ(1, Game.restoreCount);
    EXPECT_FALSE(Game.ended);
    EXPECT_EQ(NowMs(), Game.timerStart);  // the time limit starts afresh
    EXPECT_TRUE(Game.pickedUpOnce);       // no tutorial tips in a continued game

    // The file was removed at once: quitting now leaves nothing to continue.
    EXPECT_FALSE(SavedGameAvailable());
    EXPECT_FALSE(std::filesystem::exists(UserFile(GameFileName(GameFileSavedGame))));
    // With no file left, asking to continue starts a new game instead. It takes the difficulty in
    // Game, which is Medium again since the continued game restored it.
    StartGame(true);
    EXPECT_EQ(0, Game.score);
    EXPECT_EQ(DifficultyMedium, Game.difficulty);
}

TEST_F(SavedGameTest, StartingANewGameErasesTheSavedGame) {
    SavedImage();
    ASSERT_TRUE(SavedGameAvailable());
    StartGame(false);
    EXPECT_FALSE(SavedGameAvailable());
    EXPECT_FALSE(LoadSavedGame());
}

TEST_F(SavedGameTest, WatchingTheExampleKeepsThePlayersSavedGame) {
    PlaceSomething();
    ASSERT_TRUE(SaveGame());
    const std::vector<uint8_t> saved = ReadUserFile(GameFileName(GameFileSavedGame));
    StartExample(1);
    // In the player's own game this call would erase the save; while the example plays it must
    // not.
    StartGame(false);
    for (int i = 0; i < 3; ++i) PlaceSomething();
    EXPECT_EQ(saved, ReadUserFile(GameFileName(GameFileSavedGame)));

    // Back in the player's hands, the save is still there to continue, once.
    Game.playerControlled = true;
    EXPECT_TRUE(SavedGameAvailable());
    EXPECT_TRUE(LoadSavedGame());
}

// The dealt shapes of the next few deals, with the blockers a full strip drops.
std::string NextDeals() {
    std::string out;
    // Eight deals are more than the five dispensers hold and nothing is taken out, so the strip
    // fills up and blockers are compared as well.
    for (int i = 0; i < 8; ++i) {
        if (!DealShape()) DropBlocker();
        for (const Shape& d : Game.dispensers) out += d.present ? ShapePicture(d) + char('0' + d.colour) + "|" : "-|";
    }
    return out + BoardPicture()[0] + BoardPicture()[8];
}

TEST_F(SavedGameTest, AContinuedGameDealsOnAsTheSavedOneWould) {
    StartNewGame(GameModeHard, 123456789);
    DealShape();
    PlaceSomething();
    DealShape();
    ASSERT_TRUE(SaveGame());
    // Kept in memory with its seal, because starting the next game erases the file. It is later
    // written back as it is, without sealing it again.
    const std::vector<uint8_t> file = ReadUserFile(GameFileName(GameFileSavedGame));
    const std::string dealtOn = NextDeals();

    // Continued after other games have drawn from the generator: the saved one's deals come.
    StartNewGame(GameModeEasy, 5);
    NextDeals();
    WriteWholeFile(UserFile(GameFileName(GameFileSavedGame)), file);
    // Another seed is set first, so finding 123456789 afterwards proves that the generator came
    // from the file.
    GameSeed(99);
    StartGame(true);
    ASSERT_EQ(1, Game.restoreCount);
    EXPECT_EQ(123456789u, Game.seed);
    EXPECT_EQ(dealtOn, NextDeals());

    // A save without the generator (as older games wrote them), or with one the
    // generator could not have made, continues with the generator set up before.
    std::vector<uint8_t> image(file.begin(), file.begin() + SnapshotSize);
    struct Case {
        const char* name;
        uint32_t offset;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no generator", SnapshotWritten, std::vector<uint8_t>(SnapshotSize - SnapshotWritten, 0)},
        {"a NaN in the lag table", SnapshotWritten + 8 + 4 * 7, {0x00, 0x00, 0xC0, 0x7F}},
        {"an index past the table", SnapshotWritten + 8 + 4 * 100 + 4, {97, 0, 0, 0}},
        {"a seed past the last", SnapshotWritten + 4, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    // Only the generator's part is bad here. The game itself must still continue, which
    // restoreCount shows, while the seed stays 99.
    for (const Case& c : cases) {
        std::vector<uint8_t> old = image;
        std::copy(c.bytes.begin(), c.bytes.end(), old.begin() + c.offset);
        WriteSealed(old);
        GameSeed(99);
        const Rng fresh = Game.rng;
        StartGame(true);
        EXPECT_EQ(1, Game.restoreCount) << c.name;
        EXPECT_EQ(99u, Game.seed) << c.name;
        // Compares the whole generator state, so a partly loaded table or a number drawn on the
        // way would show too.
        EXPECT_EQ(0, std::memcmp(&fresh, &Game.rng, sizeof fresh)) << c.name;
    }
}

TEST_F(SavedGameTest, AFinishedGameIsNotSaved) {
    Game.ended = true;
    EXPECT_FALSE(SaveGame());
    EXPECT_FALSE(SavedGameAvailable());
}

TEST_F(SavedGameTest, ADamagedFileOrOneWithValuesOutOfRangeIsRefused) {
    const std::vector<uint8_t> image = SavedImage();
    // The unchanged image must be accepted first; otherwise the refusals below would not prove
    // that the patched bytes caused them.
    WriteSealed(image);
    ASSERT_TRUE(SavedGameAvailable());

    // Each case overwrites the image from its offset on. Shape offsets are 85 + 48 * record +
    // field: 85 + 48 + 2 is the width in dispenser 1. Numbers are little-endian, so {0xF6, 0xFF,
    // 0xFF, 0xFF} is -10. A restore count of 255 is tried because adding one in a byte would give
    // 0 and pass below the limit.
    struct Case {
        const char* name;
        uint32_t offset;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty image", 0, {0}},
        {"other version", 1, {6}},
        {"restore count that would wrap", 2, {255}},
        {"restore count at the limit", 2, {3}},
        {"relaxing not 0 or 1", 3, {2}},
        {"content above 8", 4 + 40, {9}},
        {"negative content", 4 + 80, {0xFF}},
        {"present not 0 or 1", 85, {2}},
        {"colour above 5", 85 + 1, {6}},
        {"width 0", 85 + 2, {0}},
        {"width 5", 85 + 48 + 2, {5}},
        {"height 5", 85 + 3, {5}},
        {"pattern above 70", 85 + 4, {71}},
        {"pivot x outside the grid", 85 + 5, {4}},
        {"pivot y outside the grid", 85 + 6 + 5 * 48, {0x80}},
        {"fade above 100", 85 + 7, {101}},
        {"cell 2", 85 + 8 + 5, {2}},
        {"cell 7", 85 + 48 * 4 + 8, {7}},
        {"a shape on offer without boxes", 85, {1, 0, 1, 1, 0, 0, 0, 100, 0, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0,   0, 0, 0, 0}},
        {"negative progress", 373, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"level 0", 383, {0, 0}},
        {"level 16", 383, {16, 0}},
        {"negative play time", 387, {0, 0, 0, 0x80}},
        {"negative score", 391, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge pending points", 395, {0, 0, 0, 0x7F}},
        {"negative base time limit", 399, {0xF6, 0xFF, 0xFF, 0xFF}},
        {"difficulty 0", 403, {0, 0, 0, 0}},
        {"difficulty 5", 403, {5, 0, 0, 0}},
    };
    const std::vector<std::string> board = BoardPicture();
    const int32_t score = Game.score;
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = image;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + c.offset);
        WriteSealed(bad);
        EXPECT_FALSE(SavedGameAvailable()) << c.name;
        EXPECT_FALSE(LoadSavedGame()) << c.name;
        // A refused file must leave the running game untouched, so no value may reach Game before
        // the whole image has been checked.
        EXPECT_EQ(board, BoardPicture()) << c.name;
        EXPECT_EQ(score, Game.score) << c.name;
    }

    // Unsealed changes, and sealed files too short to hold a game.
    WriteSealed(image);
    std::vector<uint8_t> file = ReadUserFile(GameFileName(GameFileSavedGame));
    // Changed after sealing and written without a new digest, so here it is the seal that no
    // longer matches.
    file[500] ^= 1;
    std::ofstream(UserFile(GameFileName(GameFileSavedGame)), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), 1000);
    EXPECT_FALSE(SavedGameAvailable());
    // The seal matches this time, and the length alone must lead to the refusal. An empty file and
    // a missing one follow.
    WriteSealed(std::vector<uint8_t>(image.begin(), image.begin() + 431));
    EXPECT_FALSE(SavedGameAvailable());
    std::ofstream(UserFile(GameFileName(GameFileSavedGame)), std::ios::binary).write("", 0);
    EXPECT_FALSE(SavedGameAvailable());
    std::remove(UserFile(GameFileName(GameFileSavedGame)).c_str());
    EXPECT_FALSE(SavedGameAvailable());
    EXPECT_FALSE(LoadSavedGame());
}

}  // namespace
