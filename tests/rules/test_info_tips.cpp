// The hint records: a number outside the table changes nothing, and a registered text is the
// record's own copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/info_tips.h"

namespace {

// Registers and requests hints in the global InfoTips table, at its edges, beyond them and with a
// text the caller later overwrites. The table outlives each test, so TearDown registers every
// record again without text and with the default limit.
class InfoTipsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int n = 0; n < InfoTipCount; ++n) RegisterTip(n, nullptr, InfoTipDefaultLimit);
    }
};

TEST_F(InfoTipsTest, NumbersOutsideTheTableChangeNothing) {
    RegisterTip(0, "first", 3);
    RegisterTip(InfoTipCount - 1, "last", 3);
    for (int n : {-1, InfoTipCount, InfoTipCount + 1, 1000, -1000}) {
        RegisterTip(n, "stray", 9);
        RequestTip(n);
    }
    EXPECT_STREQ(InfoTips[0].text, "first");
    EXPECT_STREQ(InfoTips[InfoTipCount - 1].text, "last");
    for (const InfoTip& tip : InfoTips) {
        EXPECT_FALSE(tip.pending);
        // The stray calls pass 9, a limit no valid call here uses, so finding it in a record would
        // reveal a write that went astray.
        EXPECT_NE(tip.limit, 9);
    }
    RequestTip(0);
    RequestTip(InfoTipCount - 1);
    EXPECT_TRUE(InfoTips[0].pending) << "the first record is inside the table";
    EXPECT_TRUE(InfoTips[InfoTipCount - 1].pending) << "and so is the last";
}

TEST_F(InfoTipsTest, ARegisteredTextIsTheRecordsOwnCopy) {
    char text[] = "Take a shape from a dispenser.";
    RegisterTip(4, text, 2);
    // The caller's buffer is overwritten up to its terminator; a record that merely kept the
    // pointer would now read as a row of x.
    std::memset(text, 'x', sizeof text - 1);
    ASSERT_NE(InfoTips[4].text, nullptr);
    EXPECT_EQ(std::string(InfoTips[4].text), "Take a shape from a dispenser.");
    EXPECT_EQ(InfoTips[4].limit, 2);
    RegisterTip(4, nullptr, 3);
    EXPECT_EQ(InfoTips[4].text, nullptr) << "no text: nothing to show";
    RequestTip(4);
    EXPECT_FALSE(InfoTips[4].pending) << "a record without text is never requested";
}

}  // namespace
