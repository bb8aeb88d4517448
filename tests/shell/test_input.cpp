/*
 * Checks keyboard, character and pointer input, the one-line text editor and the touch regions.
 * The input handlers update the shared Input state and append to queues; the Pop functions take
 * entries out oldest first and give InputNone or 0 once a queue is empty. Press durations follow
 * the host clock, which host.Sleep advances. The editor works on a caller's buffer, while touch
 * regions live in a table that must be sized, then allocated, before a region can be defined.
 */
#include <cstring>
#include <vector>
#include <string>

#include "shell_fixture.h"

using InputTest = ShellTest;

TEST_F(InputTest, KeyMapLookups) {
    // Many codes sit at the ends of runs: digits 0x30 and 0x39 give 27 and 36, letters 0x41 and
    // 0x5A give 37 and 62, while 0x2F, just before the digits, has no entry.
    const struct {
        uint32_t code;
        int index;
    } cases[] = {
        {0x0D, 78},  // Return: the repeat at 78 wins over 7
        {0x01, 0},           {0xC2, 4},           {0x1B, 13},          {0x25, 19},          {0x28, 22},
        {0x30, 27},          {0x39, 36},          {0x41, 37},          {0x5A, 62},          {0x5B, 63},
        {0x60, 66},          {0x6B, 77},          {0x6D, 79},          {0x6F, 81},          {0x70, 82},
        {0x87, 105},         {0xA0, 108},         {0xA5, 113},         {0xBD, 114},         {0xC0, 119},
        {0xC5, 120},         {0xDC, 125},         {0x08, KeyUnmapped}, {0x13, KeyUnmapped}, {0x20, KeyUnmapped},
        {0x2F, KeyUnmapped}, {0xFF, KeyUnmapped},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyIndexFromVirtualKey(c.code), c.index) << std::hex << c.code;
}

// The first press comes at NowMs 0, which must still count as a key that is down.
TEST_F(InputTest, AutoRepeatGivesPressesAndOneReleaseFromTheFirstPress) {
    OnKeyDown(0x0D);
    host.Sleep(30);
    OnKeyDown(0x0D);
    host.Sleep(30);
    OnKeyDown(0x0D);
    host.Sleep(5);
    OnKeyUp(0x0D);
    for (int i = 0; i < 3; ++i) {
        const InputEvent e = PopKeyEvent();
        EXPECT_EQ(e.type, InputPress);
        EXPECT_EQ(e.code, KeyReturn);
    }
    // Presses fall at 0, 30 and 60 ms and the release at 65, so the duration counts from the first
    // press; from the last repeat it would be 5.
    const InputEvent up = PopKeyEvent();
    EXPECT_EQ(up.type, InputRelease);
    EXPECT_EQ(up.duration, 65);
    EXPECT_EQ(PopKeyEvent().type, InputNone);
    EXPECT_EQ(Input.keyDownTime[KeyReturn], 0u);
}

TEST_F(InputTest, UnmappedKeysAndUnpressedReleasesGiveNoKeyEvent) {
    OnKeyDown(0x20);  // Space
    OnKeyUp(0x08);    // Backspace
    OnKeyUp(0x41);    // A, never pressed
    OnChar(0x120);    // the character still arrives, whole
    OnChar(0x110000);  // no character: dropped
    EXPECT_EQ(PopKeyEvent().type, InputNone);
    EXPECT_EQ(PopChar(), 0x120u);
    EXPECT_EQ(PopChar(), 0u);
}

TEST_F(InputTest, ModifiersFollowEitherShiftAndControl) {
    OnKeyDown(0xA1);  // right Shift
    OnKeyDown(0xA2);  // left Control
    OnKeyDown(0x41);
    InputEvent e;
    // Shift and Control queue presses of their own, so the third event is the one for 0x41,
    // pressed with both held.
    for (int i = 0; i < 3; ++i) e = PopKeyEvent();
    EXPECT_EQ(e.modifiers, ModifierShift | ModifierControl);
    OnKeyDown(0x12);  // Alt is not reported
    OnKeyUp(0xA1);
    OnKeyUp(0xA2);
    OnKeyDown(0x42);
    PopKeyEvent();
    PopKeyEvent();
    PopKeyEvent();
    EXPECT_EQ(PopKeyEvent().modifiers, 0);
}

TEST_F(InputTest, FullQueueDropsTheNewestUntilOneIsTaken) {
    // The queue holds ten characters: a to j fill it and k finds no room. Taking a frees one
    // place, which z then gets.
    for (int i = 0; i < 11; ++i) OnChar(static_cast<uint32_t>('a' + i));
    EXPECT_EQ(PopChar(), 'a');
    OnChar('z');
    std::string rest;
    for (uint8_t c = PopChar(); c; c = PopChar()) rest += static_cast<char>(c);
    EXPECT_EQ(rest, "bcdefghijz");  // 'k' was dropped
    EXPECT_EQ(Input.chars.read, Input.chars.write);
}

TEST_F(InputTest, PointerIsClampedAndCarriedOnButtonEvents) {
    const struct { int x, y, ex, ey; } cases[] = {{700, 500, 239, 319}, {-5, -1, 0, 0}, {120, 160, 120, 160}};
    for (const auto& c : cases) {
        OnPointerMove(c.x, c.y, false, false);
        EXPECT_EQ(PointerX(), c.ex);
        EXPECT_EQ(PointerY(), c.ey);
    }
    // A relative move starts from where the table's last row left the pointer: 120 + 10 = 130
    // across and 160 + 10 = 170 down.
    OnPointerMove(10, 10, true, false);
    EXPECT_EQ(PointerX(), 130);
    EXPECT_EQ(Input.pointerDx, 10);
    // An absolute target of 30, 40 is averaged with the current 130, 170: (130 + 30) / 2 = 80 and
    // (170 + 40) / 2 = 105.
    OnPointerMove(30, 40, false, true);  // smoothing halves the way
    EXPECT_EQ(PointerX(), 80);
    EXPECT_EQ(PointerY(), 105);
}

TEST_F(InputTest, PointerPressAndRelease) {
    OnPointerMove(12, 34, false, false);
    OnPointerUp(0);    // not down: nothing
    OnPointerDown(7);  // no such button
    OnPointerDown(0);
    host.Sleep(150);
    OnPointerDown(0);  // already down: another press, the down time stays
    host.Sleep(10);
    OnPointerUp(0);
    // The declarators are evaluated left to right, so a, b and c follow queue order. The move, the
    // early release and button 7 queue nothing, which leaves exactly three events.
    InputEvent a = PopPointerEvent(), b = PopPointerEvent(), c = PopPointerEvent();
    EXPECT_EQ(a.type, InputPress);
    EXPECT_EQ(a.x, 12);
    EXPECT_EQ(a.y, 34);
    EXPECT_EQ(b.type, InputPress);
    EXPECT_EQ(c.type, InputRelease);
    EXPECT_EQ(c.duration, 160);
    EXPECT_EQ(PopPointerEvent().type, InputNone);
}

TEST_F(InputTest, LineEditor) {
    // Backspace, the equals sign and the backslash each delete a character. Text at its maximum
    // refuses more but editing goes on; the carriage return ends it.
    const struct {
        const char* start;
        const char* typed;
        int maximum;
        const char* text;
        bool goesOn;  // after the last character
    } cases[] = {
        {"", "abc", 10, "abc", true},    {"ab", "\x08", 10, "a", true},          {"ab", "=", 10, "a", true},
        {"ab", "\\", 10, "a", true},     {"", "\x08x", 10, "x", true},           {"abc", "de", 4, "abcd", true},
        {"ab", "c\r", 10, "abc", false}, {"", "\x01\x1f\xe9", 10, "\xc3\xa9", true},
    };
    for (const auto& c : cases) {
        char text[16];
        std::strcpy(text, c.start);
        bool goesOn = true;
        // Without the cast, 0xE9 would be negative where char is signed and arrive as 0xFFFFFFE9,
        // which is no character. goesOn keeps the result of the last character.
        for (const char* p = c.typed; *p; ++p) goesOn = EditTextChar(text, c.maximum, static_cast<uint8_t>(*p));
        EXPECT_EQ(goesOn, c.goesOn) << c.typed;
        EXPECT_STREQ(text, c.text) << c.typed;
    }
}

// Characters beyond ASCII go in as UTF-8, a delete takes a whole character, and the maximum
// counts characters, not bytes.
TEST_F(InputTest, LineEditorKeepsUtf8Characters) {
    const struct {
        const char* start;
        std::vector<uint32_t> typed;
        int maximum;
        const char* text;
    } cases[] = {
        {"", {0x17B, 'o', 0x142, 0x107}, 10, "\xC5\xBBo\xC5\x82\xC4\x87"},   // Żołć
        {"\xD0\x96", {0x8}, 10, ""},                                        // Ж deleted whole
        {"a\xE2\x82\xAC", {0x8, 'b'}, 10, "ab"},                            // € deleted whole
        {"", {0xE9, 0xE9, 0xE9}, 2, "\xC3\xA9\xC3\xA9"},                      // two characters
        {"", {0x85, 0x9F, 0x7F, 0xD800, 0x110000, 0x1F600}, 10, "\xF0\x9F\x98\x80"},  // no controls
        {"\xFF", {0x8}, 10, ""},                                             // a bad byte deletes as one
    };
    for (const auto& c : cases) {
        // Room for ten characters of up to 4 bytes each in UTF-8, plus the terminator.
        char text[4 * 10 + 1];
        std::strcpy(text, c.start);
        for (uint32_t ch : c.typed) EXPECT_TRUE(EditTextChar(text, c.maximum, ch));
        EXPECT_STREQ(text, c.text) << c.start;
    }
}

TEST_F(InputTest, TouchRegions) {
    EXPECT_EQ(HitTouchRegion(0, 0, false), -1);  // no table yet
    DefineTouchRegion(0, 0, 0, 10, 10);          // ignored
    TouchRegionsSetSize(4);
    TouchRegionsAllocate();
    TouchRegionsSetSize(100);  // too late: the table exists
    EXPECT_EQ(Input.regionCount, 4);
    // Both edges belong to a region: x 10 with width 20 takes 10 to 30, and 31 misses. Region 3
    // covers 20 to 25, inside region 1.
    DefineTouchRegion(1, 10, 10, 20, 20);
    DefineTouchRegion(3, 20, 20, 5, 5);
    DefineTouchRegion(4, 0, 0, 100, 100);  // out of range
    DefineTouchRegion(-1, 0, 0, 100, 100);
    // The point 22, 22 lies in both regions: the flag picks the later index, 3, over the earlier,
    // 1. At 0, 0 the refused definitions would have hit, so -1 shows that they were not stored.
    const struct {
        int x, y;
        bool last;
        int hit;
    } cases[] = {
        {10, 10, false, 1}, {30, 30, false, 1}, {31, 30, false, -1}, {9, 15, false, -1},
        {22, 22, false, 1}, {22, 22, true, 3},  {25, 25, true, 3},   {0, 0, true, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(HitTouchRegion(c.x, c.y, c.last), c.hit) << c.x << "," << c.y;
    DeactivateTouchRegion(1);
    EXPECT_EQ(HitTouchRegion(22, 22, false), 3);
    DeactivateAllTouchRegions();
    EXPECT_EQ(HitTouchRegion(22, 22, true), -1);
    TouchRegionsFree();
    EXPECT_EQ(Input.regionCount, 0);
}
