// The time-limit bar: which dispenser it marks, as the dealer would choose it, and how far it has filled.
#include "scene/deal_indicator.h"
#include "scene_fixture.h"

namespace {

// Sets up dispensers, held shape, wish and mode directly in Game, then asks the indicator for its
// two answers: which dispenser to mark and how many pixels of the bar are filled. Both tests walk
// a table of cases, and neither draws anything. The target is a dispenser number from 0 to 4, or
// one of two special values for a random empty dispenser and for no deal.
class DealIndicatorTest : public SceneTest {};

TEST_F(DealIndicatorTest, MarksTheDispenserTheDealerWouldFill) {
    struct Case {
        const char* what;
        const char* present;  // dispensers 0..4
        int preferred;
        bool relaxing, held;
        int want;
    };
    const Case cases[] = {
        {"the middle one first", "00000", -1, false, false, 2},
        {"a wish for an empty one", "00100", 4, false, false, 4},
        {"a wish for a full one: a random empty one", "00101", 4, false, false, DealIntoAnyEmpty},
        {"middle full: a random empty one", "11100", -1, false, false, DealIntoAnyEmpty},
        {"all full: none", "11111", -1, false, false, DealIntoNone},
        {"Relaxing keeps five with the held one: none", "11110", -1, true, true, DealIntoNone},
        {"Relaxing with four on offer deals", "11110", -1, true, false, DealIntoAnyEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game = GameSession{};
        for (int k = 0; k < 5; ++k)
            if (c.present[k] == '1') MakeSingleBox(Game.dispensers[k]);
        if (c.held) HoldSingleBox();
        Game.preferredDispenser = static_cast<int8_t>(c.preferred);
        Game.relaxing = c.relaxing;
        EXPECT_EQ(DealIndicatorTarget(), c.want);
    }
}

TEST_F(DealIndicatorTest, FillFollowsTheTimeLimit) {
    struct Case {
        int32_t limit, left;
        int want;
    };
    // The fill is the elapsed share of the limit, rounded down: 1000 of 4000 ms gives 29 * 1000 /
    // 4000 = 7, and 1 ms before the end it is still 28. Time left beyond the limit counts as 0,
    // while overdue time and a zero limit give a full bar.
    const Case cases[] = {{4000, 4000, 0}, {4000, 3000, 7}, {4000, 2000, 14}, {4000, 1, 28},
                          {4000, 0, 29},   {4000, -1, 29},  {4000, 9000, 0},  {0, 0, 29}};
    for (const Case& c : cases) {
        Game.timeLimit = c.limit;
        Game.timeLeft = c.left;
        EXPECT_EQ(DealIndicatorFill(29), c.want) << c.limit << " ms, " << c.left << " left";
    }
}

}  // namespace
