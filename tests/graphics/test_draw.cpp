// Drawing: clipping on every edge, keyed and opaque copies, each mode's percent rules, alpha, rectangles.
#include <climits>

#include "graphics_fixture.h"

namespace {

class DrawTest : public GraphicsTest {
protected:
    // A 4 x 4 sprite in slot 1: a white frame around key pixels, red in one corner.
    void SetUp() override {
        GraphicsTest::SetUp();
        MakeSprite(1, {"r###", "#..#", "#..#", "####"});
        ImageScanKey(1);
        ImageFill(0, ColourBlue, 0);
    }
    int CountOf(Colour c) {
        int n = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) n += PixelOf(0, x, y) == c;
        return n;
    }
};

TEST_F(DrawTest, ClipsOnAllFourEdges) {
    // A 20-wide stripe at x = -5 shows its columns 5..19 in target columns 0..14.
    ASSERT_TRUE(ImageCreate(2, 20, 1, 16));
    for (int x = 0; x < 20; ++x) SetPixel(2, x, 0, static_cast<Colour>(x + 1));
    ImageScanKey(2);
    DrawImage(2, -5, 0, 0, 0, -1);
    EXPECT_EQ(PixelOf(0, 0, 0), 6);
    EXPECT_EQ(PixelOf(0, 14, 0), 20);
    EXPECT_EQ(PixelOf(0, 15, 0), ColourBlue);

    struct Case {
        int x, y;
        int cornerX, cornerY;
        int visible;
    };
    const Case cases[] = {
        {-2, 5, 0, 5, 8},    // left: two columns cut, 2 x 4 visible
        {14, 5, 14, 5, 8},   // right
        {5, -3, 5, 0, 4},    // top: one row visible
        {5, 15, 5, 15, 4},   // bottom
        {16, 5, -1, -1, 0},  // at the target width: nothing
        {-4, 5, -1, -1, 0},  // at -width: nothing
        {5, 16, -1, -1, 0}, {5, -4, -1, -1, 0}, {INT_MAX, INT_MIN, -1, -1, 0},
    };
    for (const Case& c : cases) {
        ImageFill(0, ColourBlue, 0);
        DrawImage(1, c.x, c.y, DrawOpaque, 0, -1);
        EXPECT_EQ(256 - CountOf(ColourBlue), c.visible) << c.x << "," << c.y;
        if (c.cornerX >= 0) {
            EXPECT_NE(PixelOf(0, c.cornerX, c.cornerY), ColourBlue) << c.x << "," << c.y;
        }
    }
}

TEST_F(DrawTest, OriginPlacesTheHotSpot) {
    ImageSetOrigin(1, 10, 10);
    DrawImage(1, 10, 10, 0, 0, -1);
    EXPECT_EQ(PixelOf(0, 0, 0), ColourRed);
}

TEST_F(DrawTest, KeyedAndOpaqueCopies) {
    DrawImage(1, 0, 0, 0, 0, -1);
    EXPECT_EQ(PixelOf(0, 1, 1), ColourBlue);  // key shows the destination
    EXPECT_EQ(PixelOf(0, 1, 0), ColourWhite);
    DrawImage(1, 0, 0, DrawOpaque, 0, -1);
    EXPECT_EQ(PixelOf(0, 1, 1), ColourKey);
    // A slot without key pixels is copied as a block even when it holds the key colour later.
    ImageFill(0, ColourBlue, 0);
    ImageSlotAt(1)->hasKey = false;
    DrawImage(1, 0, 0, 0, 0, -1);
    EXPECT_EQ(PixelOf(0, 1, 1), ColourKey);
}

TEST_F(DrawTest, PercentThresholdsPerMode) {
    struct Case {
        uint8_t flags;
        int16_t percent;
        Colour expectedAt10;
        const char* what;
    };
    // Pixel (1, 0) of the sprite is white over blue; the colour argument is green.
    const Colour green = ColourGreen;
    const Case cases[] = {
        {DrawBlend, 1, ColourWhite, "blend 1 is a plain copy"},
        {DrawBlend, 99, ColourBlue, "blend 99 changes nothing"},
        {DrawTint, 0, green, "tint 0 is a silhouette"},
        {DrawTint, 100, ColourBlue, "tint 100 changes nothing"},
        {DrawCopyTint, 100, green, "copy-tint 100 is a silhouette"},
        {DrawCopyTint, 0, ColourWhite, "copy-tint 0 is a plain copy"},
        {DrawSolid, -1, green, "solid"},
        {DrawSolid | DrawTint, 50, ColourBlue, "two modes draw nothing"},
        {32, 50, ColourBlue, "bit 32 draws nothing"},
    };
    for (const Case& c : cases) {
        ImageFill(0, ColourBlue, 0);
        DrawImage(1, 0, 0, c.flags, green, c.percent);
        EXPECT_EQ(PixelOf(0, 1, 0), c.expectedAt10) << c.what;
        EXPECT_EQ(PixelOf(0, 1, 1), ColourBlue) << c.what << ": key pixels stay";
    }
    // Copy-tint at -1 is a half-strength tint of the copied pixel.
    ImageFill(0, ColourBlue, 0);
    DrawImage(1, 0, 0, DrawCopyTint, ColourBlack, -1);
    EXPECT_EQ(PixelOf(0, 1, 0), 0x7BEF);
    // Blend at -1 is a half mix with the destination.
    ImageFill(0, 0, 0);
    DrawImage(1, 0, 0, DrawBlend, 0, -1);
    EXPECT_EQ(PixelOf(0, 1, 0), 0x7BEF);
}

TEST_F(DrawTest, AlphaPathAndMissingAlpha) {
    // Without an alpha plane 66 is a silhouette and 64 a plain copy.
    DrawImage(1, 0, 0, DrawAlpha | DrawSolid, ColourGreen, -1);
    EXPECT_EQ(PixelOf(0, 1, 0), ColourGreen);
    EXPECT_EQ(PixelOf(0, 1, 1), ColourBlue);
    DrawImage(1, 0, 0, DrawAlpha, ColourGreen, -1);
    EXPECT_EQ(PixelOf(0, 1, 0), ColourWhite);

    ASSERT_TRUE(ImageCreateAlpha(1, 4, 4));
    uint8_t* alpha = ImageAlpha(1);
    alpha[1] = 255;  // (1, 0)
    alpha[2] = 130;  // (2, 0)
    alpha[3] = 131;  // (3, 0)
    ImageFill(0, 0, 0);
    // Percent 50 takes 127 off every alpha: 255 mixes with 128, 130 or less vanishes.
    DrawImage(1, 0, 0, DrawAlpha, 0, 50);
    EXPECT_EQ(PixelOf(0, 1, 0), 0x7BEF);
    EXPECT_EQ(PixelOf(0, 2, 0), 0);
    EXPECT_EQ(PixelOf(0, 3, 0), 0);  // a = 4 of white: (248 x 4) >> 8 packs to 0
    EXPECT_EQ(PixelOf(0, 1, 1), 0);  // alpha 0 ignores the key pixel entirely
    ImageFill(0, 0, 0);
    DrawImage(1, 0, 0, DrawAlpha, 0, -1);  // full opacity
    EXPECT_EQ(PixelOf(0, 1, 0), ColourWhite);
    // DrawImagePart defaults to half opacity on the alpha path.
    ImageFill(0, 0, 0);
    DrawImagePart(1, 0, 0, 4, 4, 0, 0, DrawAlpha, 0, -1);
    EXPECT_EQ(PixelOf(0, 1, 0), 0x7BEF);
}

TEST_F(DrawTest, AlphaOnPlaceholderPaintsOnlySilhouettes) {
    ASSERT_TRUE(ImageCreateAlpha(3, 2, 2));  // 8-bit placeholder pixels
    ImageAlpha(3)[0] = 255;
    DrawImage(3, 0, 0, DrawAlpha | DrawSolid, ColourRed, -1);
    EXPECT_EQ(PixelOf(0, 0, 0), ColourRed);
    ImageFill(0, ColourBlue, 0);
    DrawImage(3, 0, 0, DrawAlpha, 0, -1);  // no 16-bit pixels to blend: nothing
    DrawImage(3, 0, 0, 0, 0, -1);
    EXPECT_EQ(CountOf(ColourBlue), 256);
}

TEST_F(DrawTest, DrawImagePartClipsAndIgnoresOrigin) {
    ImageSetOrigin(1, 3, 3);
    DrawImagePart(1, 1, 0, 3, 1, -1, 0, DrawOpaque, 0, -1);  // columns 2..3 land at 0..1
    EXPECT_EQ(PixelOf(0, 0, 0), ColourWhite);
    EXPECT_EQ(PixelOf(0, 1, 0), ColourWhite);
    EXPECT_EQ(PixelOf(0, 2, 0), ColourBlue);
    ImageFill(0, ColourBlue, 0);
    DrawImagePart(1, 0, 0, 4, 4, 14, 14, DrawOpaque, 0, -1);
    EXPECT_EQ(PixelOf(0, 14, 14), ColourRed);
    EXPECT_EQ(256 - CountOf(ColourBlue), 4);
    // A source rectangle starting left of the slot loses the part outside it.
    ImageFill(0, ColourBlue, 0);
    DrawImagePart(1, -2, 0, 4, 1, 0, 0, DrawOpaque, 0, -1);
    EXPECT_EQ(PixelOf(0, 2, 0), ColourRed);
    EXPECT_EQ(PixelOf(0, 1, 0), ColourBlue);
    // Keyed unless told otherwise, whatever hasKey says.
    ImageFill(0, ColourBlue, 0);
    ImageSlotAt(1)->hasKey = false;
    DrawImagePart(1, 0, 0, 4, 4, 0, 0, 0, 0, -1);
    EXPECT_EQ(PixelOf(0, 1, 1), ColourBlue);
}

TEST_F(DrawTest, FillRectClipsAndTints) {
    GraphicsStop();
    GraphicsStart();
    FillRect(239, 319, 0, 0, ColourWhite, DrawSolid, 50);
    EXPECT_EQ(PixelOf(0, 0, 0), ColourWhite);
    EXPECT_EQ(PixelOf(0, 239, 319), ColourWhite);
    FillRect(-10, -10, 1000, 5, ColourRed, DrawSolid, 0);
    EXPECT_EQ(PixelOf(0, 239, 5), ColourRed);
    EXPECT_EQ(PixelOf(0, 239, 6), ColourWhite);
    FillRect(0, 10, 0, 10, ColourBlack, DrawTint, 50);
    EXPECT_EQ(PixelOf(0, 0, 10), 0x7BEF);
    EXPECT_EQ(PixelOf(0, 1, 10), ColourWhite);
    FillRect(0, 20, 10, 20, ColourBlack, DrawBlend, 50);  // not a mode of FillRect
    EXPECT_EQ(PixelOf(0, 0, 20), ColourWhite);
    FillRect(300, 0, 240, 10, ColourBlack, DrawSolid, 0);  // wholly right of the target
    EXPECT_EQ(PixelOf(0, 239, 0), ColourRed);
}

}  // namespace
