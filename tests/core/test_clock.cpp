// The clock and the desktop platform services: time from the current Host, sleeps, and the caption.
#include "core/clock.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform_services.h"
#include "platform/host.h"
#include "support/quiet_host.h"

namespace {

// A host whose clock moves only when the program sleeps; it counts the sleeps and keeps the caption.
class FakeClockHost : public QuietHost {
public:
    void WindowSetCaption(const char* text) override { caption = text; }
    // Advancing now by the full request lets a test read from the clock exactly how long the
    // program asked to sleep.
    void Sleep(uint32_t ms) override {
        now += ms;
        ++sleeps;
    }

    int sleeps = 0;
    std::string caption;
};

// Overrides only the idle hook, so sleeps still reach the fake host through the desktop services.
class IdleCounter : public DesktopPlatformServices {
public:
    void IdleHook() override { ++idles; }
    int idles = 0;
};

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { HostSetCurrent(&host); }
    // Host, platform services and tick base are process-wide and would leak into later tests;
    // ClockWithoutHost asserts that no host is left.
    void TearDown() override {
        HostSetCurrent(nullptr);
        PlatformInstall(nullptr);
        ClockSetTickBase(0);
    }
    FakeClockHost host;
};

TEST_F(ClockTest, NowCountsFromTheTickBaseAcrossTheWrap) {
    // 256 ms before the wrap: after 1500 ms the host shows 1244, and the unsigned difference 1244
    // - 0xFFFFFF00 is still 1500.
    host.now = 0xFFFFFF00u;
    ClockTakeTickBase();
    EXPECT_EQ(ClockTickBase(), 0xFFFFFF00u);
    EXPECT_EQ(NowMs(), 0u);
    SleepMs(1500);  // the host's clock wraps past 2^32
    EXPECT_EQ(host.now, 1500u - 0x100u);
    EXPECT_EQ(NowMs(), 1500u);
    EXPECT_EQ(NowSeconds(), 1u);
}

TEST_F(ClockTest, SleepIgnoresRequestsOfFiveMinutesOrMore) {
    // One below the limit of 300000 ms. Longer requests are dropped whole, not shortened, so the
    // clock stays put.
    SleepMs(299999);
    EXPECT_EQ(host.now, 299999u);
    SleepMs(300000);
    SleepMs(0xFFFFFFFFu);
    EXPECT_EQ(host.now, 299999u);
}

TEST_F(ClockTest, WaitSleepsOnlyForPositiveCountsAndAlwaysIdles) {
    IdleCounter services;
    PlatformInstall(&services);
    Wait(0, "test");
    Wait(-5, "test");
    EXPECT_EQ(host.sleeps, 0);
    Wait(3, "test");
    EXPECT_EQ(host.now, 3u);
    // One idle per call, including the two that did not sleep.
    EXPECT_EQ(services.idles, 3);
}

TEST_F(ClockTest, CaptionGoesToTheHost) {
    Platform().SetWindowCaption("ZeNtIlE");
    EXPECT_EQ(host.caption, "ZeNtIlE");
}

// Uses TEST, not the fixture, so real time passes. A clock running backwards would give a huge
// unsigned difference and fail the upper bound.
TEST(ClockWithoutHost, MonotonicClockAndRealSleep) {
    ASSERT_EQ(HostCurrent(), nullptr);
    ClockTakeTickBase();
    uint32_t before = NowMs();
    SleepMs(5);
    uint32_t elapsed = NowMs() - before;
    EXPECT_GE(elapsed, 5u);
    EXPECT_LT(elapsed, 5000u);
    ClockSetTickBase(0);
}

TEST(PlatformDefaults, BaseClassDoesNothingForTheOperatingSystem) {
    PlatformServices base;
    EXPECT_EQ(base.TickCount(), 0u);
    EXPECT_FALSE(base.Delete("/tmp"));
    char path[8] = "x";
    EXPECT_TRUE(base.MakeFullPath(path, sizeof path));
    EXPECT_STREQ(path, "x");
    // Both 2.25 and 1.5 are exact in binary, so plain equality holds.
    EXPECT_EQ(base.SquareRoot(2.25), 1.5);
    EXPECT_EQ(base.Open("/no/such/file", 0), nullptr);
}

}  // namespace
