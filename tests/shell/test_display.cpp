/*
 * Checks the choice of pixel format, the copy of 16-bit pixels into a frame buffer, and opening,
 * switching and closing the display. The first tests call plain functions on local data. The
 * fixture's tests run on headless hosts: a mode is requested first, OpenDisplay then makes image 0
 * the back buffer, and Present carries its pixels to the host, whose counters and clock show the
 * work done.
 */
#include <cstring>
#include <vector>

#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell_fixture.h"

// 565 wins when the 555 bit is set too. 888 counts only at 24 or 32 bits, so at 16 it ends as 0,
// the same code as no format bits at all.
TEST(DisplayFormat, ChoiceFollowsTheFormatBitsInOrder) {
    const struct {
        uint32_t format;
        int bpp;
        int code;
    } cases[] = {
        {HostFormat565 | HostFormat555, 16, 5},
        {HostFormat565, 16, 5},
        {HostFormat555, 16, 1},
        {HostFormat888, 24, 9},
        {HostFormat888, 32, 11},
        {HostFormat888, 16, 0},
        {0, 16, 0},
    };
    for (const auto& c : cases) {
        HostDisplayProperties p{240, 320, 2, 480, c.bpp, c.format};
        EXPECT_EQ(DisplayFormatCode(p), c.code) << std::hex << c.format << " " << std::dec << c.bpp;
    }
}

// Every layout the copy handles: alike (one block), a wider row, bottom-up
// rows, a rotated screen and an odd pitch whose low bit must be ignored.
TEST(DisplayCopy, EveryPathPutsEachPixelWhereThePitchesSay) {
    const int w = 5, h = 3;
    const struct {
        const char* name;
        int32_t xp, yp, usedXp, usedYp;
    } layouts[] = {
        {"alike", 2, 10, 2, 10},   {"wide rows", 2, 16, 2, 16}, {"bottom-up", 2, -10, 2, -10},
        {"rotated", -6, 2, -6, 2}, {"odd pitch", 3, 17, 2, 16},
    };
    std::vector<uint16_t> src(w * h);
    for (int i = 0; i < w * h; ++i) src[i] = static_cast<uint16_t>(0x1000 + i);
    for (const auto& l : layouts) {
        std::vector<uint8_t> memory(256, 0xEE);
        // Starting in the middle leaves room for negative pitches: the rotated layout reaches back
        // 4 * 6 = 24 bytes and the bottom-up one 2 * 10 = 20.
        uint8_t* first = memory.data() + 128;
        PresentCopy(src.data(), w, h, first, l.xp, l.yp, 5);
        int touched = 0;
        // No source byte is 0xEE, so the count is exact: 5 * 3 pixels of 2 bytes must change 30
        // bytes, and a stray write outside them raises it.
        for (uint8_t b : memory) touched += b != 0xEE;
        EXPECT_EQ(touched, w * h * 2) << l.name;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint16_t v;
                std::memcpy(&v, first + x * l.usedXp + y * l.usedYp, 2);
                EXPECT_EQ(v, src[y * w + x]) << l.name << " " << x << "," << y;
            }
    }
}

TEST(DisplayCopy, WideFormatsGetEightBitChannels) {
    const uint16_t src[4] = {0xF800, 0x07FF, 0x001F, 0xFFFF};
    uint8_t out[16] = {};
    PresentCopy(src, 2, 1, out, 4, 8, 11);
    // Bytes run blue, green, red, then a zero fourth byte: 0xF800 is full red, so 0, 0, 255, 0. A
    // full 5-bit or 6-bit channel must reach 255, not the 248 or 252 that a plain shift gives.
    const uint8_t expected[8] = {0, 0, 255, 0, 255, 255, 0, 0};
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);
    // 24-bit pixels are 3 bytes apart and a row of them may have an odd pitch:
    // neither pitch loses its low bit.
    std::memset(out, 0xEE, sizeof out);
    PresentCopy(src, 2, 2, out, 3, 7, 9);
    // Each row has 6 bytes of pixels and a 7-byte pitch, so bytes 6 and 13 are gaps that must keep
    // the 0xEE fill.
    const uint8_t expected24[14] = {0, 0, 255, 255, 255, 0, 0xEE, 255, 0, 0, 255, 255, 255, 0xEE};
    EXPECT_EQ(std::memcmp(out, expected24, 14), 0);
}

class DisplayTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ImageTableSetCapacity(20);
        SetVideoMode(240, 320, 16, DisplayModeWindowed);
    }
    void TearDown() override {
        CloseDisplay();
        ShellTest::TearDown();
    }
};

TEST_F(DisplayTest, OpenSetsUpTheBackBufferAndPresentsIt) {
    ASSERT_TRUE(OpenDisplay("ZeNtIlE"));
    EXPECT_TRUE(IsDisplayActive());
    EXPECT_EQ(Display.displayMode, DisplayModeFullScreen);
    EXPECT_EQ(Display.pixelFormatCode, 5);
    EXPECT_EQ(ImageWidth(0), 240);
    EXPECT_EQ(ImageHeight(0), 320);
    EXPECT_EQ(host.PresentCount(), 2u);  // the test draw and the first present
    ImagePixels16(0)[1 * 240 + 2] = 0x1234;
    Present();
    EXPECT_EQ(host.PresentedFrame()[1 * 240 + 2], 0x1234);
}

TEST_F(DisplayTest, AnUnfocusedWindowsPaintTouchesNothing) {
    ASSERT_TRUE(OpenDisplay("ZeNtIlE"));
    const int before = host.BeginDrawCount();
    Shell.focus = false;
    ShellWindowProc({HostMsgPaint, 0, 0});
    EXPECT_EQ(host.BeginDrawCount(), before);
    Shell.focus = true;
    ShellWindowProc({HostMsgPaint, 0, 0});
    EXPECT_EQ(host.BeginDrawCount(), before + 1);
}

TEST_F(DisplayTest, VideoModeRequests) {
    ASSERT_TRUE(OpenDisplay("ZeNtIlE"));
    const int before = host.BeginDrawCount();
    EXPECT_TRUE(SetVideoMode(240, 320, 16, DisplayModeKeep));  // identical: nothing is touched
    EXPECT_TRUE(SetVideoMode(240, 320, 16, DisplayModeFullScreen));
    EXPECT_EQ(host.BeginDrawCount(), before);
    EXPECT_EQ(host.Elapsed(), 0u);

    ImagePixels16(0)[0] = 0xABCD;
    EXPECT_TRUE(SetVideoMode(240, 320, 16, DisplayModeToggle));
    EXPECT_EQ(Display.displayMode, DisplayModeWindowed);
    EXPECT_EQ(host.Elapsed(), 200u);         // the pause before the frame buffer goes
    EXPECT_EQ(ImagePixels16(0)[0], 0xABCD);  // the picture survives the rebuild
    EXPECT_TRUE(SetVideoMode(240, 320, 16, DisplayModeToggle));
    EXPECT_EQ(Display.displayMode, DisplayModeFullScreen);
}

TEST_F(DisplayTest, RefusedFrameBuffers) {
    const struct {
        HostDisplayProperties p;
        bool beginFails;
    } cases[] = {
        {{240, 320, 2, 480, 8, HostFormat565}, false},   // too few bits
        {{240, 320, 2, 480, 16, 0}, false},              // no direct-colour format
        {{240, 320, 3, 720, 16, HostFormat888}, false},  // 8-8-8 at a depth that is neither 24 nor 32
        {{240, 320, 2, 480, 16, HostFormat565}, true},   // no address to draw to
    };
    for (const auto& c : cases) {
        HeadlessDisplayLayout layout;
        layout.properties = c.p;
        HeadlessHost other(layout);
        other.failBeginDraw = c.beginFails;
        HostSetCurrent(&other);
        EXPECT_FALSE(OpenDisplay("ZeNtIlE"));
        EXPECT_FALSE(IsDisplayActive());
        CloseDisplay();
        // Resetting and asking for the mode again gives the next case the same start as SetUp.
        DisplayReset();
        SetVideoMode(240, 320, 16, DisplayModeWindowed);
    }
    // The last case's host is gone by now, and the CloseDisplay in TearDown needs a live one.
    HostSetCurrent(&host);
}

TEST_F(DisplayTest, ASmallerFrameBufferIsNeverOverrun) {
    HeadlessDisplayLayout layout;
    layout.properties = {100, 50, 2, 200, 16, HostFormat565};
    HeadlessHost small(layout);
    HostSetCurrent(&small);
    ASSERT_TRUE(OpenDisplay("ZeNtIlE"));
    // Column 99 of row 49 is the last pixel a 100 by 50 frame buffer can show. It is index 11859
    // in the 240-wide back buffer but 49 * 100 + 99 = 4999 in the frame, so the copy must step
    // each side by its own width.
    ImagePixels16(0)[49 * 240 + 99] = 0x7777;
    Present();
    EXPECT_EQ(small.PresentedFrame()[49 * 100 + 99], 0x7777);
    CloseDisplay();
    HostSetCurrent(&host);
}
