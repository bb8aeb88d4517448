// Fit detection, the glow rule, the hint schedule and the hint records.
#include "rules/fits.h"

#include "rules/move_rules.h"
#include "rules/game_play.h"
#include "game_fixture.h"

namespace {

// Sets up boards, shapes and play time by hand, then checks which shapes count as fitting and
// which tips are asked for. Fit tests draw a board, fill the held shape or the dispensers, and
// read the fits flags after UpdateFitFlags, which also returns the total over the shapes on offer.
// Hint tests register texts, set the marks of what the player has done, move playTicks and call
// CheckHints, then read the pending flags. Both work on the shared Game, InfoTips and
// OptionValues, so a test that loops must put back what an earlier round changed.
class FitsTest : public GameTest {
protected:
    // The count as the rule states it: four turns of a test copy, every
    // offset 0..8, ShapeFitsAt on each.
    static int32_t CountFitsByHand(const Shape& shape) {
        Shape copy;
        // The turns are made on a copy, so the caller's shape reaches CountFits in the same
        // position as it was counted here.
        ShapeCopyForTest(&copy, shape);
        int32_t count = 0;
        for (int turn = 0; turn < 4; ++turn) {
            for (int x0 = 0; x0 < 9; ++x0)
                for (int y0 = 0; y0 < 9; ++y0) count += ShapeFitsAt(copy, x0, y0);
            ShapeRotateClockwise(&copy);
        }
        return count;
    }

    void RegisterGameTips() {
        // A tip without a text is never requested, so these must be registered before CheckHints
        // can leave anything pending.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10}) RegisterTip(n, "tip", 3);
    }

    static bool Pending(int n) { return InfoTips[n].pending; }
};

TEST_F(FitsTest, CountFitsAgreesWithTheCellByCellTestOnRandomBoards) {
    for (int round = 0; round < 60; ++round) {
        for (BoardCell& c : Game.board.cells) {
            c = BoardCell{};
            // The round number is the percentage of filled cells: round 0 leaves the board empty
            // and round 59 fills somewhat more than half.
            if (RandomBelow(100) < static_cast<uint32_t>(round)) c.content = static_cast<int8_t>(1 + RandomBelow(8));
        }
        for (int p = 0; p < ShapePatternCount; ++p) {
            Shape s = MakeShape(p);
            for (int t = 0; t < round % 4; ++t) ShapeRotateClockwise(&s);
            ASSERT_EQ(CountFitsByHand(s), CountFits(s)) << "pattern " << p << " round " << round;
        }
    }
    // Boxes away from the top-left corner (as a saved game may bring them), a negative box and a
    // pivot outside the grid: the count still agrees with the cell-by-cell test.
    for (int round = 0; round < 40; ++round) {
        Shape s = MakeShape(0);
        // About a quarter of the cells hold a box, and about a third of those boxes are negative;
        // any value other than 0 has to count as a box.
        for (int i = 0; i < ShapeCellCount; ++i)
            s.cells[i] = RandomBelow(4) == 0 ? static_cast<int8_t>(RandomBelow(3) == 0 ? -3 : 2) : 0;
        // The pivot runs from -1 to 4 across and from 0 to 4 down, so it lies outside the 4 by 4
        // grid on either side in some rounds.
        s.pivotX = static_cast<int8_t>(round % 6 - 1);
        s.pivotY = static_cast<int8_t>(round % 5);
        ASSERT_EQ(CountFitsByHand(s), CountFits(s)) << "round " << round;
    }
    DrawBoard(Rows({}));
    // A single box fits all 81 cells in each of four turns, 324 in all. Pattern 70 has 6 by 6
    // positions a turn, as a shape four cells wide and high has on nine cells (9 - 4 + 1), so 144.
    EXPECT_EQ(4 * 81, CountFits(MakeShape(0)));
    EXPECT_EQ(4 * 6 * 6, CountFits(MakeShape(70)));
}

TEST_F(FitsTest, OnAnEmptyBoardEveryShapeFits) {
    Game.held = MakeShape(70);
    for (int i = 0; i < 5; ++i) Game.dispensers[i] = MakeShape(60 + i);
    EXPECT_GT(UpdateFitFlags(), 0);
    EXPECT_EQ(1, Game.held.fits);
    for (const Shape& d : Game.dispensers) EXPECT_EQ(1, d.fits);
    Game.dispensers[3].present = 0;
    UpdateFitFlags();
    // An empty dispenser gets -1, which keeps it apart from 0, a shape that is there but fits
    // nowhere.
    EXPECT_EQ(-1, Game.dispensers[3].fits);
}

TEST_F(FitsTest, AShapeThatFitsOnlyWhenTurnedCountsAsFitting) {
    // One free column of four: the row of four fits only upright.
    DrawBoard({"1111.1111", "1111.1111", "1111.1111", "1111.1111", "121212121", "212121212", "121212121", "212121212",
               "121212121"});
    Game.held = MakeShape(11);  // ####
    EXPECT_FALSE(ShapeFitsAt(Game.held, 0, 0));
    // Turns are counted separately even when they look alike: the upright row has one place in the
    // free column and is met twice.
    EXPECT_EQ(2, UpdateFitFlags());  // the second and fourth turn
    EXPECT_EQ(1, Game.held.fits);
}

TEST_F(FitsTest, WhenNothingOnOfferFitsTheTotalIs0) {
    DrawBoard({"121212121", "212121212", "121212121", "212121212", "1212.2121", "212121212", "121212121", "212121212",
               "121212121"});
    Game.held = MakeShape(1);
    for (int i = 0; i < 5; ++i) Game.dispensers[i] = MakeShape(2 + i);
    EXPECT_EQ(0, UpdateFitFlags());
    EXPECT_EQ(0, Game.held.fits);
    for (const Shape& d : Game.dispensers) EXPECT_EQ(0, d.fits);
    Game.dispensers[1] = MakeShape(0);
    // The only hole is the middle cell, and the single box fits it in all four turns, so the total
    // is 4 while the other shapes still add nothing.
    EXPECT_EQ(4, UpdateFitFlags());
}

TEST_F(FitsTest, AChainExplosionBringsTheFitsFlagsUpToDate) {
    DrawBoard(std::vector<std::string>(9, "121212121"));
    Game.held = MakeShape(8);
    UpdateFitFlags();
    ASSERT_EQ(0, Game.held.fits);
    BoardCell& bomb = BoardAt(4, 4);
    // The cell is already empty here, but one hole is too small for the 2 by 2 square; only the
    // explosion can make room for it.
    bomb.content = CellEmpty;
    bomb.removedContent = CellBomb;
    bomb.removalTimer = 32;
    // UpdateFitFlags is not called again, so the new flag has to come from the animation step
    // itself.
    StepBoardAnimations();  // 27: the bomb goes off
    EXPECT_EQ(1, Game.held.fits);
}

TEST_F(FitsTest, TheGlowFollowsTheOptionAndTheMode) {
    struct Case {
        int32_t option, difficulty;
        // Option 0 glows in each case listed, option 1 only at difficulty 1 or in relaxing, and
        // option 2 in neither.
        bool relaxing, glows;
    } cases[] = {
        {0, 1, false, true},  {0, 3, false, true},  {0, 4, false, true},  {1, 1, false, true},  {1, 3, true, true},
        {1, 2, false, false}, {1, 3, false, false}, {1, 4, false, false}, {2, 1, false, false}, {2, 3, true, false},
    };
    for (const Case& c : cases) {
        OptionValues[OptionBadShapesGlow] = c.option;
        Game.difficulty = c.difficulty;
        Game.relaxing = c.relaxing;
        EXPECT_EQ(c.glows, GlowEnabled()) << c.option << " " << c.difficulty << " " << c.relaxing;
    }
}

TEST_F(FitsTest, ANewGameAsksForThePickUpTipAfterTenSecondsOfPlay) {
    RegisterGameTips();
    StartMode(DifficultyEasy);
    // Eleven ticks make one unit of t, so 110 / 11 = 10 and 121 / 11 = 11. The tip needs more than
    // 10, not 10 itself.
    Game.playTicks = 110;  // t = 10
    CheckHints();
    EXPECT_FALSE(Pending(3));
    Game.playTicks = 121;  // t = 11
    CheckHints();
    EXPECT_TRUE(Pending(3));
    EXPECT_FALSE(Pending(7));

    // Only while the player plays the In Game screen.
    InfoTips[3].pending = false;
    Game.paused = true;
    CheckHints();
    EXPECT_FALSE(Pending(3));
}

TEST_F(FitsTest, TheTutorialTipsFollowWhatThePlayerHasNotYetDone) {
    RegisterGameTips();
    StartMode(DifficultyEasy);
    Game.pickedUpOnce = true;
    Game.held = MakeShape(1);
    // The flag is set by hand because no fit update runs here; a held shape marked as fitting
    // gives no reason for the glow tip.
    Game.held.fits = 1;
    Game.playTicks = 11 * 60;
    CheckHints();
    EXPECT_FALSE(Pending(3));
    EXPECT_TRUE(Pending(7));  // placing
    EXPECT_TRUE(Pending(2));  // turning
    EXPECT_TRUE(Pending(4));  // solid lines
    EXPECT_FALSE(Pending(10));
}

TEST_F(FitsTest, AContinuedGameAsksOnlyForTheGlowTip) {
    RegisterGameTips();
    GameSetBestScore(500);
    Game.score = 600;
    // True stands for a continued game, and the score must be restored before this call, since 600
    // against a best of 500 decides whether the best score counts as already noted.
    ResetHintMarks(true);
    EXPECT_TRUE(Game.bestScoreNoted);  // the restored score already beats the best
    Game.held = MakeShape(1);
    Game.held.fits = 0;
    Game.playTicks = 11 * 200;
    CheckHints();
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(Pending(n)) << n;
    EXPECT_TRUE(Pending(10));
    EXPECT_TRUE(Game.glowTipShown);

    OptionValues[OptionBadShapesGlow] = 2;  // "Never": no glow, no glow tip
    InfoTips[10].pending = false;
    ResetHintMarks(true);
    CheckHints();
    EXPECT_FALSE(Pending(10));
}

TEST_F(FitsTest, PassingTheBestScoreIsNotedOnce) {
    RegisterGameTips();
    GameSetBestScore(500);
    ResetHintMarks(false);
    // With these first steps marked as done, their tutorial tips have no cause to appear beside
    // the best score tip.
    Game.pickedUpOnce = Game.placedOnce = Game.turnedOnce = Game.lineClearedOnce = Game.undoUsed = true;
    Game.score = 501;
    // The limit is again exclusive: t = 170 notes nothing although 501 already beats 500, and t =
    // 171 does.
    Game.playTicks = 11 * 170;
    CheckHints();
    EXPECT_FALSE(Game.bestScoreNoted);
    Game.playTicks = 11 * 171;
    CheckHints();
    EXPECT_TRUE(Game.bestScoreNoted);
    EXPECT_TRUE(Pending(8));
}

TEST_F(FitsTest, TheKeyReminderHasOneChanceInFivePerGame) {
    RegisterGameTips();
    int reminders = 0;
    for (int game = 0; game < 1000; ++game) {
        // Pending flags outlive a game's marks, so they are cleared by hand or one reminder would
        // be counted again in later games.
        for (int n : {1, 5, 6}) InfoTips[n].pending = false;
        ResetHintMarks(false);
        Game.pickedUpOnce = Game.placedOnce = Game.lineClearedOnce = true;
        Game.playTicks = 11 * 121;
        CheckHints();
        // The mark is set whether or not a reminder was drawn, which is what uses up the game's
        // single chance.
        EXPECT_TRUE(Game.pauseKeyUsed);
        reminders += Pending(1) + Pending(5) + Pending(6);
        CheckHints();  // no second chance
        EXPECT_LE(Pending(1) + Pending(5) + Pending(6), 1);
    }
    // One in five of 1000 games is 200. The spread of such a count is about 13, so a margin of 50
    // rarely fails by chance.
    EXPECT_NEAR(200, reminders, 50);
}

TEST_F(FitsTest, ATipIsRequestedOnlyWithinItsLimit) {
    RegisterTip(2, "Turn it.", 2);
    RegisterTip(40, "out of range", 2);
    RequestTip(2);
    EXPECT_TRUE(Pending(2));
    EXPECT_STREQ("Turn it.", InfoTips[2].text);
    InfoTips[2].pending = false;
    // The tip was registered with a limit of 2, so two showings use it up.
    InfoTips[2].shown = 2;
    RequestTip(2);
    EXPECT_FALSE(Pending(2));
    RequestTip(9);  // no text
    EXPECT_FALSE(Pending(9));
    // Numbers outside the table at either end; the calls only have to return.
    RequestTip(-1);
    RequestTip(32);

    InfoTips[2].blocked = true;
    ResetTips();
    RequestTip(2);
    EXPECT_FALSE(Pending(2));
    InfoTips[2].blocked = false;
    InfoTips[2].doneThisGame = true;
    RequestTip(2);
    EXPECT_FALSE(Pending(2));
    // A new game lifts doneThisGame, and the request succeeds again, which also shows that the
    // count of 2 set above has been cleared.
    NewGameTips();
    RequestTip(2);
    EXPECT_TRUE(Pending(2));
    MarkAllTipsShown();
    EXPECT_FALSE(Pending(2));
    // Marking all tips as shown raises the count to the tip's own limit and drops the pending
    // request.
    EXPECT_EQ(2, InfoTips[2].shown);
}

TEST_F(FitsTest, TheGameHintsOptionResetsOrSilencesTheTips) {
    RegisterTip(4, "Lines.", 2);
    struct Case {
        int32_t option;
        int16_t shownAfter;
        int32_t optionAfter;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 0, 1}, {3, 2, 3}};
    for (const Case& c : cases) {
        InfoTips[4].shown = 1;
        OptionValues[OptionGameHints] = c.option;
        ApplyHintsOption();
        EXPECT_EQ(c.shownAfter, InfoTips[4].shown) << c.option;
        EXPECT_EQ(c.optionAfter, OptionValues[OptionGameHints]) << c.option;
    }
}

}  // namespace
