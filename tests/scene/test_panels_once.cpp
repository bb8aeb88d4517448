// What the panels and the score's change show a player: the real change of an undo, a refusal
// explained once a game for each reason, and the deal warning's panel shown once and then gone.
#include <cstdio>

#include "rules/move_rules.h"
#include "rules/saved_game.h"
#include "scene/deal_indicator.h"
#include "scene/undo_feedback.h"
#include "scene_fixture.h"

namespace {

class PanelsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Screens.currentScreen = ScreenInGame;
        Game.difficulty = DifficultyEasy;
        Game.playerControlled = true;
        Game.clockRunning = true;  // a game runs: its dispensers are on show
        UndoFeedbackReset();
        DealIndicatorReset();
        Advance(40000);  // well clear of any undo pause
    }
    static void Fill(Shape& shape) {
        shape = Shape{};
        shape.present = 1;
        shape.cells[ShapeIndex(0, 0)] = 1;
        shape.width = shape.height = 1;
        shape.fade = 100;
        shape.fits = 1;
    }
};

TEST_F(PanelsTest, TheScoreChangeShownIsTheChangeTheUndoMade) {
    // Row 8 one box short: the placement clears it, so the undo takes back real points.
    for (int x = 0; x < 8; ++x) BoardAt(x, 8).content = 1;
    Game.score = 500;
    Fill(Game.held);
    ASSERT_TRUE(PlaceHeldShape(8, 8));
    Advance(1000);
    const int32_t before = Game.score + Game.pendingPoints;
    ASSERT_TRUE(UndoWithFeedback());
    const int32_t change = Game.score + Game.pendingPoints - before;
    ASSERT_LT(change, 0) << "an undo costs points";
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, "%+d", static_cast<int>(change));
    EXPECT_STREQ(UndoFeedbackNow().change, wanted);
    Advance(1600);
    EXPECT_STREQ(UndoFeedbackNow().change, "") << "the change shows for a moment only";
}

TEST_F(PanelsTest, ARefusalIsExplainedOnceAGameForEachReason) {
    ASSERT_FALSE(UndoWithFeedback()) << "nothing placed yet";
    const int reason = UndoFeedbackNow().reason;
    EXPECT_NE(reason, UndoAllowed) << "the first refusal says why";
    Advance(3000);
    EXPECT_EQ(UndoFeedbackNow().reason, UndoAllowed) << "and its panel goes away";
    ASSERT_FALSE(UndoWithFeedback());
    EXPECT_EQ(UndoFeedbackNow().reason, UndoAllowed) << "the same reason is not explained twice in a game";
    UndoFeedbackReset();  // a new game
    ASSERT_FALSE(UndoWithFeedback());
    EXPECT_EQ(UndoFeedbackNow().reason, reason) << "a new game explains it again";
}

TEST_F(PanelsTest, TheDealWarningShowsOnceAGameAndGoesAway) {
    for (Shape& d : Game.dispensers) Fill(d);
    Game.timeLimit = 4550;
    Game.timeLeft = 4000;
    DrawDealIndicator(false);
    EXPECT_TRUE(DealWarningShowing()) << "every dispenser full: the warning's panel";
    uint32_t shown = 0;
    for (int frame = 0; frame < 400; ++frame) {  // about nine seconds of frames, still no room
        Advance(23);
        DrawDealIndicator(false);
        if (DealWarningShowing()) shown += 23;
    }
    EXPECT_GE(shown, 2000u);
    EXPECT_LE(shown, 2600u) << "the panel goes away after a couple of seconds and stays away";
    DealIndicatorReset();  // a new game
    DrawDealIndicator(false);
    EXPECT_TRUE(DealWarningShowing());
}

TEST_F(PanelsTest, TheDealWarningWaitsForAHintAndIsNeverShownInTheExample) {
    for (Shape& d : Game.dispensers) Fill(d);
    Game.timeLimit = 4550;
    DrawDealIndicator(true);
    EXPECT_FALSE(DealWarningShowing()) << "a hint on show keeps the panel back";
    Game.playerControlled = false;
    DrawDealIndicator(false);
    EXPECT_FALSE(DealWarningShowing()) << "the computer's game needs no warning";
}

}  // namespace
