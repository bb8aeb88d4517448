// The browser's frame pacing: the game's 23 ms frames whatever the display's rate.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/frame_pacer.h"

namespace {

// Frames run over `seconds` of call-backs every `interval` ms (fractions kept, as displays have them).
int FramesOver(double interval, double seconds, uint32_t start = 1000) {
    FramePacer pacer;
    int frames = 0;
    for (double t = 0; t < seconds * 1000.0; t += interval)
        frames += FramePacerDue(&pacer, start + static_cast<uint32_t>(std::floor(t)), 23);
    return frames;
}

TEST(FramePacer, TheGamesPaceOnEveryDisplayRate) {
    // 10 s of 23 ms frames are 435 frames; every display rate gives about that.
    const struct { double hz; } rates[] = {{30}, {50}, {60}, {75}, {120}, {144}, {240}};
    for (const auto& r : rates) {
        const int frames = FramesOver(1000.0 / r.hz, 10.0);
        EXPECT_NEAR(frames, 435, 3) << r.hz << " Hz";
    }
    // A display slower than a third of the game's rate cannot keep up: at
    // least one frame a call-back, never more than three.
    const int slow = FramesOver(100.0, 10.0);
    EXPECT_GE(slow, 100);
    EXPECT_LE(slow, 300);
}

TEST(FramePacer, OneFrameAtOnceThenOnSchedule) {
    FramePacer pacer;
    EXPECT_EQ(FramePacerDue(&pacer, 5000, 23), 1);
    EXPECT_EQ(FramePacerDue(&pacer, 5016, 23), 0);
    EXPECT_EQ(FramePacerDue(&pacer, 5023, 23), 1);
    EXPECT_EQ(FramePacerDue(&pacer, 5069, 23), 2);  // a late call-back catches up
    EXPECT_EQ(FramePacerDue(&pacer, 5070, 0), 1);   // no frame length: one per call-back
}

TEST(FramePacer, ALongGapRestartsTheScheduleAndTheClockMayWrap) {
    FramePacer pacer;
    EXPECT_EQ(FramePacerDue(&pacer, 0xFFFFFFF0u, 23), 1);
    EXPECT_EQ(FramePacerDue(&pacer, 0x00000007u, 23), 1);  // 23 ms later, across the wrap
    // A page hidden for a minute runs one frame when shown again, not thousands.
    EXPECT_EQ(FramePacerDue(&pacer, 60000, 23), 1);
    EXPECT_EQ(FramePacerDue(&pacer, 60010, 23), 0);
    EXPECT_EQ(FramePacerDue(&pacer, 60023, 23), 1);
}

}  // namespace
