// Layers: the draws between DrawLayerBegin and DrawLayerEnd give, frame after frame over a
// background that changes, the picture the same draws give one by one.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace {

constexpr int Width = 64, Height = 48;
constexpr uint32_t AlphaSprite = 10, KeyedSprite = 11, OtherSprite = 12, AlphaBands = 13;

class DrawLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GraphicsStart({.width = Width, .height = Height}));
        // Alpha rising across the columns and down the rows: pixels left alone, mixed and covered.
        ASSERT_TRUE(ImageCreate(AlphaSprite, 30, 20, 16));
        ASSERT_TRUE(ImageCreateAlpha(AlphaSprite, 30, 20));
        uint8_t* alpha = ImageAlpha(AlphaSprite);
        Colour* pixels = ImagePixels16(AlphaSprite);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                alpha[y * 30 + x] = static_cast<uint8_t>(x < 4 ? 0 : x >= 26 ? 255 : (x * 9 + y * 3) % 256);
                pixels[y * 30 + x] = static_cast<Colour>(0x1234 * (x + 1) + 0x0811 * y);
            }
        // Bands of one alpha each, as wide as the cells a layer is planned in, on both
        // sides of every threshold: left alone up to 3, mixed from 4 to 251, covered above.
        const uint8_t bands[] = {0, 3, 4, 245, 251, 252, 255};
        ASSERT_TRUE(ImageCreate(AlphaBands, 56, 8, 16));
        ASSERT_TRUE(ImageCreateAlpha(AlphaBands, 56, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 56; ++x) {
                ImageAlpha(AlphaBands)[y * 56 + x] = bands[x / 8];
                ImagePixels16(AlphaBands)[y * 56 + x] = static_cast<Colour>(0xF81F ^ (x * 0x0421));
            }
        ASSERT_TRUE(MakeSprite(KeyedSprite, {"..##rr..", ".#kkgg#.", "#bbbbbb#", "..r..r..", "gggggggg"}));
        ASSERT_TRUE(MakeSprite(OtherSprite, {"r..r", ".gg.", "b..b"}));
    }
    void TearDown() override { GraphicsStop(); }

    // A background of its own for every frame.
    static void Background(int frame) {
        std::mt19937 random(static_cast<uint32_t>(frame) * 7919u + 1u);
        Colour* back = ImagePixels16(0);
        for (int i = 0; i < Width * Height; ++i) back[i] = static_cast<Colour>(random());
    }
    static std::vector<Colour> Picture() {
        const Colour* back = ImagePixelsRead(0);
        return std::vector<Colour>(back, back + Width * Height);
    }
};

// Every way a draw can treat what lies under it: alpha with a colour or its own pixels at
// full and lowered strength, keyed and opaque copies, a silhouette, tints, blends, a copy
// tinted, parts of slots, solid and tinted fills, each cut by the edges.
const std::vector<std::pair<std::string, std::function<void()>>> Draws = {
    {"alpha colour", [] { DrawImage(AlphaSprite, 5, 3, DrawAlpha | DrawSolid, ColourWhite, -1); }},
    {"alpha colour 60", [] { DrawImage(AlphaSprite, 40, 30, DrawAlpha | DrawSolid, ColourRed, 60); }},
    {"alpha blend", [] { DrawImage(AlphaSprite, -6, 20, DrawAlpha, 0, 100); }},
    {"alpha blend 45", [] { DrawImagePart(AlphaSprite, 2, 2, 20, 15, 30, 2, DrawAlpha, 0, 45); }},
    {"alpha bands", [] { DrawImage(AlphaBands, 0, 8, DrawAlpha | DrawSolid, ColourGreen, -1); }},
    {"alpha bands blend", [] { DrawImage(AlphaBands, 8, 32, DrawAlpha, 0, -1); }},
    {"keyed copy", [] { DrawImage(KeyedSprite, 10, 10, 0, 0, -1); }},
    {"opaque copy", [] { DrawImage(KeyedSprite, 58, 44, DrawOpaque, 0, -1); }},
    {"silhouette", [] { DrawImage(KeyedSprite, 20, 12, DrawSolid, ColourBlue, -1); }},
    {"tint", [] { DrawImage(KeyedSprite, 12, 11, DrawTint, ColourGreen, 40); }},
    {"tint opaque", [] { DrawImage(OtherSprite, 1, 1, DrawTint | DrawOpaque, ColourBlack, 70); }},
    {"blend", [] { DrawImage(KeyedSprite, 14, 12, DrawBlend, 0, 30); }},
    {"copy tint", [] { DrawImage(KeyedSprite, 30, 25, DrawCopyTint, ColourRed, 60); }},
    {"part", [] { DrawImagePart(KeyedSprite, 1, 1, 5, 3, 44, 5, 0, 0, -1); }},
    {"fill", [] { FillRect(3, 40, 20, 47, ColourGreen, DrawSolid, -1); }},
    {"fill tint", [] { FillRect(0, 0, 63, 6, ColourBlack, DrawTint, 50); }},
};

TEST_F(DrawLayerTest, LayeredDrawsGiveThePictureOfTheDrawsOneByOne) {
    std::vector<std::pair<std::string, std::vector<size_t>>> cases;
    for (size_t i = 0; i < Draws.size(); ++i) cases.push_back({Draws[i].first, {i}});
    std::vector<size_t> all;
    for (size_t i = 0; i < Draws.size(); ++i) all.push_back(i);
    cases.push_back({"all in order", all});
    cases.push_back({"all backwards", std::vector<size_t>(all.rbegin(), all.rend())});
    for (const auto& [name, draws] : cases) {
        // The first frame draws the layer as it comes, the second plans it, the rest use the plan.
        for (int frame = 0; frame < 5; ++frame) {
            Background(frame);
            for (size_t i : draws) Draws[i].second();
            const std::vector<Colour> expected = Picture();
            Background(frame);
            DrawLayerBegin(0);
            for (size_t i : draws) Draws[i].second();
            DrawLayerEnd();
            ASSERT_EQ(Picture(), expected) << name << ", frame " << frame;
        }
    }
}

TEST_F(DrawLayerTest, ChangedSlotsAndReadsOfTheBackBufferAreDrawnAsTheyCome) {
    struct Case {
        const char* name;
        std::function<void(int frame)> draws;
    };
    const std::vector<Case> cases = {
        // The sprite changes between frames: the next frame is not the planned one.
        {"a slot changed between frames",
         [](int frame) {
             if (frame == 3) ImagePixels16(KeyedSprite)[2] = ColourGreen;
             DrawImage(KeyedSprite, 10, 10, 0, 0, -1);
             DrawImage(AlphaSprite, 5, 3, DrawAlpha | DrawSolid, ColourWhite, -1);
         }},
        // The sprite changes after it was drawn, inside the layer: the first draw keeps the old pixels.
        {"a slot changed inside the layer",
         [](int frame) {
             DrawImage(OtherSprite, 4, 4, 0, 0, -1);
             ImagePixels16(OtherSprite)[0] = static_cast<Colour>(frame);
             DrawImage(OtherSprite, 6, 5, 0, 0, -1);
         }},
        // A draw from the back buffer reads what the layer has drawn so far.
        {"the back buffer drawn from",
         [](int) {
             DrawImage(AlphaSprite, 5, 3, DrawAlpha | DrawSolid, ColourWhite, -1);
             DrawImagePart(0, 0, 0, 20, 10, 30, 30, DrawOpaque, 0, -1);
         }},
        // The back buffer read inside the layer: what it shows then is the layer's draws so far.
        {"the back buffer read",
         [](int) {
             DrawImage(AlphaSprite, 5, 3, DrawAlpha | DrawSolid, ColourWhite, -1);
             const Colour under = ImagePixelsRead(0)[10 * Width + 30];
             ImagePixels16(KeyedSprite)[0] = under;
             DrawImage(KeyedSprite, 40, 30, DrawOpaque, 0, -1);
         }},
        // Another slot drawn into inside the layer, then drawn from.
        {"a slot drawn into, then from",
         [](int frame) {
             SetRenderTarget(OtherSprite);
             FillRect(0, 0, 1, 1, static_cast<Colour>(frame * 0x0841), DrawSolid, -1);
             SetRenderTarget(0);
             DrawImage(OtherSprite, 8, 8, DrawOpaque, 0, -1);
         }},
    };
    for (const Case& c : cases) {
        for (int frame = 0; frame < 6; ++frame) {
            ASSERT_TRUE(MakeSprite(OtherSprite, {"r..r", ".gg.", "b..b"}));
            Background(frame);
            c.draws(frame);
            const std::vector<Colour> expected = Picture();
            ASSERT_TRUE(MakeSprite(OtherSprite, {"r..r", ".gg.", "b..b"}));
            Background(frame);
            DrawLayerBegin(1);
            c.draws(frame);
            DrawLayerEnd();
            ASSERT_EQ(Picture(), expected) << c.name << ", frame " << frame;
        }
    }
}

// In a frame kept by rectangles the layer is put down by its plan too, whole or inside the
// boxes that changed: the background is four quarters, one of them new in each frame.
TEST_F(DrawLayerTest, LayersInFramesKeptByRectangles) {
    constexpr uint32_t Quarters = 20, Reference = 24;
    ASSERT_TRUE(ImageCreate(Reference, Width, Height, 16));
    std::mt19937 random(3);
    const auto paint = [&](uint32_t slot) {
        Colour* p = ImagePixels16(slot);
        for (int i = 0; i < (Width / 2) * (Height / 2); ++i) p[i] = static_cast<Colour>(random());
    };
    for (uint32_t q = 0; q < 4; ++q) {
        ASSERT_TRUE(ImageCreate(Quarters + q, Width / 2, Height / 2, 16));
        paint(Quarters + q);
    }
    const auto frame = [&](bool layered) {
        for (uint32_t q = 0; q < 4; ++q)
            DrawImage(Quarters + q, (q % 2) * (Width / 2), (q / 2) * (Height / 2), DrawOpaque, 0, -1);
        if (layered) DrawLayerBegin(0);
        for (const auto& draw : Draws) draw.second();
        if (layered) DrawLayerEnd();
    };
    DrawFrameSetByRectangles(true);
    int partial = 0;
    for (int n = 0; n < 10; ++n) {
        if (n > 0) paint(Quarters + static_cast<uint32_t>(n % 4));
        DrawFrameBegin();
        frame(true);
        DrawBox boxes[DrawFrameBoxes];
        const int count = DrawFrameEnd(boxes);
        if (count == 1 && (boxes[0].x1 - boxes[0].x0) * (boxes[0].y1 - boxes[0].y0) < Width * Height) ++partial;
        SetRenderTarget(Reference);
        frame(false);
        SetRenderTarget(0);
        const Colour* reference = ImagePixelsRead(Reference);
        ASSERT_EQ(Picture(), std::vector<Colour>(reference, reference + Width * Height)) << "frame " << n;
    }
    EXPECT_GT(partial, 5);  // most frames were drawn by their boxes
}

}  // namespace
