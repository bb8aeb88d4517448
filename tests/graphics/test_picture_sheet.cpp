// A picture of every draw mode, every text flag and a row of buttons in a 240 x 320 back buffer,
// written as PNG for a person to look at, with a few pixels checked against worked-out values.
#include <cmath>
#include <cstdlib>
#include <string>

#include "glyph_sheet.h"
#include "platform/headless/headless_host.h"

namespace {

constexpr uint32_t Ball = 20, Glow = 21, Mask = 22, Work = 30, TileL = 40, TileM = 41, TileR = 42;

// A shaded ball on the key colour: light from the top left.
void MakeBall(uint32_t slot, int size, int r, int g, int b) {
    ImageCreate(slot, size, size, 16);
    const float c = (size - 1) / 2.0f, radius = size / 2.0f - 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - c, dy = y - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            Colour out = ColourKey;
            if (d <= radius) {
                const float light =
                    1.0f -
                    std::sqrt((dx + c * 0.4f) * (dx + c * 0.4f) + (dy + c * 0.4f) * (dy + c * 0.4f)) / (size * 0.9f);
                const float k = 0.35f + 0.65f * (light < 0 ? 0 : light);
                out = ColourFromRGB(static_cast<int>(r * k), static_cast<int>(g * k), static_cast<int>(b * k));
            }
            SetPixel(slot, x, y, out);
        }
    ImageScanKey(slot);
}

Colour Background(int x, int y) {
    const int v = ((x / 8 + y / 8) & 1) ? 40 : 60;
    return ColourFromRGB(v, v + y / 6, 90 + y / 4);
}

// A button tile as the game's art is made: the face cut plain, then given alpha from the
// brightness of a white-on-black mask of the same size (rounded ends on the end tiles).
void MakeTile(uint32_t slot, int part) {
    ImageCreate(Work, 24, 20, 16);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 12; ++x) {
            const int edge = part == 0 ? x : part == 2 ? 11 - x : 12;
            const int dy = y < 10 ? 9 - y : y - 10;
            const bool inside = edge >= 4 || (4 - edge) * (4 - edge) + (dy > 5 ? (dy - 5) * (dy - 5) : 0) <= 16;
            const int light = y < 9 ? 255 - y * 6 : 200 - y * 4;
            SetPixel(Work, x, y, ColourFromRGB(light / 2, light * 2 / 3, light));
            const int shade =
                inside ? (edge >= 4 || (4 - edge) * (4 - edge) + (dy > 5 ? (dy - 5) * (dy - 5) : 0) <= 9 ? 255 : 140)
                       : 0;
            SetPixel(Work, 12 + x, y, ColourFromRGB(shade, shade, shade));
        }
    ImageCut(slot, Work, 0, 0, 12, 20, CutNoTrim, 10, ColourBlack);
    ImageCut(slot, Work, 12, 0, 12, 20, CutNoTrim | CutAlphaFromBrightness, 10, ColourBlack);
}

void Label(int x, int y, const char* text) {
    TextDraw(static_cast<uint16_t>(x), static_cast<uint16_t>(y), text, TextCentre, ColourWhite, -1);
}

// Draws a menu button the way the button layer does: shadow, face through alpha, caption.
void Button(int cx, int y, int segments, const char* text, bool hot) {
    const int w = ImageWidth(TileL), h = ImageHeight(TileL), left = cx - w * segments / 2, s = hot ? 1 : 0;
    for (int i = 0; i < segments; ++i) {
        const uint32_t tile = i == 0 ? TileL : i == segments - 1 ? TileR : TileM;
        DrawImage(tile, left + w * i + (3 - s), y + (3 - s), DrawAlpha | DrawSolid, ColourBlack, 50);
        DrawImage(tile, left + w * i + s, y + s, DrawAlpha, ColourWhite, 100);
    }
    TextDraw(static_cast<uint16_t>(cx + s), static_cast<uint16_t>(y + s + (h - TextLineHeight()) / 2), text,
             TextCentre | TextShadow, ColourWhite, -1);
}

TEST(PictureSheet, EveryModeFlagAndButton) {
    GraphicsStart();
    BuildTestFont(ColourWhite);
    // Background: a vertical gradient with a checker, so translucency shows.
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) SetPixel(0, x, y, Background(x, y));
    MakeBall(Ball, 24, 255, 170, 40);
    // A soft-edged copy of the ball, and a brightness mask from a white ball on black.
    ImageCut(Glow, Ball, 0, 0, 24, 24, CutSoftAlpha, 10, ColourBlack);
    MakeBall(Work, 24, 255, 255, 255);
    for (int k = 0; k < 24 * 24; ++k)
        if (ImagePixels16(Work)[k] == ColourKey) ImagePixels16(Work)[k] = ColourBlack;
    ImageCut(Mask, Work, 0, 0, 24, 24, CutNoTrim | CutAlphaFromBrightness, 10, ColourBlack);

    // Row 1: the eight modes.
    struct Mode {
        uint8_t flags;
        int16_t percent;
        const char* name;
        uint32_t slot;
    };
    const Mode modes[] = {{0, -1, "KEY", Ball},         {DrawOpaque, -1, "OPQ", Ball},
                          {DrawSolid, -1, "SOL", Ball}, {DrawTint, 40, "TNT", Ball},
                          {DrawBlend, 50, "BLD", Ball}, {DrawCopyTint, 50, "CPT", Ball},
                          {DrawAlpha, -1, "ALP", Glow}, {DrawAlpha | DrawSolid, -1, "ASO", Mask}};
    for (int i = 0; i < 8; ++i) {
        const int x = 4 + (i % 4) * 60, y = 4 + (i / 4) * 44;
        DrawImage(modes[i].slot, x + 16, y, modes[i].flags, ColourRed, modes[i].percent);
        Label(x + 28, y + 26, modes[i].name);
    }
    // Row 2: blend and alpha at several strengths.
    const int16_t strengths[] = {10, 35, 60, 85};
    for (int i = 0; i < 4; ++i) {
        DrawImage(Ball, 10 + i * 30, 96, DrawBlend, 0, strengths[i]);
        DrawImage(Glow, 130 + i * 27, 96, DrawAlpha, 0, strengths[i]);
    }
    // Row 3: a resized ball, a tinted copy and a clipped ball at the right edge.
    ImageResize(Ball, 23, 40, 0, ResizeFresh);
    DrawImage(23, 6, 124, 0, 0, -1);
    ImageCopy(Ball, 24, 0);
    ImageTint(24, ColourFromRGB(60, 200, 255), 60);
    DrawImage(24, 56, 132, 0, 0, -1);
    DrawImage(Ball, 228, 132, 0, 0, -1);
    FillRect(90, 124, 130, 160, ColourWhite, DrawSolid, 0);
    FillRect(100, 130, 150, 150, ColourBlack, DrawTint, 50);
    FillRect(160, 128, 200, 156, ColourFromRGB(255, 60, 60), DrawTint, 30);

    // Text: one line per flag, then a wrapped paragraph in a box.
    struct Line {
        uint8_t flags;
        const char* text;
    };
    const Line lines[] = {{0, "Plain text 123"},       {TextFixedPitch, "Fixed 12"},
                          {TextShadow, "Shadow"},      {TextBlend, "Blend 50%"},
                          {TextCopyTint, "Copy tint"}, {TextSolid, "Solid"},
                          {TextTint, "Tint"},          {TextCentre | TextShadow, "Centred, shadow"}};
    for (int i = 0; i < 8; ++i) {
        const int x = (lines[i].flags & TextCentre) ? 120 : 6;
        TextDraw(static_cast<uint16_t>(x + (i % 2) * 118 * !(lines[i].flags & TextCentre)),
                 static_cast<uint16_t>(166 + (i / 2) * 16), lines[i].text, lines[i].flags, ColourGreen, -1);
    }
    FillRect(6, 232, 233, 272, ColourBlack, DrawTint, 60);
    const uint16_t wrapped =
        TextDrawWrapped(8, 234, 224, "Full rows and columns clear for points. Bombs blast a five by five area!",
                        TextCentre, ColourWhite, -1);
    EXPECT_EQ(wrapped, 48);  // three lines of 16

    // Buttons: shadows, faces through soft alpha, captions; the middle one pressed.
    MakeTile(TileL, 0);
    MakeTile(TileM, 1);
    MakeTile(TileR, 2);
    Button(44, 284, 6, "Play", false);
    Button(120, 284, 5, "Hot", true);
    Button(196, 284, 6, "Exit", false);

    const char* dir = std::getenv("ZK_PICTURE_DIR");
    const std::string path = std::string(dir && *dir ? dir : ::testing::TempDir().c_str()) + "/picture_sheet.png";
    EXPECT_TRUE(HeadlessWritePng565(path.c_str(), ImagePixels16(0), ImageWidth(0), ImageHeight(0))) << path;
    std::printf("picture sheet: %s\n", path.c_str());

    // Checked pixels. The solid silhouette is pure red at the ball's centre, the keyed copy
    // leaves the background in the ball's corner, the white box tinted half to black is
    // 0x7BEF (the halving shortcut), and the ball clipped at the right edge ends at column 239.
    EXPECT_EQ(PixelOf(0, 124 + 16 + 12, 4 + 12), ColourRed);
    EXPECT_EQ(PixelOf(0, 4 + 16, 4), Background(4 + 16, 4));
    EXPECT_EQ(PixelOf(0, 120, 140), 0x7BEF);
    EXPECT_EQ(PixelOf(0, 95, 127), ColourWhite);
    EXPECT_NE(PixelOf(0, 239, 144), PixelOf(0, 238, 160));
    GraphicsStop();
}

}  // namespace
