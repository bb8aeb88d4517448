// The five built picture packages: their format, and that every rectangle
// start-up cuts holds the kind of picture its cut needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "assetgen/assetgen.h"
#include "core/files.h"
#include "core/platform_services.h"
#include "graphics/font.h"
#include "graphics/glyph_set.h"
#include "graphics/image_cut.h"
#include "graphics/image_table.h"
#include "graphics/package.h"
#include "graphics/pixel_format.h"
#include "support/graphics_setup.h"
#include "tools/data_reader.h"

using namespace data_reader;

namespace {

struct Rect {
    int x, y, w, h;
};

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
    for (int c = 0; c < 6; ++c) cuts.push_back({"marked box", {24 * c, 184, 24, 24}, Opaque});
    for (int c = 0; c < 6; ++c) cuts.push_back({"marked small box", {144 + 8 * c, 184, 8, 8}, Opaque});
    for (int i = 0; i < 4; ++i) cuts.push_back({"marked instruction picture", {72 * i, 208, 72, 70}, Opaque});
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
    return {{"top bar", {24, 0, 240, 51}, Opaque},       {"left border", {0, 0, 12, 108}, Opaque},
            {"left border", {12, 0, 12, 108}, Opaque},   {"right border", {264, 0, 12, 108}, Opaque},
            {"right border", {276, 0, 12, 108}, Opaque}, {"dispenser strip", {24, 55, 240, 53}, Opaque}};
}

// How far a pixel is from the key, as the sum of channel differences.
int KeyDistance(Colour c) {
    uint8_t r, g, b;
    ColourToRGB(c, &r, &g, &b);
    return std::abs(r - 128) + g + std::abs(b - 168);
}

int MaxAlpha(uint32_t slot) {
    const uint8_t* a = ImageAlpha(slot);
    if (!a) return -1;
    return *std::max_element(a, a + ImageAlphaBytes(slot));
}

// The engine as start-up has it (565, the game's key, 3072 slots, 3 fonts),
// reading shipped data from the build's data/ folder.
class ShippedPackages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GraphicsStart());
        std::string data = DataPath("");
        ModuleDirectorySet(data.substr(0, data.size() - std::string("/data/").size()).c_str());
        FileResetPrefixes();
    }
    void TearDown() override {
        ModuleDirectorySet("");
        ScaleTablesRelease();
        PackageScratchRelease();
        FontTableDestroy();
        ImageTableDestroy();
    }

    // Loads a package into slot 10 as start-up does, and checks the header.
    void Load(const char* file) {
        std::vector<uint8_t> bytes = ReadFile(DataPath(file));
        ASSERT_GE(bytes.size(), 16u) << file;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "KVP1");
        EXPECT_EQ(bytes[10], 24) << "24-bit RGB";
        EXPECT_EQ(bytes[11], 1) << "zlib-compressed";
        EXPECT_EQ(BE32(&bytes[12]) + 16, bytes.size());
        ASSERT_TRUE(PackageLoad(10, (std::string("data/") + file).c_str(), 16)) << file;
    }

    // Cuts one rectangle as start-up does into slot 20 (and 21 for the alpha
    // of a face) and returns an empty string or what is wrong.
    std::string CheckCut(const Cut& cut) {
        const Rect& r = cut.r;
        if (r.x + r.w > ImageWidth(10) || r.y + r.h > ImageHeight(10)) return "outside the sheet";
        const uint32_t d = 20;
        ImageRelease(d);
        if (cut.kind == Mask) {
            if (!ImageCut(d, 10, r.x, r.y, r.w, r.h, CutAlphaFromBrightness, 10, ColourBlack))
                return "alpha cut failed";
            if (ImageSlotAt(d)->alphaBytes != r.w * r.h) return "alpha plane trimmed";
            return MaxAlpha(d) > 0 ? "" : "all black";
        }
        if (!ImageCut(d, 10, r.x, r.y, r.w, r.h, 0, 10, ColourBlack)) return "cut failed";
        const int n = ImageWidth(d) * ImageHeight(d);
        const Colour* px = ImagePixels16(d);
        int keys = 0;
        for (int i = 0; i < n; ++i) {
            if (px[i] == ColourKey) {
                ++keys;
            } else if (cut.kind == Keyed && KeyDistance(px[i]) < 120) {
                return "a pixel blends with the key";
            }
        }
        if (cut.kind == Keyed) return keys == n ? "all key" : "";
        if (keys || ImageWidth(d) != r.w || ImageHeight(d) != r.h) return "key pixels inside";
        if (cut.kind == Light) {
            if (!ImageCut(d, 10, r.x, r.y, r.w, r.h, CutAlphaFromBrightness, 10, ColourBlack))
                return "alpha cut failed";
            if (MaxAlpha(d) <= 0) return "all black";
        }
        return "";
    }
};

struct Package {
    const char* file;
    std::vector<Cut> (*cuts)();
};

const Package PackagesShipped[] = {
    {"zentile-pda.kvp", SpriteCuts},
    {"textures-pda.kvp", TextureCuts},
    {"logo-pda.kvp", LogoCuts},
    {"desktop-pda.kvp", DesktopCuts},
};

}  // namespace

TEST_F(ShippedPackages, EveryCutHoldsThePictureItsCutNeeds) {
    for (const Package& p : PackagesShipped) {
        SCOPED_TRACE(p.file);
        Load(p.file);
        for (const Cut& cut : p.cuts())
            EXPECT_EQ(CheckCut(cut), "") << cut.what << " at (" << cut.r.x << ", " << cut.r.y << ")";
    }
}

// A plain face and the alpha cut from another rectangle only pair up when
// both trim to the same size; the masks of solid shapes reach full alpha.
// Colour-vision simulation (Machado, Oliveira and Fernandes 2009, severity
// 1) applied in linear RGB to a sprite's pixels.
struct Simulated {
    std::vector<std::array<double, 3>> pixels;  // sRGB 0..255
};

Simulated Simulate(uint32_t slot, const double (&m)[3][3]) {
    auto linear = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto srgb = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
    };
    Simulated out;
    const Colour* px = ImagePixels16(slot);
    for (int i = 0; i < ImageWidth(slot) * ImageHeight(slot); ++i) {
        uint8_t r, g, b;
        CurrentPixelFormat.UnpackRGB(px[i], &r, &g, &b);
        const double l[3] = {linear(r), linear(g), linear(b)};
        std::array<double, 3> p;
        for (int k = 0; k < 3; ++k) p[k] = srgb(m[k][0] * l[0] + m[k][1] * l[1] + m[k][2] * l[2]);
        out.pixels.push_back(p);
    }
    return out;
}

// The share of pixels whose simulated colours lie more than 40 apart (of the
// 441 between black and white in RGB): the part of the two sprites a viewer
// with that colour vision still tells apart.
double DistinctShare(const Simulated& a, const Simulated& b) {
    int distinct = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        double d2 = 0;
        for (int k = 0; k < 3; ++k) d2 += (a.pixels[i][k] - b.pixels[i][k]) * (a.pixels[i][k] - b.pixels[i][k]);
        distinct += d2 > 40.0 * 40.0;
    }
    return double(distinct) / double(a.pixels.size());
}

TEST_F(ShippedPackages, MarkedBoxesStayDistinctUnderColourBlindness) {
    struct Vision {
        const char* name;
        double m[3][3];
    };
    const Vision visions[] = {
        {"protanopia",
         {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
        {"deuteranopia",
         {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
        {"tritanopia",
         {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
    };
    // At least a tenth of a sprite's pixels must differ for every pair, in
    // the board's 24-pixel boxes and the dispensers' 8-pixel ones.
    constexpr double DistinctThreshold = 0.10;
    Load("zentile-pda.kvp");
    struct Size {
        int x, size;
    };
    for (const Size& sz : {Size{0, 24}, Size{144, 8}}) {
        for (int c = 0; c < 6; ++c) {
            ImageRelease(20 + c);
            ASSERT_TRUE(ImageCut(20 + c, 10, sz.x + sz.size * c, 184, sz.size, sz.size, 0, 10, ColourBlack));
            ASSERT_EQ(ImageWidth(20 + c), sz.size);
        }
        for (const Vision& v : visions) {
            std::vector<Simulated> sim;
            for (int c = 0; c < 6; ++c) sim.push_back(Simulate(20 + c, v.m));
            for (int a = 0; a < 6; ++a)
                for (int b = a + 1; b < 6; ++b)
                    EXPECT_GE(DistinctShare(sim[a], sim[b]), DistinctThreshold)
                        << v.name << ": marked boxes " << a << " and " << b << " of " << sz.size << " pixels";
        }
    }
    // The measure sees the trouble the marks mend: the plain red and green
    // boxes are one to a deuteranope.
    for (int c : {0, 2}) {
        ImageRelease(40 + c);
        ASSERT_TRUE(ImageCut(40 + c, 10, 24 * c, 0, 24, 24, 0, 10, ColourBlack));
    }
    EXPECT_LT(DistinctShare(Simulate(40, visions[1].m), Simulate(42, visions[1].m)), DistinctThreshold);
}

TEST_F(ShippedPackages, FacesTakeTheAlphaOfTheirMaskRectangles) {
    struct Pair {
        const char* file;
        Rect face, alpha;
        int solidX, solidY;  // a point well inside the shape
    };
    std::vector<Pair> pairs = {{"logo-pda.kvp", {0, 0, 200, 64}, {0, 64, 200, 64}, -1, -1}};
    for (int i = 0; i < 3; ++i) {
        pairs.push_back({"zentile-pda.kvp", {1 + 17 * i, 69, 16, 21}, {179 + 16 * i, 129, 16, 21}, 8, 10});
        pairs.push_back({"zentile-pda.kvp", {1 + 17 * i, 92, 16, 21}, {189 + 16 * i, 70, 16, 21}, 8, 10});
    }
    std::string loaded;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.file) + " face at x " + std::to_string(p.face.x));
        if (loaded != p.file) {
            Load(p.file);
            loaded = p.file;
        }
        ASSERT_TRUE(ImageCut(30, 10, p.face.x, p.face.y, p.face.w, p.face.h, 0, 10, ColourBlack));
        ASSERT_TRUE(
            ImageCut(30, 10, p.alpha.x, p.alpha.y, p.alpha.w, p.alpha.h, CutAlphaFromBrightness, 10, ColourBlack));
        ASSERT_NE(ImageAlpha(30), nullptr);
        EXPECT_EQ(MaxAlpha(30), 255);
        if (p.solidX >= 0) {
            EXPECT_EQ(ImageAlpha(30)[p.solidY * ImageWidth(30) + p.solidX], 255);
        }
    }
}

TEST_F(ShippedPackages, FontGivesNinetyFourGlyphsThatFitTheGamesTexts) {
    Load("font-pda.kvp");
    FontSelect(0);
    FontBuild(10, 0, 0, 14, 16, 18, 33, 126, 0, 10, ColourBlack);
    const Font& f = Fonts.fonts[0];
    ASSERT_TRUE(f.built);
    ASSERT_EQ(f.glyphCount, 94);
    EXPECT_EQ(f.firstSlot, int32_t(Images.capacity) - 256);
    for (int k = 0; k < 94; ++k) {
        const uint32_t slot = uint32_t(f.firstSlot) + k;
        const Colour* px = ImagePixels16(slot);
        int brightest = 0;
        for (int i = 0; i < ImageWidth(slot) * ImageHeight(slot); ++i) {
            if (px[i] == ColourKey) continue;
            uint8_t r, g, b;
            ColourToRGB(px[i], &r, &g, &b);
            brightest = std::max(brightest, (r + g + b) / 3);
            EXPECT_GE(KeyDistance(px[i]), 120) << "character " << static_cast<char>(33 + k) << " has a key fringe";
        }
        EXPECT_GE(brightest, 230) << "character " << static_cast<char>(33 + k) << " is not light";
    }
    const int a = f.advances['A' - 33], e = f.advances['e' - 33];
    EXPECT_EQ(TextWidth("AA", 0), 2 * a);
    EXPECT_EQ(TextWidth(" ", 0), a / 2);
    EXPECT_GE(a / 2, 3) << "a space must read as one";
    EXPECT_EQ(e / 8 + 1, 2) << "two shadow steps; advance of e " << e;
    EXPECT_LT(f.advances['i' - 33], f.advances['m' - 33]);
    EXPECT_EQ(TextLineHeight(), 16);
    // The game's longest fixed texts keep clear of the frame's edge and of
    // their buttons' round ends: a button caption leaves at least 16 pixels
    // on either side, a line across the screen 16 pixels.
    struct Fit {
        const char* text;
        int room;
    };
    const int screen = 240 - 2 * 16, button = 2 * 16;
    const Fit fits[] = {
        {"Well done! A new High Score!", screen}, {"Type in your name...", screen},
        {"Reset All High Scores", screen},        {"Instructions (4/4)", screen},
        {"High Scores", 7 * 16 - button},         {"Instructions", 7 * 16 - button},
        {"New Relaxing Game", 10 * 16 - button},  {"Continue Last Game", 10 * 16 - button},
        {"Watch Example Game", 11 * 16 - button}, {"Bad Shapes Glow: Never", 12 * 16 - button},
        {"Effects: Reduced", 12 * 16 - button},   {"Watch Example", 10 * 16 - button},
    };
    for (const Fit& fit : fits) EXPECT_LE(TextWidth(fit.text, 0), fit.room) << fit.text;
}

// Glyph shapes that make the font read well at its size: straight stems sit
// on whole pixels (white across, no grey half-column beside them), and the
// capital I carries serifs so that it never passes for l, 1 or |.
TEST_F(ShippedPackages, FontHasWholePixelStemsAndASerifCapitalI) {
    Load("font-pda.kvp");
    FontSelect(0);
    FontBuild(10, 0, 0, 14, 16, 18, 33, 126, 0, 10, ColourBlack);
    ASSERT_TRUE(Fonts.fonts[0].built);
    // Brightness of each pixel of a glyph's row, -1 for the key.
    auto row = [](char ch, int y) {
        const uint32_t slot = uint32_t(Fonts.fonts[0].firstSlot) + (ch - 33);
        std::vector<int> out;
        for (int x = 0; x < ImageWidth(slot); ++x) {
            Colour c = ImagePixels16(slot)[y * ImageWidth(slot) + x];
            uint8_t r, g, b;
            ColourToRGB(c, &r, &g, &b);
            out.push_back(c == ColourKey ? -1 : (r + g + b) / 3);
        }
        return out;
    };
    auto inked = [](const std::vector<int>& r) {
        return std::count_if(r.begin(), r.end(), [](int v) { return v >= 0; });
    };
    for (char ch : {'l', 'I', 'H', 'i', 'n', 'u', 'L'}) {
        const uint32_t slot = uint32_t(Fonts.fonts[0].firstSlot) + (ch - 33);
        std::vector<int> mid = row(ch, ImageHeight(slot) - 3);
        for (int v : mid) EXPECT_TRUE(v < 0 || v >= 200) << ch << " has a grey stem edge: " << v;
    }
    const uint32_t capitalI = uint32_t(Fonts.fonts[0].firstSlot) + ('I' - 33);
    const int h = ImageHeight(capitalI);
    EXPECT_GT(inked(row('I', 0)), inked(row('I', h / 2))) << "no serif on top";
    EXPECT_GT(inked(row('I', h - 1)), inked(row('I', h / 2))) << "no serif at the foot";
    EXPECT_NE(ImageWidth(capitalI), ImageWidth(uint32_t(Fonts.fonts[0].firstSlot) + ('l' - 33)));
}

// The letters beyond ASCII: every one of the glyph set has ink (but the two blanks), an
// accented capital keeps its accent above the capital (taller than the plain one, on the same
// baseline) and takes about the plain letter's width, and the replacement glyph is there.
TEST_F(ShippedPackages, GlyphsCarryEveryLetterWithItsAccentAndWidth) {
    Load("font-pda.kvp");
    FontSelect(0);
    FontBuild(10, 0, 0, 14, 16, 18, 33, 126, 0, 10, ColourBlack);
    ImageRelease(10);
    Load("glyphs-pda.kvp");
    ASSERT_TRUE(FontBuildExtra(10, 0, 0, 14, 16, GlyphSheetColumns, GlyphSet.codes, GlyphSetCount, GlyphReplacement,
                               1200, 0, 10, ColourBlack));
    const Font& f = Fonts.fonts[0];
    ASSERT_GE(f.extraReplacement, 0);
    auto slotOf = [&](uint32_t c) {
        if (c < 0x80) return uint32_t(f.firstSlot) + (c - 33);
        const uint32_t* at = std::lower_bound(f.extraCodes, f.extraCodes + f.extraCount, c);
        return uint32_t(f.extraFirstSlot) + uint32_t(at - f.extraCodes);
    };
    for (int i = 0; i < GlyphSetCount; ++i) {
        const uint32_t c = GlyphSet.codes[i];
        if (c == 0xA0 || c == 0xAD) continue;
        EXPECT_GT(ImageWidth(slotOf(c)), 1) << std::hex << c << " has no ink";
    }
    const struct {
        uint32_t accented, plain;
    } pairs[] = {{0xC4, 'A'}, {0xC9, 'E'}, {0xD6, 'O'}, {0xDC, 'U'}, {0x15A, 'S'}, {0x17B, 'Z'},
                 {0x10C, 'C'}, {0x158, 'R'}, {0xC5, 'A'}, {0xD1, 'N'}, {0x419, 0x418}, {0x401, 0x415}};
    for (const auto& p : pairs) {
        const uint32_t a = slotOf(p.accented), b = slotOf(p.plain);
        SCOPED_TRACE(testing::Message() << std::hex << p.accented);
        EXPECT_GT(ImageHeight(a), ImageHeight(b)) << "no accent above the capital";
        EXPECT_EQ(ImageHeight(a) - ImageOriginY(a), ImageHeight(b) - ImageOriginY(b)) << "another baseline";
        EXPECT_LE(std::abs(ImageWidth(a) - ImageWidth(b)), 1) << "another width";
    }
    for (uint32_t c : {0xE9u, 0xF6u, 0x105u, 0x142u, 0x430u, 0x436u, 0x44Bu}) {
        EXPECT_GE(ImageWidth(slotOf(c)), 3) << std::hex << c;
        EXPECT_LE(ImageWidth(slotOf(c)), 12) << std::hex << c;
    }
}

// The package writer through the game's loader: exact colours, the key kept
// exact, a near-key colour kept opaque, and noise that zlib cannot shrink
// stored plainly.
TEST_F(ShippedPackages, WrittenPackagesLoadBackExactly) {
    AssetSheet sheet = SheetNew("tiny.kvp", 3, 2);
    SheetSet(sheet, 0, 0, {255, 255, 255});
    SheetSet(sheet, 1, 0, {0, 0, 0});
    SheetSet(sheet, 2, 0, {130, 2, 170});  // would pack onto the key
    SheetSet(sheet, 0, 1, {248, 0, 0});
    std::vector<uint8_t> bytes = PackageBytes(sheet);
    EXPECT_EQ(BE16(&bytes[6]), 3u);
    EXPECT_EQ(BE16(&bytes[8]), 2u);
    ASSERT_TRUE(PackageLoadFromMemory(10, bytes.data(), bytes.size(), 16));
    const Colour* px = ImagePixels16(10);
    EXPECT_EQ(px[0], ColourFromRGB(255, 255, 255));
    EXPECT_EQ(px[1], ColourFromRGB(0, 0, 0));
    EXPECT_NE(px[2], ColourKey);
    EXPECT_EQ(px[3], ColourFromRGB(248, 0, 0));
    EXPECT_EQ(px[4], ColourKey);
    EXPECT_EQ(px[5], ColourKey);

    AssetSheet noise = SheetNew("noise.kvp", 16, 16);
    AssetRandom rng{7};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t v = RandomNext(rng);
            SheetSet(noise, x, y,
                     {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16)});
        }
    bytes = PackageBytes(noise);
    EXPECT_EQ(bytes[11], 0) << "stored when zlib does not help";
    EXPECT_EQ(bytes.size(), 16u + 16 * 16 * 3);
    ASSERT_TRUE(PackageLoadFromMemory(10, bytes.data(), bytes.size(), 16));
    AssetColour c = SheetGet(noise, 0, 0);
    EXPECT_EQ(ImagePixels16(10)[0], ColourFromRGB(c.r, c.g, c.b));
}

// The build's data/ is what the generator paints now, byte for byte, and
// painting twice gives the same bytes.
TEST(Packages, BuiltPackagesMatchAFreshDeterministicPainting) {
    // The labels are painted from the catalogues the build compiled beside the packages.
    AssetgenSetCatalogueFolder(DataPath(""));
    std::vector<AssetSheet> first = PaintAllSheets();
    std::vector<AssetSheet> second = PaintAllSheets();
    ASSERT_EQ(first.size(), 8u);
    ASSERT_EQ(second.size(), 8u);
    for (size_t i = 0; i < first.size(); ++i) {
        std::vector<uint8_t> bytes = PackageBytes(first[i]);
        EXPECT_EQ(bytes, PackageBytes(second[i])) << first[i].fileName;
        EXPECT_EQ(bytes, ReadFile(DataPath(first[i].fileName))) << first[i].fileName;
    }
}
