// The clock and the desktop platform services: time from the current Host, sleeps, and the caption.
#include "core/clock.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform_services.h"
#include "platform/host.h"

namespace {

// A host whose clock moves only when the program sleeps.
class FakeClockHost : public Host {
public:
    bool WindowCreate(const char*, int, int) override { return true; }
    void WindowDestroy() override {}
    void WindowSetCaption(const char* text) override { caption = text; }
    void ScreenSize(int* w, int* h) override { *w = 240, *h = 320; }
    bool MessagePeek(HostMessage*) override { return false; }
    void MessagePost(const HostMessage&) override {}
    const char* ModulePath() override { return ""; }
    bool DisplayOpen() override { return true; }
    void DisplayClose() override {}
    HostDisplayProperties DisplayProperties() override { return {}; }
    uint8_t* DisplayBeginDraw() override { return nullptr; }
    void DisplayEndDraw() override {}
    void DisplaySuspend() override {}
    void DisplayResume() override {}
    uint32_t TickCount() override { return ticks; }
    void Sleep(uint32_t ms) override {
        ticks += ms;
        ++sleeps;
    }
    uint32_t AudioDeviceCount() override { return 0; }
    bool AudioOpen(int, const HostAudioFormat&) override { return false; }
    uint32_t AudioSupport() override { return 0; }
    bool AudioSetVolume(uint32_t) override { return false; }
    bool AudioWrite(const void*, uint32_t) override { return false; }
    void AudioReset() override {}

    uint32_t ticks = 0;
    int sleeps = 0;
    std::string caption;
};

class IdleCounter : public DesktopPlatformServices {
public:
    void IdleHook() override { ++idles; }
    int idles = 0;
};

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { HostSetCurrent(&host); }
    void TearDown() override {
        HostSetCurrent(nullptr);
        PlatformInstall(nullptr);
        ClockSetTickBase(0);
    }
    FakeClockHost host;
};

TEST_F(ClockTest, NowCountsFromTheTickBaseAcrossTheWrap) {
    host.ticks = 0xFFFFFF00u;
    ClockTakeTickBase();
    EXPECT_EQ(ClockTickBase(), 0xFFFFFF00u);
    EXPECT_EQ(NowMs(), 0u);
    SleepMs(1500);  // the host's clock wraps past 2^32
    EXPECT_EQ(host.ticks, 1500u - 0x100u);
    EXPECT_EQ(NowMs(), 1500u);
    EXPECT_EQ(NowSeconds(), 1u);
}

TEST_F(ClockTest, SleepIgnoresRequestsOfFiveMinutesOrMore) {
    SleepMs(299999);
    EXPECT_EQ(host.ticks, 299999u);
    SleepMs(300000);
    SleepMs(0xFFFFFFFFu);
    EXPECT_EQ(host.ticks, 299999u);
}

TEST_F(ClockTest, WaitSleepsOnlyForPositiveCountsAndAlwaysIdles) {
    IdleCounter services;
    PlatformInstall(&services);
    Wait(0, "test");
    Wait(-5, "test");
    EXPECT_EQ(host.sleeps, 0);
    Wait(3, "test");
    EXPECT_EQ(host.ticks, 3u);
    EXPECT_EQ(services.idles, 3);
}

TEST_F(ClockTest, CaptionGoesToTheHost) {
    Platform().SetWindowCaption("ZeNtIlE");
    EXPECT_EQ(host.caption, "ZeNtIlE");
}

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
    EXPECT_EQ(base.SquareRoot(2.25), 1.5);
    EXPECT_EQ(base.Open("/no/such/file", 0), nullptr);
}

}  // namespace
