// Whole example games in memory on a virtual clock, every invariant checked after every frame.
#include "rules/game_play.h"
#include "rules/example_player.h"

#include <algorithm>

#include "rules/dealer.h"
#include "rules/fits.h"
#include "rules/move_rules.h"
#include "game_fixture.h"

namespace {

// The level a progress count gives, from a table of the first progress of each level: level 1 up
// to 15, then a level every 4 steps, the last (15) from 68 on.
int LevelAtProgress(int32_t progress) {
    static const int32_t firstProgress[16] = {0, 0, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68};
    int level = 1;
    while (level < 15 && progress >= firstProgress[level + 1]) ++level;
    return level;
}

constexpr uint32_t FrameMs = 23;

class SimulationTest : public GameTest {
protected:
    // Checks what must hold between any two frames; shapesBefore is
    // shapesPlaced + shapes on offer after the previous frame. Once the game
    // has ended the board is wiped under the shapes, and their flags stay.
    void CheckInvariants(int* shapesBefore, bool playing = true) {
        const GameSession& g = Game;
        for (const BoardCell& c : g.board.cells) {
            ASSERT_TRUE(c.content >= 0 && c.content <= 8);
            ASSERT_TRUE(c.removedContent >= 0 && c.removedContent <= 8);
            ASSERT_TRUE(c.removalTimer >= 0 && c.removalTimer <= 100);
        }
        for (int i = 0; i <= DispenserCount; ++i) {
            const Shape& s = i < DispenserCount ? g.dispensers[i] : g.held;
            if (!s.present) {
                ASSERT_EQ(-1, s.fits) << i;
                continue;
            }
            int boxes = 0, bombs = 0;
            for (int8_t c : s.cells) {
                ASSERT_TRUE(c == 0 || c == 1 || c == CellBomb);
                boxes += c != 0;
                bombs += c == CellBomb;
            }
            ASSERT_EQ(ShapePatternBoxes[s.pattern], boxes) << i;
            ASSERT_LE(bombs, g.relaxing ? 0 : 1);
            ASSERT_TRUE(s.colour >= 0 && s.colour <= 5);
            ASSERT_TRUE(s.pattern >= 0 && s.pattern <= std::min(70, g.progress));
            if (playing) {
                ASSERT_EQ(CountFits(s) > 0 ? 1 : 0, s.fits) << i;  // the flags are true to the board
            }
        }
        // A shape is dealt into one place, and leaves it only for the board.
        const int shapes = g.shapesPlaced + CountShapesPresent();
        ASSERT_TRUE(shapes == *shapesBefore || shapes == *shapesBefore + 1);
        *shapesBefore = shapes;
        ASSERT_GE(g.score, 0);
        ASSERT_TRUE(g.level >= 1 && g.level <= 15);
        ASSERT_EQ(LevelAtProgress(g.progress), g.level) << g.progress;
        ASSERT_LE(g.progressEvents, 5);
        ASSERT_GE(g.timeLeft, -1);
        ASSERT_LE(CountShapesPresent(), g.relaxing ? 5 : 6);
    }

    struct Outcome {
        ExampleFrameResult result;
        int32_t score;
        uint16_t placed, cleared;
        std::vector<std::string> board;
    };

    ExampleHand hand;

    Outcome PlayGame(int seed, int32_t difficulty, bool relaxing) {
        RngSeed(&Game.rng, seed);
        StartMode(difficulty, relaxing);
        StartExample(0);
        hand.move = GameMove{};  // the pointer stays where the last game left it
        DealShape();
        int shapes = CountShapesPresent();
        ExampleFrameResult result = ExampleFramePlaying;
        for (int frame = 0; frame < 200000 && result == ExampleFramePlaying; ++frame) {
            Advance(FrameMs);
            result = ExamplePlayFrame(&hand);
            CheckInvariants(&shapes, result == ExampleFramePlaying);
            if (HasFatalFailure()) return {};
        }
        EXPECT_NE(ExampleFramePlaying, result);
        if (result == ExampleFrameEnough) {
            EXPECT_EQ(ExamplePlacementLimit + 1, Game.shapesPlaced);
        }

        // The end of the game: the board dissolves (the end began the wipe,
        // which keeps each cell's content as it fades) and its points come in.
        EXPECT_TRUE(Game.ended);
        std::vector<std::string> before = BoardPicture();
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x)
                if (BoardAt(x, y).content == CellEmpty) before[y][x] = ".123456XB"[BoardAt(x, y).removedContent];
        Outcome out{result, 0, Game.shapesPlaced, 0, before};
        // Bombs caught in the wipe restart their neighbours' countdowns, so
        // the wipe may outlast the two seconds of the closing message.
        for (int step = 0; step < 200; ++step) {
            StepBoardAnimations();
            MovePendingPoints();
            CheckInvariants(&shapes, false);
        }
        for (const BoardCell& c : Game.board.cells) EXPECT_EQ(0, c.content + c.removalTimer + c.removedContent);
        out.score = Game.score + Game.pendingPoints;
        out.cleared = Game.boxesCleared;
        return out;
    }
};

TEST_F(SimulationTest, ExampleGamesInEveryModeKeepTheRulesToTheirEnd) {
    struct Mode {
        int32_t difficulty;
        bool relaxing;
    } modes[] = {{1, false}, {2, false}, {3, false}, {3, true}, {4, false}};
    int ended[3] = {};
    for (int seed = 1; seed <= 50; ++seed) {
        const Mode& m = modes[seed % 5];
        const Outcome o = PlayGame(seed, m.difficulty, m.relaxing);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
        ++ended[o.result];
        EXPECT_GT(o.cleared, 0) << seed;
    }
    EXPECT_GT(ended[ExampleFrameEnough], 0);
    EXPECT_GT(ended[ExampleFrameNoMove], 0);
}

TEST_F(SimulationTest, OneSeedPlaysOneGame) {
    const Outcome a = PlayGame(77, DifficultyHard, false);
    const Outcome b = PlayGame(77, DifficultyHard, false);
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.placed, b.placed);
    EXPECT_EQ(a.cleared, b.cleared);
    EXPECT_EQ(a.board, b.board);
}

}  // namespace
