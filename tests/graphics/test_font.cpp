// Fonts: building from a sheet, widths, fixed pitch, centring, shadows, wrapping and the font table.
#include "glyph_sheet.h"

#include <algorithm>
#include <vector>

namespace {

class FontTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsStop();
        GraphicsStart({.width = 240, .height = 64});
        BuildTestFont(ColourWhite);
    }
    uint16_t Advance(char c) { return Fonts.fonts[0].advances[static_cast<unsigned char>(c) - 33]; }
    // Leftmost column of the back buffer holding the colour, or -1.
    int FirstColumn(Colour c) {
        for (int x = 0; x < ImageWidth(0); ++x)
            for (int y = 0; y < ImageHeight(0); ++y)
                if (PixelOf(0, x, y) == c) return x;
        return -1;
    }
};

TEST_F(FontTest, BuildsTheGameLayout) {
    const Font& f = Fonts.fonts[0];
    EXPECT_TRUE(f.built);
    EXPECT_EQ(f.glyphCount, 94);
    EXPECT_EQ(f.firstSlot, int32_t(Images.capacity) - 256);
    EXPECT_EQ(f.fixedAdvance, 12);
    EXPECT_EQ(f.lineHeight, 16);
    EXPECT_EQ(TextLineHeight(), 16);
    EXPECT_EQ(Advance('A'), 7);                   // 6 pixels wide + 1
    EXPECT_EQ(ImageOriginX(uint32_t(f.firstSlot) + 'A' - 33), -2);  // the glyph's offset in its cell
    EXPECT_EQ(ImageOriginY(uint32_t(f.firstSlot) + 'A' - 33), -3);
    EXPECT_EQ(GetRenderTarget(), 0u);
}

TEST_F(FontTest, WidthsOfTextInAndOutsideTheFont) {
    EXPECT_EQ(TextWidth("AA", 0), 2 * Advance('A'));
    EXPECT_EQ(TextWidth(" ", 0), Advance('A') / 2);
    EXPECT_EQ(TextWidth("abc", TextFixedPitch), 36);
    EXPECT_EQ(TextWidth("\xC8", TextFixedPitch), 12);
    EXPECT_EQ(TextWidth("\xC8", 0), Advance('A') / 2);
    EXPECT_EQ(TextWidth("", 0), 0);
    FontSelect(1);  // not built
    EXPECT_EQ(TextWidth("AA", 0), 0);
    EXPECT_EQ(TextLineHeight(), 0);
    FontSelect(3);  // beyond the count: unchanged
    EXPECT_EQ(FontCurrent(), 1u);
}

// UTF-8 through extra glyphs: here é is drawn with the cell of '.', Ж with '/''s and the
// replacement with '0''s, so that widths tell which glyph each character got.
TEST_F(FontTest, ExtraGlyphsDrawUtf8AndTheReplacementForTheRest) {
    static const uint32_t codes[] = {0xE9, 0x416, 0xFFFD};
    MakeGlyphSheet(10, ColourWhite);
    ASSERT_TRUE(FontBuildExtra(10, 13 * 14, 0, 14, 16, 3, codes, 3, 0xFFFD, 100, 0, 10, ColourBlack));
    ImageRelease(10);
    const int a = Advance('.'), b = Advance('/'), c = Advance('0'), A = Advance('A');
    ASSERT_NE(a, c);
    const struct {
        const char* text;
        int width;
    } cases[] = {
        {"\xC3\xA9", a},                      // é
        {"\xD0\x96", b},                      // Ж
        {"A\xC3\xA9" "A", 2 * A + a},           // between ASCII
        {"\xE2\x82\xAC", c},                  // €, which this font lacks
        {"A\xC2\xA0" "A", 2 * A + A / 2},      // a no-break space is a space
        {"\xF0\x9F\x98\x80", c},              // one character of four bytes
        {"\xC3", c},                           // cut short
        {"\xC0\xAF", 2 * c},                   // overlong: two bad bytes
        {"\xED\xA0\x80", 3 * c},               // a surrogate
        {"\x80\xBF", 2 * c},                   // stray continuations
        {"\xF4\x90\x80\x80", 4 * c},           // past U+10FFFF
        {"\xFF", c},
    };
    for (const auto& t : cases) EXPECT_EQ(TextWidth(t.text, 0), t.width) << t.width;
    EXPECT_EQ(TextWidth("\xC3\xA9\xFF", TextFixedPitch), 24) << "fixed pitch counts characters";
    // Drawing takes the same glyphs: é draws as A does.
    ImageFill(0, ColourBlack, 0);
    TextDraw(10, 10, "\xC3\xA9", 0, ColourWhite, -1);
    std::vector<Colour> accented(ImagePixels16(0), ImagePixels16(0) + 240 * 64);
    ImageFill(0, ColourBlack, 0);
    TextDraw(10, 10, ".", 0, ColourWhite, -1);
    EXPECT_TRUE(std::equal(accented.begin(), accented.end(), ImagePixels16(0)));
    // Wrong orders and no room are refused, leaving the font without extras.
    static const uint32_t unordered[] = {0x416, 0xE9};
    EXPECT_FALSE(FontBuildExtra(10, 0, 0, 14, 16, 3, unordered, 2, 0xFFFD, 100, 0, 10, ColourBlack));
    EXPECT_EQ(TextWidth("\xC3\xA9", 0), A / 2) << "without extras a character only moves the pen";
}

// Glyphs built when first needed: a font's loader runs once, on a character beyond ASCII or
// on selecting the font while it is not built, with the current font and target kept.
namespace lazy {
int runs = 0;
bool BuildExtras() {
    ++runs;
    static const uint32_t codes[] = {0xE9, 0xFFFD};
    MakeGlyphSheet(10, ColourWhite);
    const bool built = FontBuildExtra(10, 13 * 14, 0, 14, 16, 3, codes, 2, 0xFFFD, 100, 0, 10, ColourBlack);
    ImageRelease(10);
    return built;
}
bool BuildNothing() {
    ++runs;
    return false;
}
}  // namespace lazy

TEST_F(FontTest, ALoaderBuildsGlyphsTheFirstTimeTheyAreNeeded) {
    lazy::runs = 0;
    FontSetLoader(0, lazy::BuildExtras);
    EXPECT_EQ(TextWidth("ASCII only", 0), TextWidth("ASCII only", 0));
    EXPECT_EQ(lazy::runs, 0) << "ASCII needs no loading";
    EXPECT_EQ(TextWidth("\xC3\xA9", 0), Advance('.'));  // é, drawn with the cell of '.'
    EXPECT_EQ(lazy::runs, 1);
    TextDraw(0, 0, "\xC3\xA9\xC3\xA9", 0, ColourWhite, -1);
    EXPECT_EQ(lazy::runs, 1) << "once";
    EXPECT_EQ(GetRenderTarget(), 0u);

    // A font not built is built when selected; one whose loader fails stays unbuilt, and
    // its loader is not tried again on every text.
    FontSetLoader(1, lazy::BuildNothing);
    FontSelect(1);
    EXPECT_EQ(lazy::runs, 2);
    EXPECT_EQ(FontCurrent(), 1u);
    EXPECT_EQ(TextWidth("\xC3\xA9" "A", 0), 0);
    FontSelect(0);
    FontSelect(1);
    EXPECT_EQ(lazy::runs, 2);
    FontSelect(0);
    // As the fallback of a text too long for its room.
    FontSetLoader(1, lazy::BuildNothing);
    FontSetFallback(1);
    TextOverflowsClear();
    TextDrawFitted(120, 0, 4, "AAAA", 0, ColourWhite, -1);
    EXPECT_EQ(lazy::runs, 3);
    EXPECT_EQ(FontCurrent(), 0u);
    EXPECT_EQ(TextOverflowCount(), 1);
    FontSetFallback(-1);
}

TEST_F(FontTest, CentringMovesThePen) {
    // Ten "A"s and "1"s centred on 120: the pen starts at 120 - width / 2.
    const char* text = "AAAAAAAAA1";
    const uint16_t width = TextWidth(text, 0);
    TextDraw(120, 10, text, TextCentre, ColourWhite, -1);
    EXPECT_EQ(FirstColumn(ColourWhite), 120 - width / 2 + 2);  // ink starts 2 into the cell
    // A centred text wider than twice x starts at a wrapped pen and its first glyphs vanish.
    ImageFill(0, 0, 0);
    TextDraw(5, 10, "AAAA", TextCentre, ColourWhite, -1);
    EXPECT_GT(FirstColumn(ColourWhite), 0);
    EXPECT_EQ(PixelOf(0, 0, 13), 0);
}

TEST_F(FontTest, ShadowStepsTowardTheGlyph) {
    // "I" at (20, 10): its top bar covers (22..27, 13..14), its stem (24..25, 15..22). The
    // glyph is copied with its own white ink; the shadow halves the blue background.
    // "e" has advance 7, so s / 8 = 0: one shadow copy at offset 1.
    ImageFill(0, ColourBlue, 0);
    TextDraw(20, 10, "I", TextShadow, ColourRed, -1);
    EXPECT_EQ(PixelOf(0, 22, 13), ColourWhite);
    EXPECT_EQ(PixelOf(0, 28, 14), 0x000F);
    EXPECT_EQ(PixelOf(0, 29, 15), ColourBlue);
    // An "e" advance of 9 draws two copies, at offsets 2 and 1: where both fall it is darker.
    Fonts.fonts[0].advances['e' - 33] = 9;
    ImageFill(0, ColourBlue, 0);
    TextDraw(20, 10, "I", TextShadow, ColourRed, -1);
    EXPECT_EQ(PixelOf(0, 28, 15), 0x0007);
    EXPECT_EQ(PixelOf(0, 29, 16), 0x000F);
    EXPECT_EQ(PixelOf(0, 22, 13), ColourWhite);
}

TEST_F(FontTest, GlyphModesFollowTheTextFlags) {
    struct Case {
        uint8_t flags;
        Colour expected;
        const char* what;
    };
    const Case cases[] = {
        {0, ColourWhite, "plain copy"},
        {TextSolid, ColourGreen, "solid"},
        {TextTint, static_cast<Colour>((ColourGreen >> 1) & 0x7BEF), "tint toward green at half"},
        {TextBlend, 0x7BEF, "blend over black"},
        {TextCopyTint, static_cast<Colour>(0x7BEF + ((ColourGreen >> 1) & 0x7BEF)), "copy then tint"},
    };
    for (const Case& c : cases) {
        ImageFill(0, 0, 0);
        TextDraw(0, 0, "I", c.flags, ColourGreen, -1);
        // The "I"'s top bar: cell row 3, columns 2..7.
        EXPECT_EQ(PixelOf(0, 3, 3), c.expected) << c.what;
    }
}

TEST_F(FontTest, WrapsWordsIntoLines) {
    // Three short words in a box just wide enough for the first two.
    const char* text = "AB CD EF";
    const uint16_t two = TextWidth("AB CD", 0);
    EXPECT_EQ(TextDrawWrapped(0, 0, two, text, TextMeasureOnly, ColourWhite, -1), 32);
    EXPECT_EQ(FirstColumn(ColourWhite), -1);  // measuring draws nothing
    EXPECT_EQ(TextDrawWrapped(0, 0, two, text, 0, ColourWhite, -1), 32);
    auto inkInRow = [](int y0) {
        int n = 0;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = 0; x < 240; ++x) n += PixelOf(0, x, y) == ColourWhite;
        return n;
    };
    EXPECT_GT(inkInRow(0), inkInRow(16));  // four letters, then two
    EXPECT_GT(inkInRow(16), 0);
    // A word wider than the box stands alone and overflows.
    EXPECT_EQ(TextDrawWrapped(0, 0, 10, "AAAAAA B", TextMeasureOnly, 0, -1), 32);
    EXPECT_EQ(TextDrawWrapped(0, 0, 10, "AAAAAA", TextMeasureOnly, 0, -1), 16);
    EXPECT_EQ(TextDrawWrapped(0, 0, 10, "", 0, 0, -1), 0);
    // Runs of spaces stay in the line; a very long word is split into lines of 1023 bytes.
    EXPECT_EQ(TextDrawWrapped(0, 0, 200, "A   B", TextMeasureOnly, 0, -1), 16);
    std::string huge(2100, 'A');
    EXPECT_EQ(TextDrawWrapped(0, 0, 65535, huge.c_str(), TextMeasureOnly, 0, -1), 48);
}

TEST(FontTable, CountIsCutToTheImageCapacity) {
    ImageTableSetCapacity(500);
    ASSERT_TRUE(ImageTableCreate());
    FontTableSetCount(3);
    ASSERT_TRUE(FontTableCreate());
    EXPECT_EQ(Fonts.count, 1u);
    FontSelect(1);
    EXPECT_EQ(FontCurrent(), 0u);
    TextDraw(0, 0, "A", 0, 0, -1);  // unbuilt font: only moves the pen
    EXPECT_EQ(TextWidth("A", 0), 0);
    FontTableDestroy();
    ImageTableDestroy();
    TextDraw(0, 0, "A", 0, 0, -1);  // no table: nothing
    EXPECT_EQ(TextLineHeight(), 0);
}

}  // namespace
