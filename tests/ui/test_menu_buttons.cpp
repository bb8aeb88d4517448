// Menu buttons: hot testing strictly inside, the sinking face and shadow, labels, hidden and
// overlapping buttons, captions, key buttons and the keyboard selection.
#include <gtest/gtest.h>

#include <string>

#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell/input.h"
#include "ui/menu_buttons.h"
#include "ui/screen_manager.h"
#include "support/graphics_setup.h"

namespace {

constexpr uint32_t MenuImage = 90;
constexpr uint32_t KeyImage = 95;

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        GraphicsStart({.width = 120, .height = 60});
        ImageFill(0, ColourBlue, 0);
        // Three 8 x 12 tiles per kind, faces in three greys, fully opaque alpha.
        for (uint32_t base : {MenuImage, KeyImage})
            for (uint32_t i = 0; i < 3; ++i) {
                ImageCreate(base + i, 8, 12, 16);
                ImageFill(base + i, face[i], 0);
                ImageCreateAlpha(base + i, 8, 12);
                for (int k = 0; k < 96; ++k) ImageAlpha(base + i)[k] = 255;
            }
        ClearAllButtons();
        ButtonsPointerTakesControl();
        InputReset();
        style = ButtonStyle{1, MenuImage, KeyImage, false};
    }
    void TearDown() override {
        FontTableDestroy();
        ImageTableDestroy();
        ClearAllButtons();
    }
    Colour At(int x, int y) { return ImagePixels16(0)[y * 120 + x]; }
    int16_t Frame(int px, int py) {
        ImageFill(0, ColourBlue, 0);
        return UpdateButtonsWith(style, px, py, -1, false);
    }
    const Colour face[3] = {0xC618, 0x8410, 0x4208};
    ButtonStyle style{};
};

TEST_F(ButtonTest, HotOnlyStrictlyInside) {
    // Centre 50, two tiles: columns 42..57 and rows 20..31.
    ASSERT_TRUE(SetMenuButton(0, 50, 20, 2, "OK", 1));
    struct Case {
        int x, y;
        int16_t expected;
    };
    const Case cases[] = {{42, 25, -1}, {43, 25, 0}, {57, 25, 0}, {58, 25, -1},
                          {50, 20, -1}, {50, 21, 0}, {50, 31, 0}, {50, 32, -1}};
    for (const Case& c : cases) EXPECT_EQ(Frame(c.x, c.y), c.expected) << c.x << "," << c.y;
    // An odd total width rounds the left edge toward the centre: 3 tiles, 24 wide, left 38.
    ASSERT_TRUE(SetMenuButton(1, 50, 40, 3, "", 1));
    EXPECT_TRUE(ButtonHot(Buttons.button[1], 8, 12, 39, 45));
    EXPECT_FALSE(ButtonHot(Buttons.button[1], 8, 12, 38, 45));
}

TEST_F(ButtonTest, PressedFaceSinksOntoItsShadow) {
    ASSERT_TRUE(SetMenuButton(0, 50, 20, 3, "", 1));  // left 38
    Frame(0, 0);
    EXPECT_EQ(At(38, 20), face[0]);  // left end, then middle, then right end
    EXPECT_EQ(At(46, 20), face[1]);
    EXPECT_EQ(At(54, 20), face[2]);
    EXPECT_EQ(At(62, 34), 0x000F);  // shadow at 3: blue half dark, below right
    EXPECT_EQ(At(62, 20), ColourBlue);
    Frame(50, 25);
    EXPECT_EQ(At(38, 20), ColourBlue);  // face moved down and right by the scale
    EXPECT_EQ(At(39, 21), face[0]);
    EXPECT_EQ(At(62, 33), 0x000F);  // shadow now at 2
    EXPECT_EQ(At(62, 34), ColourBlue);
    // The scale multiplies every offset.
    style.scale = 2;
    Frame(50, 25);
    EXPECT_EQ(At(40, 22), face[0]);
    EXPECT_EQ(At(39, 21), ColourBlue);
}

TEST_F(ButtonTest, OneTileUsesTheLeftEnd) {
    ASSERT_TRUE(SetMenuButton(0, 50, 20, 1, "", 1));
    Frame(0, 0);
    EXPECT_EQ(At(46, 20), face[0]);
}

TEST_F(ButtonTest, LabelsHiddenAndOverlaps) {
    ASSERT_TRUE(SetMenuButton(2, 50, 20, 2, "", 1));
    ASSERT_TRUE(SetMenuButton(5, 50, 20, 2, "", 1));
    EXPECT_EQ(Frame(50, 25), 5);  // the higher index wins
    SetButtonFlags(5, ButtonLabel);
    EXPECT_EQ(Frame(50, 25), 2);
    SetButtonFlags(2, ButtonLabel | 1);
    EXPECT_EQ(Frame(50, 25), -1);
    // A label is drawn dimmed in the pressed position: a quarter of the face over blue.
    ClearButton(2);
    Frame(0, 0);
    EXPECT_EQ(At(42, 20), ColourBlue);
    EXPECT_NE(At(43, 21), ColourBlue);
    EXPECT_NE(At(43, 21), face[0]);
    SetButtonFlags(5, ButtonHidden | 1);
    EXPECT_EQ(Frame(50, 25), -1);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(At(x, y), ColourBlue);
    // Without its images a button is neither drawn nor hot.
    SetButtonFlags(5, 1);
    style.menuImage = 700;
    EXPECT_EQ(Frame(50, 25), -1);
}

TEST_F(ButtonTest, CaptionsAndIndices) {
    const std::string longText(200, 'x');
    ASSERT_TRUE(SetMenuButton(11, 0, 0, 1, longText.c_str(), 1));
    EXPECT_EQ(std::string(Buttons.button[11].text), longText.substr(0, 127));
    SetButtonText(11, "Play");
    EXPECT_STREQ(Buttons.button[11].text, "Play");
    EXPECT_FALSE(SetMenuButton(12, 0, 0, 1, "no", 1));
    EXPECT_FALSE(SetKeyButton(-1, 0, 0, 1, "no", 1));
    SetButtonText(12, "ignored");
    ClearButton(11);
    EXPECT_FALSE(Buttons.button[11].active);
}

TEST_F(ButtonTest, KeyButtonsHaveADeeperShadowAndIgnoreTheSelection) {
    ASSERT_TRUE(SetKeyButton(0, 50, 20, 1, "", ButtonHidden));
    Buttons.selected = 0;
    EXPECT_EQ(Frame(50, 25), -1);  // hot, but hidden buttons are never reported
    EXPECT_EQ(At(47, 21), face[0]);
    SetButtonFlags(0, 1);
    EXPECT_EQ(Frame(0, 0), -1);  // the selection does not make a key button hot
    EXPECT_EQ(At(46, 20), face[0]);
    EXPECT_EQ(At(58, 36), 0x000F);  // shadow at 5: columns 51..58, rows 25..36
    EXPECT_EQ(At(59, 36), ColourBlue);
    EXPECT_EQ(Frame(50, 25), 0);
}

TEST_F(ButtonTest, CaptionSitsCentredAndSinksWithTheFace) {
    // Two fonts of solid 4-pixel glyphs "A".."e": font 0 seven rows high, font 1 fifteen.
    for (uint32_t font : {0u, 1u}) {
        const int cellHeight = font == 0 ? 7 : 15;
        ASSERT_TRUE(ImageCreate(100, 37 * 4, cellHeight, 16));
        ImageFill(100, ColourWhite, 0);
        FontSelect(font);
        FontBuild(100, 0, 0, 4, cellHeight, 37, 'A', 'e', 0, 10, ColourBlack);
    }
    FontSelect(0);
    // "A" is 5 wide, so the pen starts at 50 - 2; the line sits (12 - 7) / 2 = 2 below the top.
    ASSERT_TRUE(SetMenuButton(0, 50, 20, 2, "A", 1));
    Frame(0, 0);
    EXPECT_EQ(At(48, 22), ColourWhite);
    EXPECT_NE(At(47, 22), ColourWhite);
    EXPECT_NE(At(48, 21), ColourWhite);
    Frame(50, 25);  // pressed: one pixel down and right
    EXPECT_EQ(At(49, 23), ColourWhite);
    EXPECT_NE(At(48, 22), ColourWhite);
    // A key button uses its own font: (12 - 15) / 2 rounds toward zero, so one pixel above
    // the top. The current font is given back.
    ClearButton(0);
    ASSERT_TRUE(SetKeyButton(1, 50, 40, 1, "A", 1));
    SetButtonFont(1, 1);
    Frame(0, 0);
    EXPECT_EQ(At(48, 39), ColourWhite);
    EXPECT_NE(At(48, 38), ColourWhite);
    EXPECT_EQ(FontCurrent(), 0u);
}

TEST_F(ButtonTest, KeyboardSelection) {
    style.keyboardSelect = true;
    SetMenuButton(0, 20, 0, 1, "", 1);
    SetMenuButton(1, 20, 14, 1, "", 1);
    SetMenuButton(2, 20, 28, 1, "", ButtonLabel);
    SetMenuButton(3, 20, 42, 1, "", 1);
    struct Step {
        int key;
        int expected;
    };
    const Step steps[] = {{KeyDown, 0}, {KeyDown, 1}, {KeyDown, 3}, {KeyDown, 0}, {KeyUp, 3}, {KeyUp, 1}};
    for (const Step& s : steps) {
        ButtonSelectionKey(style, s.key, true);
        EXPECT_EQ(Buttons.selected, s.expected);
    }
    ButtonSelectionKey(style, KeyDown, false);  // releases do nothing
    EXPECT_EQ(Buttons.selected, 1);
    EXPECT_EQ(Frame(0, 0), 1);  // the selection is hot
    // The selected face gets a white glow through its alpha at 30 percent: a = 255 - 178.
    EXPECT_EQ(At(17, 15), ColourFromRGB(208, 209, 208));
    EXPECT_EQ(At(16, 0), face[0]);  // the others are plain
    // Return (either index) presses the selection: the screen learns it from ButtonPressed,
    // once, and nothing is put into the pointer queue.
    for (int key : {int(KeyReturn), int(KeyReturnAlt)}) {
        ImageFill(0, ColourBlue, 0);
        const int hot = UpdateButtonsWith(style, 0, 0, key, true);
        EXPECT_EQ(PopPointerEvent().type, InputNone);
        EXPECT_EQ(ButtonPressed(hot, InputEvent{}), 1);
        EXPECT_EQ(ButtonPressed(hot, InputEvent{}), -1);
    }
    // With no button that qualifies, the selection stays none.
    ClearAllButtons();
    SetMenuButton(4, 20, 0, 1, "", ButtonHidden);
    ButtonSelectionKey(style, KeyDown, true);
    EXPECT_EQ(Buttons.selected, MenuButtonNone);
    ButtonSelectionKey(style, KeyUp, true);
    EXPECT_EQ(Buttons.selected, MenuButtonNone);
}

TEST(ButtonPressedTest, AKeysPressOrTheStylusReleaseOverTheHotButton) {
    ClearAllButtons();
    SetMenuButton(2, 50, 50, 3, "Go", 1);
    InputEvent release;
    release.type = InputRelease;
    release.code = 0;
    InputEvent press = release;
    press.type = InputPress;
    InputEvent right = release;
    right.code = 1;
    const struct {
        int hot;
        InputEvent event;
        int pressed;
    } cases[] = {{2, release, 2}, {-1, release, -1}, {2, press, -1}, {2, right, -1}, {2, InputEvent{}, -1}};
    for (const auto& c : cases) EXPECT_EQ(ButtonPressed(c.hot, c.event), c.pressed) << c.hot << " " << c.event.type;
    // A key's press comes first, whatever the pointer did, and only once; a switch drops it.
    Buttons.activated = 2;
    EXPECT_EQ(ButtonPressed(-1, release), 2);
    EXPECT_EQ(ButtonPressed(-1, release), -1);
    Buttons.activated = 2;
    ClearAllButtons();
    EXPECT_EQ(ButtonPressed(-1, InputEvent{}), -1);
}

// A press that opened this screen (a key of the name keyboard acts on the stylus going down)
// is the last screen's: its release over a button of the new one presses nothing; the next
// tap does.
TEST(ButtonPressedTest, TheReleaseOfAPressFromTheScreenBeforePressesNothing) {
    InputReset();
    OnPointerMove(50, 55, false, false);
    OnPointerDown(0);
    ClearPointerEvents();  // the screen switch, with the stylus still down
    ClearAllButtons();
    SetMenuButton(2, 50, 50, 3, "Go", 1);
    OnPointerUp(0);
    EXPECT_EQ(ButtonPressed(2, PopPointerEvent()), -1);
    OnPointerDown(0);
    EXPECT_EQ(ButtonPressed(2, PopPointerEvent()), -1);
    OnPointerUp(0);
    EXPECT_EQ(ButtonPressed(2, PopPointerEvent()), 2);
    // Buttons set up with the stylus lifted take the first release.
    ClearAllButtons();
    SetMenuButton(2, 50, 50, 3, "Go", 1);
    OnPointerDown(0);
    OnPointerUp(0);
    EXPECT_EQ(ButtonPressed(2, PopPointerEvent()), -1);
    EXPECT_EQ(ButtonPressed(2, PopPointerEvent()), 2);
    ClearAllButtons();
    InputReset();
}

TEST_F(ButtonTest, SelectionOffDiscardsKeys) {
    ScreenManagerReset();
    Screens.imageIds[ManagerImageButtons] = MenuImage;
    SetMenuButton(0, 20, 0, 1, "", 1);
    SetSelectedButton(0);
    EXPECT_EQ(Buttons.selected, MenuButtonNone);
    // One key event is taken per frame, even though nothing uses it.
    OnKeyDown(0x28);
    OnKeyUp(0x28);
    UpdateButtons();
    EXPECT_EQ(PopKeyEvent().type, InputRelease);
    EXPECT_EQ(PopKeyEvent().type, InputNone);
    EXPECT_EQ(Buttons.selected, MenuButtonNone);
}

// The desktop's selection: screen order, Tab and Shift+Tab, shortcuts, and the hand-over
// between keyboard and pointer, through the queue-reading UpdateButtons.
class DesktopSelectionTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        ScreenManagerReset();
        Screens.imageIds[ManagerImageButtons] = MenuImage;
        Screens.imageIds[ManagerImageKeys] = KeyImage;
        Screens.optionFlags = ScreenOptionKeySelect;
        // Index order is not screen order: 3 on top, 5 left of 4 in the middle row, 0 below;
        // a key button and a label are passed over.
        SetMenuButton(3, 60, 0, 2, "", 1);
        SetMenuButton(5, 30, 16, 2, "", 1);
        SetMenuButton(4, 90, 16, 2, "", 1);
        SetKeyButton(6, 60, 32, 1, "", 1);
        SetMenuButton(7, 30, 32, 1, "", ButtonLabel);
        SetMenuButton(0, 60, 46, 2, "", 1);
        OnPointerMove(60, 6, false, false);  // resting over button 3
        UpdateButtons();
    }
    // A key pressed and released, one frame each.
    int16_t Key(uint32_t vk) {
        OnKeyDown(vk);
        const int16_t hot = UpdateButtons();
        OnKeyUp(vk);
        UpdateButtons();
        return hot;
    }
    // Whether the last key pressed a button (and the pointer queue stayed empty).
    bool Clicked() { return PopPointerEvent().type == InputNone && ButtonPressed(-1, InputEvent{}) >= 0; }
};

TEST_F(DesktopSelectionTest, TabWalksTheScreenTopToBottomLeftToRight) {
    EXPECT_EQ(UpdateButtons(), 3);  // the pointer's button, no selection shown
    EXPECT_EQ(Buttons.selected, MenuButtonNone);
    struct Step {
        uint32_t vk;
        bool shift;
        int selected;
    };
    const Step steps[] = {{0x09, false, 3}, {0x09, false, 5}, {0x09, false, 4}, {0x28, false, 0},
                          {0x09, false, 3}, {0x09, true, 0},  {0x26, false, 4}, {0x09, true, 5}};
    for (const Step& s : steps) {
        if (s.shift) OnKeyDown(0x10);
        Key(s.vk);
        if (s.shift) OnKeyUp(0x10);
        EXPECT_EQ(Buttons.selected, s.selected) << s.vk << (s.shift ? " with Shift" : "");
        ClearKeyEvents();
    }
    // The keyboard owns the menu now: the pointer's button is not hot, the selection is.
    EXPECT_TRUE(Buttons.keyboardInControl);
    EXPECT_EQ(UpdateButtons(), 5);
    SetSelectedButton(4);
    EXPECT_EQ(UpdateButtons(), 4);
}

TEST_F(DesktopSelectionTest, ReturnSpaceAndShortcutsClick) {
    Key(0x0D);  // the first Return only shows the selection
    EXPECT_EQ(Buttons.selected, 3);
    EXPECT_FALSE(Clicked());
    for (uint32_t vk : {0x0Du, 0x29u}) {  // Return, and Space as the desktop sends it
        Key(vk);
        EXPECT_TRUE(Clicked()) << vk;
    }
    SetButtonShortcut(KeyEscape, 0);
    SetButtonShortcut(KeyLeft, 7);  // a label: never pressed
    Key(0x25);
    EXPECT_FALSE(Clicked());
    EXPECT_EQ(Buttons.selected, 3);
    Key(0x1B);
    EXPECT_TRUE(Clicked());
    EXPECT_EQ(Buttons.selected, 0);
    SetButtonShortcut(KeyEscape, -1);  // untied
    Key(0x1B);
    EXPECT_FALSE(Clicked());
    ClearAllButtons();  // a new screen unties every shortcut
    SetMenuButton(0, 60, 46, 2, "", 1);
    Key(0x25);
    EXPECT_FALSE(Clicked());
}

TEST_F(DesktopSelectionTest, ThePointerTakesControlBackAndTheSelectionNeverRestsOnAHiddenButton) {
    Key(0x28);
    EXPECT_EQ(Buttons.selected, 3);
    SetButtonFlags(3, ButtonHidden);  // as the reset question hides its answers
    UpdateButtons();
    EXPECT_EQ(Buttons.selected, 5);
    OnPointerMove(30, 20, false, false);
    EXPECT_EQ(UpdateButtons(), 5);  // the pointer's own button again, with no selection
    EXPECT_EQ(Buttons.selected, MenuButtonNone);
    EXPECT_FALSE(Buttons.keyboardInControl);
    SetSelectedButton(4);  // a screen's choice shows only to a keyboard player
    EXPECT_EQ(Buttons.selected, MenuButtonNone);
    // ... and the keyboard starts there.
    Key(0x28);
    EXPECT_TRUE(Buttons.keyboardInControl);
    EXPECT_EQ(Buttons.selected, 4);
    // A press without a move hands over too.
    OnPointerDown(0);
    UpdateButtons();
    EXPECT_FALSE(Buttons.keyboardInControl);
    OnPointerUp(0);
    // Control outlives the screen: after a switch the first button shows at once.
    Key(0x28);
    ClearAllButtons();
    SetMenuButton(2, 60, 46, 2, "", 1);
    SetMenuButton(1, 60, 10, 2, "", 1);
    UpdateButtons();
    EXPECT_EQ(Buttons.selected, 1);
}

}  // namespace
