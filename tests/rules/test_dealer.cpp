// Choosing a dispenser and drawing new shapes.
#include "rules/dealer.h"

#include <set>

#include "rules/fits.h"
#include "rules/move_rules.h"
#include "game_fixture.h"

namespace {

class DealerTest : public GameTest {
protected:
    static int Bombs(const Shape& s) {
        int n = 0;
        for (int8_t c : s.cells) n += c == CellBomb;
        return n;
    }
};

TEST_F(DealerTest, TheMiddleDispenserIsFilledFirstAndAPreferenceIsUsedOnce) {
    StartMode(DifficultyEasy);
    ASSERT_TRUE(DealShape());
    EXPECT_EQ(1, Game.dispensers[2].present);
    EXPECT_EQ(1, CountShapesPresent());
    EXPECT_EQ(1, Game.progressEvents);
    const Shape& s = Game.dispensers[2];
    EXPECT_EQ(20, s.fade);
    EXPECT_EQ(1, s.fits);  // worked out after the deal
    EXPECT_TRUE(s.pattern >= 0 && s.pattern <= 12);

    Game.preferredDispenser = 4;
    Game.newShapeRequested = true;
    ASSERT_TRUE(DealShape());
    EXPECT_EQ(1, Game.dispensers[4].present);
    EXPECT_EQ(-1, Game.preferredDispenser);
    EXPECT_FALSE(Game.newShapeRequested);

    // A preference for a full dispenser is forgotten: an empty one is drawn.
    Game.preferredDispenser = 4;
    ASSERT_TRUE(DealShape());
    EXPECT_EQ(-1, Game.preferredDispenser);
    EXPECT_EQ(3, CountShapesPresent());
    EXPECT_EQ(1, Game.dispensers[0].present + Game.dispensers[1].present + Game.dispensers[3].present);
}

TEST_F(DealerTest, NoDispenserFreeOrFiveShapesOutInRelaxingDealsNothing) {
    StartMode(DifficultyEasy);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(DealShape());
    EXPECT_FALSE(DealShape());

    StartMode(DifficultyHard, true);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(DealShape());
    SwapWithDispenser(0);  // held and four in dispensers: five out
    const GameSession before = Game;
    Game.newShapeRequested = true;
    EXPECT_FALSE(DealShape());
    EXPECT_TRUE(Game.newShapeRequested);  // untouched
    for (int i = 0; i < 5; ++i) EXPECT_EQ(before.dispensers[i].present, Game.dispensers[i].present);
}

TEST_F(DealerTest, ARedrawNeverRepeatsThePatternItReplaces) {
    StartMode(DifficultyEasy);
    Shape s = MakeShape(0);
    for (int i = 0; i < 50; ++i) {
        const int before = s.pattern;
        GenerateShape(&s, 1, false);  // only patterns 0 and 1
        EXPECT_NE(before, s.pattern);
    }
    for (int i = 0; i < 20; ++i) GenerateShape(&s, 0, false);  // a single pattern still deals
    EXPECT_EQ(0, s.pattern);
}

TEST_F(DealerTest, TheDealerKeepsTheShapeThatFitsNowhere) {
    // One empty cell: of patterns 0..12 only the single box fits, and the
    // dealer redraws while the shape still fits somewhere.
    for (int round = 0; round < 100; ++round) {
        StartMode(DifficultyEasy);
        DrawBoard({"123412341", "234123412", "341234123", "412341234", "1234.2341", "234123412", "341234123",
                   "412341234", "123412341"});
        ASSERT_TRUE(DealShape());
        EXPECT_NE(0, Game.dispensers[2].pattern);
        EXPECT_EQ(0, Game.dispensers[2].fits);
    }
}

TEST_F(DealerTest, ShapesOnOfferDifferAndTheirMeanStaysInTheMiddleOfTheRange) {
    for (int round = 0; round < 100; ++round) {
        StartMode(DifficultyEasy);  // cap 12: the mean of three or more lies in 3..9
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(DealShape());
        std::set<int> patterns;
        int sum = 0;
        for (const Shape& d : Game.dispensers) {
            patterns.insert(d.pattern);
            sum += d.pattern;
        }
        EXPECT_EQ(5u, patterns.size());
        EXPECT_GE(sum / 5, 3);
        EXPECT_LE(sum / 5, 9);
    }
}

TEST_F(DealerTest, ColoursGrowFromFiveToSixAtLevel4) {
    Game.relaxing = true;
    Shape s;
    for (int level : {1, 3, 4}) {
        Game.level = static_cast<int16_t>(level);
        int counts[6] = {};
        for (int i = 0; i < 3000; ++i) {
            GenerateShape(&s, 70, false);
            ++counts[s.colour];
        }
        EXPECT_EQ(level >= 4, counts[5] > 0) << level;
        EXPECT_GT(counts[0], counts[4]) << level;  // colours 3 and up are rarer
    }
}

TEST_F(DealerTest, BombsComeOnlyOutsideRelaxingAndFromAScoreOf600AtOneIn150) {
    Shape s;
    struct Case {
        bool relaxing;
        int32_t score;
    } none[] = {{true, 5000}, {false, 599}};
    for (const Case& c : none) {
        Game.relaxing = c.relaxing;
        Game.score = c.score;
        for (int i = 0; i < 5000; ++i) {
            GenerateShape(&s, 70, false);
            ASSERT_EQ(0, Bombs(s)) << c.score;
        }
    }
    Game.relaxing = false;
    Game.score = 600;
    int boxes = 0, bombs = 0;
    for (int i = 0; i < 20000; ++i) {
        GenerateShape(&s, 70, false);
        ASSERT_LE(Bombs(s), 1);
        bombs += Bombs(s);
        boxes += ShapePatternBoxes[s.pattern];
    }
    // Per box 1 in 150 until the shape has its bomb: about 1 in 153 boxes here.
    EXPECT_NEAR(boxes / 150.0, bombs, 0.2 * boxes / 150.0);
}

TEST_F(DealerTest, AShapeTakesItsDrawsInAFixedOrder) {
    // Replayed by hand: colour, the check that makes colours 3..5 rarer,
    // pattern, a bomb draw for each box row by row until one is made (a second
    // draw below a score of 600), then the number of turns.
    int bombs = 0;
    for (int32_t score : {300, 600}) {
        Game.score = score;
        for (int seed = 1; seed <= 300; ++seed) {
            RngSeed(&Game.rng, seed);
            int colour = GameRandomRange(0, 4);
            if (colour > 2 && GameRandomRange(0, 2) == 0) colour -= 3;
            Shape expected = MakeShape(GameRandomRange(0, 20), colour);
            bool bomb = false;
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    int8_t& cell = expected.cells[ShapeIndex(x, y)];
                    if (!cell || bomb || GameRandomBelow(150) != 1) continue;
                    if (score < 600 && GameRandomBelow(uint32_t(600 - score) / 2) >= 2) continue;
                    cell = CellBomb;
                    bomb = true;
                }
            }
            bombs += bomb;
            for (int turns = GameRandomRange(0, 3); turns > 0; --turns) ShapeRotateClockwise(&expected);
            const float next = GameNextUniform();

            RngSeed(&Game.rng, seed);
            Shape s;
            GenerateShape(&s, 20, false);
            ASSERT_EQ(expected.pattern, s.pattern) << seed;
            ASSERT_EQ(expected.colour, s.colour) << seed;
            ASSERT_EQ(ShapePicture(expected), ShapePicture(s)) << seed;
            ASSERT_EQ(next, GameNextUniform()) << seed;  // no draw more or less
        }
    }
    EXPECT_GT(bombs, 0);
}

TEST_F(DealerTest, OneSeedDealsOneGame) {
    auto deal = [&] {
        RngSeed(&Game.rng, 99);
        StartMode(DifficultyHard);
        std::string out;
        for (int i = 0; i < 5; ++i) {
            DealShape();
            for (const Shape& d : Game.dispensers)
                if (d.present) out += ShapePicture(d) + char('0' + d.colour);
        }
        return out;
    };
    EXPECT_EQ(deal(), deal());
}

}  // namespace
