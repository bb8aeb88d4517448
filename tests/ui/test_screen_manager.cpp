#include "ui/screen_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell/display.h"
#include "shell/input.h"
#include "support/graphics_setup.h"

namespace {

// The screens these tests register, under the game's numbers for them.
enum : int { TestInGame = 0, TestPaused = 1, TestTitle = 4 };

std::vector<std::string> calls;
// The answers the enter handlers give. An answer of false counts only when the switch was made
// with true as its last argument.
bool titleAccepts = true;
bool pausedAccepts = true;
Colour titleColour = 0, gameColour = 0;

bool EnterTitle(uint8_t a) {
    calls.push_back("title " + std::to_string(a));
    return titleAccepts;
}
bool EnterGame(uint8_t a) {
    calls.push_back("game " + std::to_string(a));
    return true;
}
bool EnterPaused(uint8_t a) {
    calls.push_back("paused " + std::to_string(a));
    return pausedAccepts;
}
void RunTitle() { ImageFill(0, titleColour, 0); }
void RunGame() { ImageFill(0, gameColour, 0); }

class ScreenManagerTest : public ::testing::Test {
protected:
    // The reset comes before the registrations because RegisterScreen refuses a number or name
    // already taken. SetCurrentScreen puts the title in place without running its enter handler,
    // so the log is still empty when a test begins.
    void SetUp() override {
        ScreenManagerReset();
        InputReset();
        TouchRegionsFree();
        calls.clear();
        titleAccepts = pausedAccepts = true;
        ASSERT_TRUE(RegisterScreen(TestTitle, {"Title", EnterTitle, RunTitle, [] { calls.push_back("left title"); }}));
        ASSERT_TRUE(RegisterScreen(TestInGame, {"In Game", EnterGame, RunGame}));
        ASSERT_TRUE(RegisterScreen(TestPaused, {"Paused Mode", EnterPaused, nullptr}));
        SetCurrentScreen(TestTitle);
    }
    void TearDown() override {
        TouchRegionsFree();
        ImageTableDestroy();
    }
    // A 240 by 320 back buffer in slot 0 and the fade surface in slot 3.
    void MakeBackBuffer() {
        ASSERT_TRUE(GraphicsStart({.imageSlots = 20, .fonts = 0}));
        SetScreenGeometry(240, 320, 16, 1);
        SetManagerImage(ManagerImageFade, 3);
        // Pure red and pure blue share no channel, so in a blended pixel each screen's share can
        // be read on its own.
        titleColour = ColourFromRGB(255, 0, 0);
        gameColour = ColourFromRGB(0, 0, 255);
    }
    static bool SwitchInGame(uint8_t a) { return SwitchScreen(TestInGame, a, false); }
    static bool SwitchPaused(uint8_t a) { return SwitchScreen(TestPaused, a, true); }
    static bool SwitchTitle(uint8_t a) { return SwitchScreen(TestTitle, a, false); }
    // Takes the five red bits 11..15 down to bits 3..7 and masks off the green below them: full
    // red 0xF800 gives 248, not 255.
    static uint8_t Red(Colour c) { return static_cast<uint8_t>((c >> 8) & 0xF8); }
    static uint8_t Blue(Colour c) { return static_cast<uint8_t>((c << 3) & 0xFF); }
};

}  // namespace

TEST_F(ScreenManagerTest, SwitchClearsInputAndButtonsThenEnters) {
    TouchRegionsSetSize(4);
    TouchRegionsAllocate();
    DefineTouchRegion(0, 0, 0, 10, 10);
    SetMenuButton(0, 50, 50, 3, "Play", 1);
    OnChar('x');
    OnKeyDown(0x41);
    OnPointerDown(0);
    EXPECT_TRUE(SwitchScreen(TestInGame, 7, false));
    // The whole log is compared, so this also fixes the order: the new screen is entered before
    // the old one is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"game 7", "left title"}));
    EXPECT_EQ(Screens.currentScreen, TestInGame);
    EXPECT_EQ(Screens.previousScreen, TestTitle);
    EXPECT_EQ(PopKeyEvent().type, InputNone);
    EXPECT_EQ(PopPointerEvent().type, InputNone);
    EXPECT_EQ(PopChar(), 'x');         // characters stay
    EXPECT_TRUE(Input.buttonDown[0]);  // and so do the down states
    EXPECT_EQ(HitTouchRegion(5, 5, false), -1);
    EXPECT_FALSE(Buttons.button[0].active);

    // No handler: false, but the clearing has happened and the screen stays.
    SetMenuButton(1, 50, 50, 3, "Back", 1);
    OnKeyDown(0x42);
    // Number 5 has no screen registered, and ScreenCapacity is one past the highest number that
    // can have one. The key and button above were set again so that a failing switch has something
    // to clear.
    EXPECT_FALSE(SwitchScreen(5, 0, false));
    EXPECT_FALSE(SwitchScreen(ScreenCapacity, 0, false));
    EXPECT_EQ(Screens.currentScreen, TestInGame);
    EXPECT_FALSE(Buttons.button[1].active);
    EXPECT_EQ(PopKeyEvent().type, InputNone);
}

TEST_F(ScreenManagerTest, RefusedSwitchStaysButForgetsWhereItCameFrom) {
    SwitchInGame(0);
    pausedAccepts = false;
    // The result is true although the screen refused: it tells that there was a handler to ask,
    // not that the screen changed.
    EXPECT_TRUE(SwitchPaused(3));
    EXPECT_EQ(Screens.currentScreen, TestInGame);
    EXPECT_EQ(Screens.previousScreen, TestInGame);
    // Without may-refuse the same answer still switches.
    EXPECT_TRUE(SwitchScreen(TestPaused, 4, false));
    EXPECT_EQ(Screens.currentScreen, TestPaused);
}

// The title was entered with 0 and the game with 9. Going back enters the title with 9, the
// argument of the latest switch, and leaves current and previous swapped.
TEST_F(ScreenManagerTest, SwitchBackUsesTheLastArgument) {
    SwitchTitle(0);
    SwitchInGame(9);
    EXPECT_TRUE(SwitchBack());
    EXPECT_EQ(Screens.currentScreen, TestTitle);
    EXPECT_EQ(calls.back(), "title 9");
    EXPECT_EQ(Screens.previousScreen, TestInGame);
}

TEST_F(ScreenManagerTest, FirstScreenFadesInFromBlackOverFifteenFrames) {
    MakeBackBuffer();
    // Each counter is the largest whole number strictly below four fifths of the one before: 71
    // gives 56, 35 gives 27 (not 28), 5 gives 3 and 1 gives 0.
    const std::vector<int32_t> counters = {71, 56, 44, 35, 27, 21, 16, 12, 9, 7, 5, 3, 2, 1, 0};
    std::vector<int> reds;
    for (size_t frame = 0; frame < counters.size(); ++frame) {
        RunScreenFrame();
        EXPECT_EQ(Screens.fadeCounter, counters[frame]) << frame;
        reds.push_back(Red(ImagePixels16(0)[100]));
        if (frame > 0) {
            EXPECT_GE(reds[frame], reds[frame - 1]) << frame;
        }
    }
    // A tenth of the full red 248 is about 25, so 40 leaves room for rounding.
    EXPECT_LT(reds.front(), 40);               // black kept at 90 %
    EXPECT_EQ(reds.back(), Red(titleColour));  // the last step, at 99 %, draws nothing
    RunScreenFrame();
    EXPECT_EQ(ImagePixels16(0)[100], titleColour);
    EXPECT_EQ(Screens.fadeCounter, 0);
}

TEST_F(ScreenManagerTest, FadeRequestedWithASwitchCapturesTheOldScreen) {
    MakeBackBuffer();
    // Ends the opening fade, so that the title is painted unblended and the only fade left is the
    // requested one.
    Screens.fadeCounter = 0;
    RunScreenFrame();  // the title, red
    RequestFade();
    SwitchInGame(0);
    RunScreenFrame();  // the game draws blue, then the capture takes what is in the back buffer
    EXPECT_EQ(ImagePixels16(3)[0], gameColour);
    // The frame that captures takes no step of the fade, so the counter still has its full length.
    // The request is cleared, or the next frame would capture again.
    EXPECT_EQ(Screens.fadeCounter, ScreenFadeFrames);
    EXPECT_FALSE(Screens.fadeRequest);
}

TEST_F(ScreenManagerTest, FadeRequestFromTheOldRunHandlerShowsItsLastPicture) {
    MakeBackBuffer();
    Screens.fadeCounter = 0;
    static bool leave;
    // Set apart from the declaration because a static is initialized only once, and a repeated run
    // of the test would find it false.
    leave = true;
    // The request and the switch come from inside the run handler, after it has painted. The back
    // buffer therefore holds the title when the capture is made, unlike a request between frames,
    // where the new screen has painted by then.
    Screens.screens[TestTitle].run = [] {
        ImageFill(0, titleColour, 0);
        if (leave) {
            leave = false;
            RequestFade();
            SwitchScreen(TestInGame, 0, false);
        }
    };
    RunScreenFrame();
    EXPECT_EQ(Screens.currentScreen, TestInGame);
    EXPECT_EQ(ImagePixels16(0)[0], titleColour);  // this frame still shows the old screen
    EXPECT_EQ(ImagePixels16(3)[0], titleColour);
    RunScreenFrame();  // the captured title is blended over the game at 10 %
    const Colour mixed = ImagePixels16(0)[0];
    // Nine tenths of 248 is about 223, and the game's tenth leaves a little blue.
    EXPECT_GT(Red(mixed), 200);
    EXPECT_GT(Blue(mixed), 0);
}

TEST_F(ScreenManagerTest, NoPointerImageWithoutAnImageId) {
    MakeBackBuffer();
    Screens.fadeCounter = 0;
    Screens.showPointerImage = true;
    Display.displayMode = DisplayModeFullScreen;
    ASSERT_TRUE(ImageCreate(5, 4, 4, 16));
    ImageFill(5, ColourFromRGB(0, 255, 0), 0);
    RunScreenFrame();
    EXPECT_EQ(ImagePixels16(0)[0], titleColour);
    SetManagerImage(ManagerImagePointer, 5);
    // From (1, 1), one up and left is the corner, so pixel 0 is the image's first.
    OnPointerMove(1, 1, false, false);
    RunScreenFrame();
    EXPECT_EQ(ImagePixels16(0)[0], ColourFromRGB(0, 255, 0));  // drawn at the pointer, one up and left
    // TearDown does not reset the display, so the full-screen mode would otherwise reach later
    // tests.
    DisplayReset();
}

TEST_F(ScreenManagerTest, SettersIgnoreIndicesOutOfRange) {
    SetManagerImage(ManagerImageCount, 7);
    SetManagerSound(ManagerSoundCount, 7);
    SetManagerSound(4, 6);
    EXPECT_EQ(Screens.soundIds[4], 6);
    EXPECT_EQ(Screens.imageIds[0], 0);
    SetCurrentScreen(ScreenNone);
    RunScreenFrame();  // runs no handler
}

TEST_F(ScreenManagerTest, ScreensRegisterOnceUnderTheirNumberAndName) {
    struct Case {
        int id;
        ScreenRecord screen;
        const char* why;
    };
    // Each row breaks one rule and keeps the others, so a wrongly accepted row points at the rule
    // that failed.
    const Case refused[] = {
        {TestTitle, {"Another", EnterTitle, RunTitle}, "number taken"},
        {9, {"Title", EnterTitle, RunTitle}, "name taken"},
        {9, {"", EnterTitle, RunTitle}, "no name"},
        {9, {nullptr, EnterTitle, RunTitle}, "no name"},
        {9, {"Nine", nullptr, RunTitle}, "no enter"},
        {-1, {"Nine", EnterTitle, RunTitle}, "number out of range"},
        {ScreenCapacity, {"Nine", EnterTitle, RunTitle}, "number out of range"},
    };
    for (const Case& c : refused) EXPECT_FALSE(RegisterScreen(c.id, c.screen)) << c.why;
    EXPECT_STREQ(ScreenName(TestTitle), "Title");
    EXPECT_STREQ(ScreenName(9), "");
    EXPECT_STREQ(ScreenName(ScreenNone), "");
    EXPECT_EQ(ScreenNamed("Paused Mode"), TestPaused);
    // The refused attempts have left no entry behind.
    EXPECT_EQ(ScreenNamed("Nine"), -1);
    EXPECT_EQ(ScreenNamed(nullptr), -1);
    EXPECT_TRUE(RegisterScreen(ScreenCapacity - 1, {"Last", EnterGame, nullptr}));
    EXPECT_EQ(ScreenNamed("Last"), ScreenCapacity - 1);
}

TEST_F(ScreenManagerTest, LeaveRunsOnceTheNextScreenHasTakenOver) {
    EXPECT_TRUE(SwitchTitle(1));  // to itself: not left
    EXPECT_TRUE(SwitchInGame(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"title 1", "game 2", "left title"}));
    calls.clear();
    SwitchTitle(0);
    pausedAccepts = false;
    EXPECT_TRUE(SwitchPaused(0));  // refused: the title stays and is not left
    // The game has no leave handler, so going back to the title logs only the title's entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"title 0", "paused 0"}));
}
