// Pixel formats: packing in every layout, blend weights, and the span routines' results.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/pixel_format.h"

namespace {

struct PackCase {
    int code;
    int r, g, b;
    Colour expected;
};

TEST(PixelFormat, PacksInEveryLayout) {
    // Red 128 and blue 168 keep their top five bits, 16 and 21. In 5-6-5 that makes 16 << 11 | 21
    // = 0x8015 and in 5-5-5 16 << 10 | 21 = 0x4015; codes 7 and 3 expect the same two words with
    // their bytes swapped.
    const PackCase cases[] = {
        {5, 255, 255, 255, 0xFFFF}, {5, 128, 0, 168, 0x8015}, {1, 255, 255, 255, 0x7FFF}, {1, 128, 0, 168, 0x4015},
        {7, 128, 0, 168, 0x1580},   {3, 128, 0, 168, 0x1540}, {9, 128, 0, 168, 0x8015},   {0, 255, 0, 0, 0xF800},
    };
    for (const PackCase& c : cases) {
        // Packing follows the format set last, so the code has to be set before the conversion.
        PixelFormatSet(c.code);
        EXPECT_EQ(ColourFromRGB(c.r, c.g, c.b), c.expected) << "code " << c.code;
    }
}

TEST(PixelFormat, UnpackLeavesLowBitsZero) {
    PixelFormatSet(5);
    uint8_t r, g, b;
    // A 5-bit channel comes back as 31 << 3 = 248 and a 6-bit green as 63 << 2 = 252; the top bits
    // are not repeated below to reach 255.
    ColourToRGB(0xFFFF, &r, &g, &b);
    EXPECT_EQ(r, 248);
    EXPECT_EQ(g, 252);
    EXPECT_EQ(b, 248);
    PixelFormatSet(1);
    ColourToRGB(0x7FFF, &r, &g, &b);
    EXPECT_EQ(g, 248);
    PixelFormatSet(7);
    // With its bytes swapped back this is 0x8015, so red is 16 << 3 = 128 and blue 21 << 3 = 168.
    ColourToRGB(0x1580, &r, &g, &b);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(b, 168);
}

TEST(PixelFormat, FormatCodesChooseFamilyAndGreenBits) {
    // The mask goes with a shift right by one and clears the bit each channel drops into its
    // neighbour: bits 15, 10 and 4 for 0x7BEF. It is 0 in the generic family, which never halves.
    // Green bits do not follow from the family: codes 2, 5 and 11 are all 565 with 5, 6 and 8.
    struct Case {
        int code;
        PixelFamily family;
        uint16_t mask;
        uint8_t green;
    };
    const Case cases[] = {{1, PixelFamily555, 0x3DEF, 5}, {2, PixelFamily565, 0x7BEF, 5},
                          {3, PixelFamilyGeneric, 0, 5},  {5, PixelFamily565, 0x7BEF, 6},
                          {7, PixelFamilyGeneric, 0, 6},  {11, PixelFamily565, 0x7BEF, 8}};
    for (const Case& c : cases) {
        PixelFormatSet(c.code);
        EXPECT_EQ(CurrentPixelFormat.family, c.family) << c.code;
        EXPECT_EQ(CurrentPixelFormat.halvingMask, c.mask) << c.code;
        EXPECT_EQ(CurrentPixelFormat.greenBits, c.green) << c.code;
    }
    PixelFormatSet(20);  // unknown codes keep the channel bits
    // The 8 is left over from code 11, so that code has to stay last in the table above.
    EXPECT_EQ(CurrentPixelFormat.greenBits, 8);
    EXPECT_EQ(CurrentPixelFormat.family, PixelFamily565);
}

TEST(PixelFormat, BlendSetupWeights) {
    PixelFormatSet(5);
    const int percents[] = {0, 25, 50, 75, 100};
    // The percent is the share of the destination that is kept, scaled to 255 and rounded down: 25
    // gives 63.75, so 63, and the other 192 goes to what is laid over it.
    const int keeps[] = {0, 63, 127, 191, 255};
    for (int i = 0; i < 5; ++i) {
        BlendSetup(0xFFFF, static_cast<int16_t>(percents[i]));
        EXPECT_EQ(CurrentBlend.keep, keeps[i]);
        EXPECT_EQ(CurrentBlend.give, 255 - keeps[i]);
    }
    BlendSetup(0xFFFF, 50);
    EXPECT_TRUE(CurrentBlend.halvingOn);
    // Setup multiplies the colour by its share in advance: 255 - 127 = 128 times white's unpacked
    // red, 248.
    EXPECT_EQ(CurrentBlend.preRed, 128 * 248);
    BlendSetup(0xFFFF, 53);
    EXPECT_FALSE(CurrentBlend.halvingOn);
    PixelFormatSet(7);
    BlendSetup(0xFFFF, 50);
    EXPECT_FALSE(CurrentBlend.halvingOn);
}

TEST(PixelFormat, BlendSpanHalvesAtFiftyAndMixesExactlyElsewhere) {
    PixelFormatSet(5);
    Colour src = 0xFFFF, dst = 0x0000;
    BlendSetup(0, 50);
    BlendSpan(&dst, &src, 1);
    EXPECT_EQ(dst, 0x7BEF);
    dst = 0;
    // 47 lies outside the halving band: keep is 119 and give 136. Red and blue are 136 * 248 >> 8
    // = 131, which packs to 16, and green is 136 * 252 >> 8 = 133, which packs to 33, together
    // 0x8430.
    BlendSetup(0, 47);
    BlendSpan(&dst, &src, 1);
    EXPECT_EQ(dst, 0x8430);
    // A mix keeping everything still darkens a bright channel by one step (248 -> 247).
    dst = 0xFFFF;
    src = 0x0000;
    // The largest weight is 255 but the sum is divided by 256, hence 255 * 248 >> 8 = 247.
    BlendSetup(0, 100);
    BlendSpan(&dst, &src, 1);
    uint8_t r, g, b;
    ColourToRGB(dst, &r, &g, &b);
    EXPECT_EQ(r, 240);  // 247 packs down to the 5-bit step below
}

TEST(PixelFormat, KeyedSpansSkipKeyAndEqualPixels) {
    PixelFormatSet(5);
    const Colour key = 0x8015;
    // The second pixel equals its destination. Mixing it would round its red of 16 down to 15 and
    // lose a 5-bit step, so the span has to skip it.
    Colour src[3] = {key, 0x1234, 0xFFFF};
    Colour dst[3] = {0x0000, 0x1234, 0x0000};
    BlendSetup(0, 30);
    BlendSpanKeyed(dst, src, 3, key);
    EXPECT_EQ(dst[0], 0x0000);
    EXPECT_EQ(dst[1], 0x1234);
    EXPECT_NE(dst[2], 0x0000);
    Colour tinted[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    BlendSetup(0x0000, 0);  // pure colour
    // The source is only a stencil here: pixels off the key take the setup colour, not their own.
    TintSpanKeyed(tinted, src, 3, key);
    EXPECT_EQ(tinted[0], 0xFFFF);
    EXPECT_EQ(tinted[1], 0x0000);
    EXPECT_EQ(tinted[2], 0x0000);
}

// The specialised families must give exactly the generic results outside the halving band.
TEST(PixelFormat, SpecialisedFamiliesMatchGeneric) {
    // A fixed seed gives the same pixels on every run, so a mismatch can be repeated.
    std::mt19937 rng(7);
    std::vector<Colour> src(257), dst(257), a(257), b(257);
    std::vector<uint8_t> alpha(257);
    for (int code : {5, 1}) {
        PixelFormatSet(code);
        // 50 is left out because the specialised families halve there and the generic one mixes
        // exactly.
        for (int percent : {0, 10, 33, 47, 53, 75, 98}) {
            for (size_t i = 0; i < src.size(); ++i) {
                src[i] = static_cast<Colour>(rng() & (code == 1 ? 0x7FFF : 0xFFFF));
                dst[i] = static_cast<Colour>(rng() & (code == 1 ? 0x7FFF : 0xFFFF));
                alpha[i] = static_cast<uint8_t>(rng());
            }
            const bool is565 = code == 5;
            BlendSetup(0x4321 & (code == 1 ? 0x7FFF : 0xFFFF), static_cast<int16_t>(percent));
            a = dst;
            b = dst;
            (is565 ? BlendSpan565 : BlendSpan555)(a.data(), src.data(), 257);
            BlendSpanGeneric(b.data(), src.data(), 257);
            EXPECT_EQ(a, b) << code << " blend " << percent;
            a = dst;
            b = dst;
            (is565 ? TintSpan565 : TintSpan555)(a.data(), 257);
            TintSpanGeneric(b.data(), 257);
            EXPECT_EQ(a, b) << code << " tint " << percent;
            // The alpha spans at every length their blocks of 16 and 8 and the last few
            // pixels meet, with pixels already of the colour or equal to the source among them.
            for (size_t i = 0; i < src.size(); i += 5) dst[i] = 0x1111;
            // This has to follow the line that plants 0x1111, which would otherwise overwrite some
            // of the equal pairs, such as the one at index 30.
            for (size_t i = 2; i < src.size(); i += 7) src[i] = dst[i];
            // For example, 31 is 16 + 8 + 7, and 257 is sixteen blocks of 16 and one pixel over.
            for (int n : {1, 7, 8, 9, 15, 16, 23, 24, 25, 31, 40, 257}) {
                a = dst;
                b = dst;
                (is565 ? AlphaBlendSpan565 : AlphaBlendSpan555)(a.data(), src.data(), alpha.data(), n, percent);
                AlphaBlendSpanGeneric(b.data(), src.data(), alpha.data(), n, percent);
                // The whole buffers are compared, so the pixels past n count too.
                EXPECT_EQ(a, b) << code << " alpha " << percent << " over " << n;
                a = dst;
                b = dst;
                (is565 ? AlphaColourSpan565 : AlphaColourSpan555)(a.data(), alpha.data(), n, 0x1111, 16, 32, 136,
                                                                  percent);
                // 16, 32 and 136 are 0x1111 unpacked as 5-6-5. Both routines get the same numbers
                // in the 5-5-5 round as well, so the comparison holds there.
                AlphaColourSpanGeneric(b.data(), alpha.data(), n, 0x1111, 16, 32, 136, percent);
                EXPECT_EQ(a, b) << code << " alpha colour " << percent << " over " << n;
            }
        }
    }
}

// A byte-swapped layout gives the swapped results of its plain layout (at every percent, since
// the generic family never halves).
TEST(PixelFormat, SwappedLayoutMatchesPlainLayout) {
    std::mt19937 rng(11);
    auto swap = [](Colour c) { return static_cast<Colour>((c >> 8) | (c << 8)); };
    std::vector<Colour> src(64), dst(64), plain(64), swapped(64), swappedSrc(64);
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = static_cast<Colour>(rng());
        dst[i] = static_cast<Colour>(rng());
        swappedSrc[i] = swap(src[i]);
    }
    for (int percent : {20, 50, 80}) {
        PixelFormatSet(5);
        plain = dst;
        BlendSetup(0, static_cast<int16_t>(percent));
        // BlendSetup decides this flag afresh, so it is cleared after the call; at 50 percent the
        // plain layout would otherwise halve.
        CurrentBlend.halvingOn = false;  // compare the exact mix
        BlendSpan(plain.data(), src.data(), 64);
        PixelFormatSet(7);
        for (size_t i = 0; i < dst.size(); ++i) swapped[i] = swap(dst[i]);
        BlendSetup(0, static_cast<int16_t>(percent));
        BlendSpan(swapped.data(), swappedSrc.data(), 64);
        for (size_t i = 0; i < dst.size(); ++i) ASSERT_EQ(swap(swapped[i]), plain[i]) << percent << " at " << i;
    }
}

TEST(PixelFormat, AlphaSpansThresholdsAndOffset) {
    PixelFormatSet(5);
    // The routine is fetched after the format is set, since the choice depends on it.
    const AlphaBlendSpanFn blend = CurrentAlphaBlendSpan();
    const Colour white = 0xFFFF;
    struct Case {
        uint8_t alpha;
        int offset;
        Colour expected;
    };
    // a = alpha - offset: above 251 copies, 4..251 mixes, 3 or less leaves the destination.
    const Case cases[] = {{255, 0, 0xFFFF}, {252, 0, 0xFFFF}, {3, 0, 0x0000}, {200, 201, 0x0000}, {200, 100, 0x630C}};
    // 200 - 201 is negative and must count as transparent, not wrap round to a high alpha. 200 -
    // 100 leaves 100: 100 * 248 >> 8 = 96 packs to 12 and 100 * 252 >> 8 = 98 to 24, which makes
    // 0x630C.
    for (const Case& c : cases) {
        Colour d = 0;
        blend(&d, &white, &c.alpha, 1, c.offset);
        EXPECT_EQ(d, c.expected) << int(c.alpha) << " - " << c.offset;
    }
    // The colour span leaves a destination already of the colour alone whatever the alpha.
    const AlphaColourSpanFn paint = CurrentAlphaColourSpan();
    Colour d[2] = {0xF800, 0x0000};
    const uint8_t alpha[2] = {128, 255};
    // 248, 0, 0 is 0xF800 unpacked, and the last 0 is the offset. Mixing the first pixel at alpha
    // 128 would darken its red to 247, so only a skip leaves 0xF800.
    paint(d, alpha, 2, 0xF800, 248, 0, 0, 0);
    EXPECT_EQ(d[0], 0xF800);
    EXPECT_EQ(d[1], 0xF800);
}

}  // namespace
