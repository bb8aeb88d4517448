#include <string>
#include <vector>

#include "graphics/image_table.h"
#include "shell_fixture.h"

// Ordinary lengths agree with 950 divided by the rate in whole milliseconds: 950 / 40 = 23, 950 /
// 65 = 14 and 950 / 951 = 0. Rate 0 is stored as 2 with a length of 2000, and the two special
// values pass through as the length while the stored rate becomes 0.
TEST(FrameRate, TableOfRates) {
    const struct {
        uint16_t rate;
        int32_t length;
        uint16_t stored;
    } cases[] = {
        {40, 23, 40},
        {0, 2000, 2},
        {1, 950, 1},
        {65, 14, 65},
        {951, 0, 951},
        {FrameRateUnlimited, FrameRateUnlimited, 0},
        {FrameRateQuitAfterFrame, FrameRateQuitAfterFrame, 0},
    };
    for (const auto& c : cases) {
        SetFrameRate(c.rate);
        EXPECT_EQ(Shell.frameLength, c.length) << c.rate;
        EXPECT_EQ(Shell.frameRate, c.stored) << c.rate;
    }
    // Shell is global, so the last rate of the table must not reach the tests that follow.
    ShellReset();
}

TEST(Switches, MatchIgnoringCaseAndNeverTheProgram) {
    char program[] = "--nosound";
    char other[] = "--scale";
    char mixed[] = "--NoSound";
    char* argv[] = {program, other, mixed};
    ShellReset();
    EXPECT_FALSE(HasSwitch("--nosound"));  // no list
    // A count of 2 hides the third element, leaving only the program's own name to match, and that
    // one is not searched.
    ShellSetArguments(2, argv);
    EXPECT_FALSE(HasSwitch("--nosound"));  // only element 0 holds it
    EXPECT_TRUE(HasSwitch("--SCALE"));
    ShellSetArguments(3, argv);
    EXPECT_TRUE(HasSwitch("--nosound"));
    // The whole switch has to match: "-s" is a part of "--scale" but does not count.
    EXPECT_FALSE(HasSwitch("-s"));
    ShellReset();
}

TEST(AppNames, TooLongNamesKeepTheOldOnes) {
    ShellReset();
    SetAppNames("Caption", "App");
    // These are one character over the longest names accepted below, 249 for the caption and 49
    // for the application name. A refused name is not cut short; the old one stays whole.
    SetAppNames(std::string(250, 'c').c_str(), std::string(50, 'a').c_str());
    EXPECT_STREQ(Shell.caption, "Caption");
    EXPECT_STREQ(Shell.applicationName, "App");
    SetAppNames(std::string(249, 'c').c_str(), std::string(49, 'a').c_str());
    EXPECT_EQ(std::string(Shell.caption), std::string(249, 'c'));
    EXPECT_EQ(std::string(Shell.applicationName), std::string(49, 'a'));
    ShellReset();
}

using WindowProcTest = ShellTest;

TEST_F(WindowProcTest, CloseAndMessage1023StopTheDevicesAndTheLoop) {
    for (uint32_t message : {uint32_t(HostMsgClose), uint32_t(HostMsgExternalClose)}) {
        ShellReset();
        Shell.started = true;
        Display.windowCreated = true;
        ASSERT_TRUE(host.WindowCreate("t", 240, 320));
        EXPECT_EQ(ShellWindowProc({message, 0, 0}), 0);
        EXPECT_FALSE(Shell.running);
        EXPECT_FALSE(Shell.started);
        EXPECT_FALSE(host.WindowExists());
    }
}

TEST_F(WindowProcTest, HomeKeyClosesOnlyOnAPhoneSizedScreen) {
    const struct {
        int16_t w, h;
        bool closes;
    } cases[] = {{240, 320, false}, {176, 220, true}, {176, 320, false}};
    // The reset leaves Shell.running set, so a cleared flag comes from the key. The 176 by 320
    // case shows that a narrow screen alone is not enough.
    for (const auto& c : cases) {
        ShellReset();
        InputReset();
        Shell.screenWidth = c.w;
        Shell.screenHeight = c.h;
        ShellWindowProc({HostMsgKeyDown, 0x5B, 0});
        ShellWindowProc({HostMsgKeyUp, 0x5B, 0});
        EXPECT_EQ(Shell.running, !c.closes) << c.w << "x" << c.h;
        // The press is first in the queue and is dropped here to reach the release.
        PopKeyEvent();
        EXPECT_EQ(PopKeyEvent().type, InputRelease);  // the release is queued either way
    }
}

TEST_F(WindowProcTest, InputAndFocusMessages) {
    ShellWindowProc({HostMsgMouseMove, 0, HostPackPoint(-3, 50)});
    EXPECT_EQ(PointerX(), 0);  // a negative x arrives signed and is clamped
    EXPECT_EQ(PointerY(), 50);
    ShellWindowProc({HostMsgLButtonDown, 0, HostPackPoint(20, 30)});
    ShellWindowProc({HostMsgPointerDown, 5, HostPackPoint(21, 31)});
    ShellWindowProc({HostMsgPointerUp, 5, HostPackPoint(21, 31)});
    ShellWindowProc({HostMsgLButtonUp, 0, HostPackPoint(22, 32)});
    const int expected[][3] = {{0, InputPress, 20}, {5, InputPress, 21}, {5, InputRelease, 21}, {0, InputRelease, 22}};
    for (const auto& e : expected) {
        const InputEvent got = PopPointerEvent();
        EXPECT_EQ(got.code, e[0]);
        EXPECT_EQ(got.type, e[1]);
        EXPECT_EQ(got.x, e[2]);
        EXPECT_EQ(got.modifiers, 0);  // the stylus
    }
    // A mouse's presses carry ModifierMouse and their button number in the low byte.
    ShellWindowProc({HostMsgLButtonDown, HostPointerFromMouse, HostPackPoint(20, 30)});
    ShellWindowProc({HostMsgPointerDown, 6 | HostPointerFromMouse, HostPackPoint(20, 30)});
    ShellWindowProc({HostMsgPointerUp, 6 | HostPointerFromMouse, HostPackPoint(20, 30)});
    ShellWindowProc({HostMsgLButtonUp, HostPointerFromMouse, HostPackPoint(20, 30)});
    const int mouse[][2] = {{0, InputPress}, {6, InputPress}, {6, InputRelease}, {0, InputRelease}};
    for (const auto& e : mouse) {
        const InputEvent got = PopPointerEvent();
        EXPECT_EQ(got.code, e[0]);
        EXPECT_EQ(got.type, e[1]);
        EXPECT_EQ(got.modifiers, ModifierMouse);
    }
    ShellWindowProc({HostMsgChar, 0x1E9, 0});
    EXPECT_EQ(PopChar(), 0x1E9u);  // a character arrives whole
    ShellWindowProc({HostMsgKillFocus, 0, 0});
    EXPECT_FALSE(Shell.focus);
    EXPECT_TRUE(host.DisplaySuspended());
    ShellWindowProc({HostMsgSetFocus, 0, 0});
    EXPECT_TRUE(Shell.focus);
    EXPECT_FALSE(host.DisplaySuspended());
}

// Whole runs of the shell on the headless host with a counting frame.
class ShellRunTest : public ShellTest {
protected:
    // The callbacks below are lambdas without captures, so everything they share with a test is
    // static. Static values outlive a test, which is why SetUp sets each of them again.
    static inline std::vector<std::string> events;
    static inline std::vector<uint32_t> frameTimes;
    static inline int quitAfter = 0;
    static inline int workMs = 0;
    static inline uint16_t rate = 40;
    static inline bool loadingResult = true;
    static inline HeadlessHost* current = nullptr;

    void SetUp() override {
        ShellTest::SetUp();
        events.clear();
        frameTimes.clear();
        quitAfter = 5;
        workMs = 0;
        rate = 40;
        loadingResult = true;
        current = &host;
        ShellSetConfigureStep([] {
            events.push_back("configure");
            SetVideoMode(240, 320, 16, DisplayModeWindowed);
            ImageTableSetCapacity(20);
            // The rate is read when the shell runs this step, so a test can still change it after
            // SetUp and before the run.
            SetFrameRate(rate);
            SetAppNames("ZeNtIlE", "ZeNtIlE");
        });
        ShellSetStartUpLoading([] {
            events.push_back("loading");
            return loadingResult;
        });
        ShellSetFrameHandler([] {
            if (workMs) current->Sleep(static_cast<uint32_t>(workMs));
        });
        ShellSetAfterFrame([] {
            frameTimes.push_back(NowMs());
            // The frame is logged before the count is compared, so the count is at least 1 here
            // and a quitAfter of 0 never asks to quit.
            if (static_cast<int>(frameTimes.size()) == quitAfter) RequestQuit();
        });
        SetExitCallback([] {
            // The log tells the two orders apart: a plain "exit" proves that the display was
            // closed before the exit callback ran.
            events.push_back(current->DisplayIsOpen() ? "exit with display open" : "exit");
            return true;
        });
    }
};

TEST_F(ShellRunTest, FramesArePacedTo23Milliseconds) {
    EXPECT_EQ(AppShellMain(), 0);
    ASSERT_EQ(frameTimes.size(), 5u);
    for (size_t i = 0; i < frameTimes.size(); ++i) EXPECT_EQ(frameTimes[i], 23 * i);
    EXPECT_EQ(events, (std::vector<std::string>{"configure", "loading", "exit"}));
    EXPECT_EQ(host.Caption(), "ZeNtIlE");  // the window shows the configured name
    EXPECT_FALSE(Shell.started);
    EXPECT_FALSE(host.WindowExists());
}

TEST_F(ShellRunTest, SpecialRatesAndOverrunningFrames) {
    rate = FrameRateUnlimited;
    EXPECT_EQ(AppShellMain(), 0);
    // Without a frame length nothing waits, so the clock stands still at 0 for all five frames.
    EXPECT_EQ(frameTimes, (std::vector<uint32_t>{0, 0, 0, 0, 0}));

    ShellReset();
    // A second run in one test needs the whole set-up again: it empties the logs, restores the
    // rate of 40 and starts the clock from zero.
    SetUp();
    workMs = 30;  // longer than the frame: the next frame follows at once
    EXPECT_EQ(AppShellMain(), 0);
    EXPECT_EQ(frameTimes, (std::vector<uint32_t>{30, 60, 90, 120, 150}));

    ShellReset();
    SetUp();
    rate = FrameRateQuitAfterFrame;
    // With the counter's own request switched off, the special rate is the only thing that can end
    // this run.
    quitAfter = 0;
    EXPECT_EQ(AppShellMain(), 0);
    EXPECT_EQ(frameTimes.size(), 1u);  // one frame, then the normal close path
    EXPECT_EQ(events.back(), "exit");
}

TEST_F(ShellRunTest, StartUpFailures) {
    host.failDisplayOpen = true;  // the exit handler must not run: nothing was loaded
    EXPECT_EQ(AppShellMain(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"configure"}));
    EXPECT_NE(Shell.failure, nullptr);
    EXPECT_FALSE(Shell.started);

    ShellReset();
    SetUp();
    host.failDisplayOpen = false;
    loadingResult = false;  // the loading began, so the exit handler runs, after the display closed
    EXPECT_EQ(AppShellMain(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"configure", "loading", "exit"}));

    ShellReset();
    SetUp();
    // A failing init callback stops the start before the loading, so neither "loading" nor "exit"
    // is logged, and the window is gone again.
    SetInitCallback([] { return false; });
    EXPECT_EQ(AppShellMain(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"configure"}));
    EXPECT_FALSE(host.WindowExists());
}

TEST_F(ShellRunTest, MessagesGoBeforeFrames) {
    // All four keys fall due at 23 ms, just when the second frame is due. If the loop took one
    // message per frame, that frame would see one key instead of four.
    for (int i = 0; i < 4; ++i) host.ScheduleMessage(23, {HostMsgKeyDown, 0x41, 0});
    quitAfter = 3;
    static int seenAtSecondFrame;
    seenAtSecondFrame = -1;
    ShellSetFrameHandler([] {
        // The time is logged after a frame, so a size of 1 means that the second frame is running.
        if (frameTimes.size() == 1) {
            seenAtSecondFrame = 0;
            while (PopKeyEvent().type != InputNone) ++seenAtSecondFrame;
        }
    });
    EXPECT_EQ(AppShellMain(), 0);
    EXPECT_EQ(seenAtSecondFrame, 4);
}

// An unfocused window runs the one frame that notices the loss (a game pauses
// there), then blocks on the next message instead of running frames; the
// frames come back, paced from the focus's return, when the focus does.
TEST_F(ShellRunTest, AnUnfocusedWindowRunsNoFrames) {
    host.ScheduleMessage(46, {HostMsgKillFocus, 0, 0});
    host.ScheduleMessage(5000, {HostMsgSetFocus, 0, 0});
    quitAfter = 6;
    EXPECT_EQ(AppShellMain(), 0);
    // The loss at 46 ms still gets its frame. The next comes at 5000, and the one after it 23 ms
    // later, with no burst to make up for the time missed.
    EXPECT_EQ(frameTimes, (std::vector<uint32_t>{0, 23, 46, 5000, 5023, 5046}));
    // Five seconds of waiting took a handful of wake-ups, not 215 frames.
    EXPECT_GE(host.MessageWaitCount(), 1);
    EXPECT_LE(host.MessageWaitCount(), 6);
}

// A host that owns the loop (a browser) calls one step per callback and does
// the waiting itself: each step runs one frame, and the close ends the steps.
TEST_F(ShellRunTest, StepsDrivenFromOutsideRunOneFrameEach) {
    quitAfter = 4;
    // StartUp, the steps, StopDevices and ShutDown take the place of AppShellMain here, in that
    // order.
    ASSERT_TRUE(StartUp());
    int steps = 0;
    while (ShellRunFrame()) {
        ++steps;
        host.Sleep(16);  // the browser's own pace
    }
    StopDevices();
    ShutDown();
    EXPECT_EQ(frameTimes, (std::vector<uint32_t>{0, 16, 32, 48}));
    // The step that runs the fourth frame still returns true although that frame asked to quit;
    // the next call returns false without running a frame.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(events.back(), "exit");
}

// While the picture stands still, the frames not drawn have their
// bookkeeping run on the grid of frame starts before the next frame that is
// drawn. A frame that starts a little after its grid time (a late wake-up, a
// browser's display frame) is that grid frame, not the one after it: its own
// bookkeeping must not also run as a skipped frame.
TEST_F(ShellRunTest, AStillPictureCatchesUpOnlyTheFramesItReallySkipped) {
    struct Case {
        uint32_t wakeAt;                 // when the next frame starts, quiet until 115
        std::vector<uint32_t> skipped;   // the grid frames caught up with before it
    };
    const Case cases[] = {
        {115, {23, 46, 69, 92}},       // on time
        {116, {23, 46, 69, 92}},       // 1 ms late: still the frame of 115
        {137, {23, 46, 69, 92}},       // late by less than a frame
        {138, {23, 46, 69, 92, 115}},  // a whole frame late: 115 was skipped
    };
    static std::vector<uint32_t> skipped;
    for (const Case& c : cases) {
        ShellReset();
        SetUp();
        quitAfter = 0;
        skipped.clear();
        ASSERT_TRUE(StartUp());
        ShellSetSkippedFrame([](uint32_t at) {
            skipped.push_back(at);
            return false;
        });
        // Each frame asks to stand still until 115 ms after its start; the
        // first ones took the start's messages, so they run on.
        ShellSetQuietStep([] { ShellSetQuietUntil(Shell.frameStart + 115); });
        for (int i = 0; i < 5 && !Shell.quiet; ++i) {
            if (i > 0) host.Sleep(23);
            ASSERT_TRUE(ShellRunFrame());
        }
        ASSERT_TRUE(Shell.quiet);
        const uint32_t base = Shell.frameStart;
        const size_t drawn = frameTimes.size();
        ShellSetQuietStep(nullptr);
        host.Sleep(c.wakeAt);
        ASSERT_TRUE(ShellRunFrame());
        for (uint32_t& at : skipped) at -= base;
        EXPECT_EQ(skipped, c.skipped) << "woken at " << c.wakeAt;
        EXPECT_EQ(frameTimes.size(), drawn + 1) << "woken at " << c.wakeAt;
        RequestQuit();
        ShellRunFrame();
        StopDevices();
        ShutDown();
    }
}
