// Cutting: trimming and the origins it gives, alpha from brightness, the soft-alpha kernel,
// copying, tinting, and resizing with the cached scale tables.
#include "graphics_fixture.h"

namespace {

class CutTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ASSERT_TRUE(ImageCreate(10, 28, 16, 16));
        ImageFill(10, ColourKey, 0);
    }
    void Paint(int x0, int y0, int x1, int y1, Colour c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) SetPixel(10, x, y, c);
    }
};

TEST_F(CutTest, TrimmedGlyphKeepsItsCellPosition) {
    Paint(14 + 3, 2, 14 + 9, 13, ColourWhite);  // second cell: columns 3..9, rows 2..13
    ASSERT_TRUE(ImageCut(20, 10, 14, 0, 14, 16, 0, 10, ColourBlack));
    EXPECT_EQ(ImageWidth(20), 7);
    EXPECT_EQ(ImageHeight(20), 12);
    EXPECT_EQ(ImageOriginX(20), -3);
    EXPECT_EQ(ImageOriginY(20), -2);
    EXPECT_FALSE(ImageHasKey(20));
    EXPECT_EQ(GetRenderTarget(), 0u);
    // Drawn at the cell's corner, the glyph lands where it was in the cell.
    DrawImage(20, 0, 0, 0, 0, -1);
    EXPECT_EQ(PixelOf(0, 3, 2), ColourWhite);
    EXPECT_EQ(PixelOf(0, 2, 2), 0);
}

TEST_F(CutTest, TrimEdgeCases) {
    struct Case {
        int x0, y0, x1, y1;
        int w, h;
        int ox, oy;
        const char* what;
    };
    const Case cases[] = {
        {-1, -1, -1, -1, 1, 1, -13, -15, "all key: trimming walks past every empty row and column"},
        {2, 5, 10, 5, 9, 2, -2, -5, "one content row keeps a second row"},
        {4, 1, 4, 12, 2, 12, -4, -1, "one content column keeps a second column"},
        {13, 15, 13, 15, 1, 1, -13, -15, "a pixel in the far corner"},
    };
    for (const Case& c : cases) {
        ImageFill(10, ColourKey, 0);
        if (c.x0 >= 0) Paint(c.x0, c.y0, c.x1, c.y1, ColourRed);
        ASSERT_TRUE(ImageCut(20, 10, 0, 0, 14, 16, 0, 10, ColourBlack)) << c.what;
        EXPECT_EQ(ImageWidth(20), c.w) << c.what;
        EXPECT_EQ(ImageHeight(20), c.h) << c.what;
        EXPECT_EQ(ImageOriginX(20), c.ox) << c.what;
        EXPECT_EQ(ImageOriginY(20), c.oy) << c.what;
    }
}

TEST_F(CutTest, RectangleBeyondTheSource) {
    Paint(20, 0, 27, 15, ColourRed);
    EXPECT_FALSE(ImageCut(20, 10, 20, 0, 14, 16, 0, 10, ColourBlack));
    EXPECT_EQ(GetRenderTarget(), 0u);
    ASSERT_TRUE(ImageCut(20, 10, 20, 0, 14, 16, CutNoTrim, 10, ColourBlack));
    EXPECT_EQ(ImageWidth(20), 14);
    EXPECT_EQ(PixelOf(20, 7, 3), ColourRed);
    EXPECT_EQ(PixelOf(20, 8, 3), 0);  // the uncovered part stays black
    // Alpha from a rectangle reaching past the source reads nothing outside it.
    ASSERT_TRUE(ImageCut(20, 10, 20, 0, 14, 16, CutNoTrim | CutAlphaFromBrightness, 10, ColourBlack));
    EXPECT_EQ(ImageAlpha(20)[8], 0);
    EXPECT_FALSE(ImageCut(20, 11, 0, 0, 4, 4, 0, 10, ColourBlack));    // empty source
    EXPECT_FALSE(ImageCut(Images.capacity, 10, 0, 0, 4, 4, 0, 10, ColourBlack));  // beyond the table
}

TEST_F(CutTest, AlphaFromBrightnessAfterAPlainCut) {
    Paint(0, 0, 3, 0, ColourWhite);
    Paint(0, 1, 3, 1, ColourBlack);
    ASSERT_TRUE(ImageCut(20, 10, 0, 0, 4, 3, CutNoTrim, 10, ColourBlack));
    ASSERT_TRUE(ImageCut(20, 10, 0, 0, 4, 3, CutNoTrim | CutAlphaFromBrightness, 10, ColourBlack));
    EXPECT_EQ(PixelOf(20, 0, 0), ColourWhite);  // pixels kept
    const uint8_t* a = ImageAlpha(20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], 255);  // (248, 252, 248): 257 clamped
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(a[8], 102);  // the key colour gives a visible alpha
    // A slot of another size cannot take the alpha plane.
    EXPECT_FALSE(ImageCut(20, 10, 0, 0, 5, 3, CutNoTrim | CutAlphaFromBrightness, 10, ColourBlack));
    // An empty slot gets the 8-bit placeholder.
    ASSERT_TRUE(ImageCut(21, 10, 0, 0, 4, 3, CutNoTrim | CutAlphaFromBrightness, 10, ColourBlack));
    EXPECT_EQ(ImageBytesPerPixel(21), 1);
    EXPECT_EQ(ImageAlpha(21)[0], 255);
}

TEST_F(CutTest, SoftAlphaKernelOnASquare) {
    Paint(1, 1, 3, 3, ColourWhite);  // a 3 x 3 square in a 5 x 5 cell
    ASSERT_TRUE(ImageCut(20, 10, 0, 0, 5, 5, CutNoTrim | CutSoftAlpha, 10, ColourBlack));
    const uint8_t* a = ImageAlpha(20);
    ASSERT_NE(a, nullptr);
    // Radius 10: R = 1, centre weight 2, neighbours 1, bonus 6/11 on the plus.
    EXPECT_EQ(a[2 * 5 + 2], 255);  // centre
    EXPECT_EQ(a[1 * 5 + 2], 192);  // edge middle: 7 + 4 bonus out of 10 + 4 bonus
    EXPECT_EQ(a[1 * 5 + 1], 139);  // corner: 5 + 3 bonus
    EXPECT_EQ(a[0], 0);            // key pixels outside the shape
    EXPECT_EQ(a[0 * 5 + 2], 0);

    // The glow spreads a faint halo over the key pixels and paints them the colour.
    ASSERT_TRUE(ImageCut(21, 10, 0, 0, 5, 5, CutGlow, 10, ColourRed));
    const uint8_t* g = ImageAlpha(21);
    EXPECT_GT(g[0 * 5 + 2], 0);
    EXPECT_LT(g[0 * 5 + 2], g[1 * 5 + 2]);
    EXPECT_EQ(PixelOf(21, 2, 0), ColourRed);
}

TEST_F(CutTest, CopyStraightOrThroughACut) {
    MakeSprite(3, {"....", ".#r.", "...."});
    ImageSetOrigin(3, 5, 6);
    ASSERT_TRUE(ImageCreate(4, 4, 5, 16));
    ImageCopy(3, 4, 0);
    EXPECT_EQ(PixelOf(4, 2, 1), ColourRed);
    EXPECT_EQ(ImageHeight(4), 5);
    EXPECT_EQ(ImageOriginX(4), 5);
    EXPECT_TRUE(ImageHasKey(4));
    // A destination of another width is cut anew, trimmed, with the source's origin.
    ImageCopy(3, 5, 0);
    EXPECT_EQ(ImageWidth(5), 2);
    EXPECT_EQ(ImageOriginY(5), 6);
    ImageCopy(3, 3, 0);  // onto itself: nothing
    EXPECT_EQ(ImageWidth(3), 4);
}

TEST_F(CutTest, TintKeepsThePercentLeft) {
    MakeSprite(3, {"#.", "##"});
    ImageScanKey(3);
    ImageTint(3, ColourBlack, 97);  // keeps 7/256 of each channel
    EXPECT_EQ(PixelOf(3, 0, 0), ColourFromRGB(248 * 7 >> 8, 252 * 7 >> 8, 248 * 7 >> 8));
    EXPECT_EQ(PixelOf(3, 1, 0), ColourKey);
    ImageTint(3, ColourRed, 99);  // a flat silhouette
    EXPECT_EQ(PixelOf(3, 1, 1), ColourRed);
    EXPECT_EQ(PixelOf(3, 1, 0), ColourKey);
    EXPECT_EQ(GetRenderTarget(), 0u);
}

TEST_F(CutTest, ResizeKeepsAspectWithAZeroSide) {
    ASSERT_TRUE(ImageCreate(3, 24, 24, 16));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) SetPixel(3, x, y, static_cast<Colour>(y * 24 + x));
    ImageSetOrigin(3, 10, -6);
    ImageResize(3, 4, 0, 12, 9);
    EXPECT_EQ(ImageWidth(4), 12);
    EXPECT_EQ(ImageHeight(4), 12);
    EXPECT_EQ(ImageOriginX(4), 5);
    EXPECT_EQ(ImageOriginY(4), -3);
    EXPECT_EQ(PixelOf(4, 1, 1), 2 * 24 + 2);
    EXPECT_EQ(ScaleColumns.lastStep, 2.0f);
    ImageResize(3, 7, 0, 2000000000, 9);  // a side beyond 16 bits: nothing
    EXPECT_FALSE(ImageIsValid(7));
    ImageResize(3, 5, 6, 0, 9);
    EXPECT_EQ(ImageHeight(5), 6);
    EXPECT_EQ(PixelOf(5, 5, 5), 20 * 24 + 20);
}

TEST_F(CutTest, ResizeIntoALargerSlotCentresOnKey) {
    MakeSprite(3, {"rr", "rr"});
    ASSERT_TRUE(ImageCreate(4, 5, 5, 16));
    ImageResize(3, 4, 1, 1, 0);
    EXPECT_EQ(PixelOf(4, 2, 2), ColourRed);
    EXPECT_EQ(PixelOf(4, 1, 2), ColourKey);
    EXPECT_EQ(ImageWidth(4), 5);
    // Fresh makes it the new size instead.
    ImageResize(3, 4, 1, 1, ResizeFresh);
    EXPECT_EQ(ImageWidth(4), 1);
    // Keyed sampling leaves the destination where the source is the key.
    MakeSprite(3, {".r", "r."});
    ASSERT_TRUE(ImageCreate(6, 4, 4, 16));
    ImageResize(3, 6, 4, 4, ResizeKeyed);
    EXPECT_EQ(PixelOf(6, 0, 0), ColourKey);  // filled with key first, not the sprite's
    EXPECT_EQ(PixelOf(6, 2, 0), ColourRed);
}

TEST_F(CutTest, ResizeAverageSkipsKeyPixels) {
    MakeSprite(3, {"#k....#.", "kk.r....", "........", "........", "rr......", "rr......", "........", "........"});
    ImageResize(3, 4, 4, 4, ResizeAverage | ResizeFresh);
    uint8_t r, g, b;
    ColourToRGB(PixelOf(4, 0, 0), &r, &g, &b);
    EXPECT_EQ(r, 248 / 4 & 0xF8);              // white and three blacks
    EXPECT_EQ(PixelOf(4, 1, 0), ColourRed);    // the key pixels do not count
    EXPECT_EQ(PixelOf(4, 1, 1), ColourKey);    // only key pixels
    EXPECT_EQ(PixelOf(4, 3, 0), ColourWhite);  // the last two columns take one pixel: (6, 0)
    EXPECT_EQ(PixelOf(4, 0, 2), ColourRed);
}

TEST_F(CutTest, ScaleTablesRebuildOnAnyChange) {
    ASSERT_TRUE(ScaleTablesBuild(4, 4, 1.5f, 2.0f));
    const int32_t* cols = ScaleColumns.entries;
    EXPECT_EQ(cols[3], 4);
    // Same width, new step equal to the previous vertical step: still rebuilt.
    ASSERT_TRUE(ScaleTablesBuild(4, 4, 2.0f, 2.0f));
    EXPECT_EQ(ScaleColumns.entries[3], 6);
    ASSERT_TRUE(ScaleTablesBuild(8, 2, 0.5f, 2.0f));
    EXPECT_EQ(ScaleColumns.capacity, 8);
    EXPECT_EQ(ScaleColumns.entries[7], 3);
    EXPECT_EQ(ScaleRows.capacity, 4);  // never shrinks
    EXPECT_EQ(ScaleRows.lastLength, 2);
}

}  // namespace
