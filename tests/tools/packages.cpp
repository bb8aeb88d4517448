// The five built picture packages: their format, and that every rectangle
// start-up cuts holds the kind of picture its cut needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "assetgen/assetgen.h"
#include "tools/data_reader.h"

using namespace data_reader;

namespace {

enum Kind {
    Keyed,   // trimmed keyed sprite: has content, no key-coloured blend at its rim
    Opaque,  // copied opaque: no key pixel inside
    Mask,    // alpha from brightness: grey with something above black, no key
    Light,   // plain and alpha from the same rectangle: no key, some light
};

struct Cut {
    const char* what;
    Rect r;
    Kind kind;
};

// The rectangles of the start-up loading, sheet by sheet.
std::vector<Cut> SpriteCuts() {
    std::vector<Cut> cuts;
    cuts.push_back({"shadow 50", {179, 92, 35, 36}, Mask});
    cuts.push_back({"footer 1", {0, 50, 224, 14}, Mask});
    for (int i = 0; i < 12; ++i) cuts.push_back({"version glyph", {240 + 8 * i, 140, 7, 11}, Keyed});
    for (int i = 0; i < 9; ++i) cuts.push_back({"panel piece", {384, 16 * i, 16, 16}, Mask});
    for (int i = 0; i < 3; ++i) cuts.push_back({"key cap", {14 * i, 133, 13, 18}, Keyed});
    for (int i = 0; i < 9; ++i) cuts.push_back({"small box", {42 + 8 * i, 133, 8, 8}, Keyed});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) cuts.push_back({"frame piece", {52 + 26 * c, 69 + 22 * r, 24, 20}, Mask});
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 7; ++c) {
            bool seam = r == 1 && c < 4;
            cuts.push_back({seam ? "seam" : "box, blocker or bomb", {24 * c, 24 * r, 24, 24}, seam ? Light : Opaque});
        }
    for (int i = 0; i < 9; ++i) cuts.push_back({"sparkle", {192 + 16 * (i % 3), 15 * (i / 3), 16, 15}, Light});
    for (int i = 0; i < 12; ++i) cuts.push_back({"removal frame", {32 * i, 151, 32, 32}, Light});
    cuts.push_back({"pointer 5", {384, 144, 41, 39}, Keyed});
    for (int i = 0; i < 3; ++i) {
        cuts.push_back({"menu button face", {1 + 17 * i, 69, 16, 21}, Opaque});
        cuts.push_back({"menu button alpha", {179 + 16 * i, 129, 16, 21}, Mask});
        cuts.push_back({"key button face", {1 + 17 * i, 92, 16, 21}, Opaque});
        cuts.push_back({"key button alpha", {189 + 16 * i, 70, 16, 21}, Mask});
    }
    for (int i = 0; i < 2; ++i) {
        cuts.push_back({"instruction picture", {240 + 72 * i, 0, 72, 70}, Opaque});
        cuts.push_back({"instruction picture", {240 + 72 * i, 70, 72, 70}, Opaque});
    }
    return cuts;
}

std::vector<Cut> TextureCuts() {
    std::vector<Cut> cuts;
    for (int i = 0; i < 16; ++i) {
        cuts.push_back({"level tile", {24 * i, 0, 24, 24}, Opaque});
        cuts.push_back({"level tile", {24 * i, 24, 24, 24}, Opaque});
    }
    return cuts;
}

std::vector<Cut> LogoCuts() { return {{"logo", {0, 0, 200, 64}, Opaque}, {"logo alpha", {0, 64, 200, 64}, Mask}}; }

std::vector<Cut> DesktopCuts() {
    return {{"top bar", {24, 0, 240, 51}, Opaque},         {"left border", {0, 0, 12, 108}, Opaque},
            {"left border", {12, 0, 12, 108}, Opaque},     {"right border", {264, 0, 12, 108}, Opaque},
            {"right border", {276, 0, 12, 108}, Opaque},   {"dispenser strip", {24, 55, 240, 53}, Opaque}};
}

// How far a 565 pixel is from the key, as the sum of channel differences.
int KeyDistance(uint16_t c) {
    int r, g, b;
    Unpack565(c, r, g, b);
    return std::abs(r - 128) + g + std::abs(b - 168);
}

// Checks one rectangle; returns an empty string or what is wrong.
std::string CheckCut(const Picture& pic, const Cut& cut) {
    const Rect& r = cut.r;
    if (r.x + r.w > pic.width || r.y + r.h > pic.height) return "outside the sheet";
    int keys = 0, maxAlpha = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint16_t c = pic.At(x, y);
            if (c == kKey565) {
                ++keys;
                continue;
            }
            maxAlpha = std::max(maxAlpha, BrightnessAlpha(c));
            if (cut.kind == Keyed && KeyDistance(c) < 120) return "a pixel blends with the key";
        }
    switch (cut.kind) {
        case Keyed:
            if (keys == r.w * r.h) return "all key";
            break;
        case Opaque:
        case Light:
        case Mask:
            if (keys) return "key pixels inside";
            if (cut.kind != Opaque && maxAlpha == 0) return "all black";
            break;
    }
    return "";
}

struct Package {
    const char* file;
    std::vector<Cut> (*cuts)();
};

const Package kPackages[] = {
    {"zentile-pda.kvp", SpriteCuts},
    {"textures-pda.kvp", TextureCuts},
    {"logo-pda.kvp", LogoCuts},
    {"desktop-pda.kvp", DesktopCuts},
};

}  // namespace

TEST(Packages, EveryCutHoldsThePictureItsCutNeeds) {
    for (const Package& p : kPackages) {
        SCOPED_TRACE(p.file);
        Picture pic = ParsePackage(ReadFile(DataPath(p.file)));
        ASSERT_TRUE(pic.ok) << pic.error;
        EXPECT_EQ(pic.compression, 1) << "zlib-compressed";
        for (const Cut& cut : p.cuts()) {
            std::string problem = CheckCut(pic, cut);
            EXPECT_EQ(problem, "") << cut.what << " at (" << cut.r.x << ", " << cut.r.y << ")";
        }
    }
}

// A plain face and the alpha cut from another rectangle only pair up when
// both trim to the same size.
TEST(Packages, FacesAndTheirAlphaRectanglesTrimToTheSameSize) {
    struct Pair {
        const char* file;
        Rect face, alpha;
    };
    std::vector<Pair> pairs = {{"logo-pda.kvp", {0, 0, 200, 64}, {0, 64, 200, 64}}};
    for (int i = 0; i < 3; ++i) {
        pairs.push_back({"zentile-pda.kvp", {1 + 17 * i, 69, 16, 21}, {179 + 16 * i, 129, 16, 21}});
        pairs.push_back({"zentile-pda.kvp", {1 + 17 * i, 92, 16, 21}, {189 + 16 * i, 70, 16, 21}});
    }
    std::map<std::string, Picture> pics;
    for (const Pair& p : pairs) {
        if (!pics.count(p.file)) pics[p.file] = ParsePackage(ReadFile(DataPath(p.file)));
        const Picture& pic = pics[p.file];
        ASSERT_TRUE(pic.ok) << p.file;
        Rect f = Trim(pic, p.face), a = Trim(pic, p.alpha);
        EXPECT_EQ(f.w, a.w) << p.file << " face at x " << p.face.x;
        EXPECT_EQ(f.h, a.h) << p.file << " face at x " << p.face.x;
    }
}

// Solid masks reach full alpha, so panels, frames and buttons are not washed out.
TEST(Packages, SolidMasksReachFullAlpha) {
    Picture pic = ParsePackage(ReadFile(DataPath("zentile-pda.kvp")));
    ASSERT_TRUE(pic.ok);
    // The panel's rim, the frame's outer bar, the two button masks and the logo's letters.
    const Rect solid[] = {{384 + 8, 16 * 1 + 1, 1, 1}, {52 + 26 + 12, 69 + 1, 1, 1}, {179 + 8, 129 + 10, 1, 1}, {189 + 24, 70 + 10, 1, 1}};
    for (const Rect& r : solid) EXPECT_EQ(BrightnessAlpha(pic.At(r.x, r.y)), 255) << r.x << ", " << r.y;
}

TEST(Packages, FontSheetGivesNinetyFourLightGlyphsAndUsableSpacing) {
    Picture pic = ParsePackage(ReadFile(DataPath("font-pda.kvp")));
    ASSERT_TRUE(pic.ok) << pic.error;
    ASSERT_GE(pic.width, 14 * 18);
    ASSERT_GE(pic.height, 16 * 6);
    std::map<char, int> advance;
    for (int ch = 33; ch <= 126; ++ch) {
        int k = ch - 33;
        Rect cell{14 * (k % 18), 16 * (k / 18), 14, 16};
        Cut cut{"glyph", cell, Keyed};
        EXPECT_EQ(CheckCut(pic, cut), "") << "character " << static_cast<char>(ch);
        int brightest = 0;
        for (int y = cell.y; y < cell.y + cell.h; ++y)
            for (int x = cell.x; x < cell.x + cell.w; ++x)
                if (pic.At(x, y) != kKey565) brightest = std::max(brightest, BrightnessAlpha(pic.At(x, y)));
        EXPECT_GE(brightest, 230) << "character " << static_cast<char>(ch) << " is not light";
        advance[ch] = Trim(pic, cell).w + 1;
    }
    // A space is half the advance of "A"; the shadow steps come from "e".
    EXPECT_GE(advance['A'] / 2, 3);
    EXPECT_LE(advance['A'] / 2, 7);
    EXPECT_EQ(advance['e'] / 8 + 1, 2) << "advance of e: " << advance['e'];
    // Narrow and wide glyphs stay apart: proportional spacing.
    EXPECT_LT(advance['i'], advance['m']);
}

// The build's data/ is what the generator paints now, byte for byte, and
// painting twice gives the same bytes.
TEST(Packages, BuiltPackagesMatchAFreshDeterministicPainting) {
    std::vector<AssetSheet> first = PaintAllSheets();
    std::vector<AssetSheet> second = PaintAllSheets();
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), 5u);
    for (size_t i = 0; i < first.size(); ++i) {
        std::vector<uint8_t> bytes = PackageBytes(first[i]);
        EXPECT_EQ(bytes, PackageBytes(second[i])) << first[i].fileName;
        EXPECT_EQ(bytes, ReadFile(DataPath(first[i].fileName))) << first[i].fileName;
    }
}
