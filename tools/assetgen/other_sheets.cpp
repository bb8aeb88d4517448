// The texture, logo, font and desktop sheets.
#include "assetgen/assetgen.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/glyph_set.h"

namespace {

const AssetColour AssetWhite{255, 255, 255};

}  // namespace

AssetSheet PaintTextureSheet() {
    AssetSheet sheet = SheetNew("textures-pda.kvp", 384, 48);
    for (int i = 0; i < 16; ++i) {
        for (int which = 0; which < 2; ++which) {
            AssetCanvas cv = CanvasNew(24, 24);
            PaintLevelTile(cv.cr, 0, 0, 24, i + 1, which);
            char name[32];
            std::snprintf(name, sizeof name, "level %d tile %c", i + 1, which ? 'b' : 'a');
            SheetPlace(sheet, name, 24 * i, 24 * which, cv, AssetCutOpaque);
            CanvasFree(cv);
        }
    }
    return sheet;
}

// ---------------------------------------------------------------------------
// Logo: "ZeNtIlE" in the six box colours, extruded, with a soft drop shadow.
// The upper half holds the colours (no key anywhere, so the cut is not
// trimmed), the lower half the alpha as grey on black.

namespace {

const char* const LogoText = "ZeNtIlE";
const double LogoFontSize = 44;

// Lays out the logo's letters: x of each letter's pen, the baseline, and the scale.
struct LogoLayout {
    double x[8];
    double baseline;
};

// The capital I takes the serif face so that "Il" does not read as two bars.
void LogoUseFace(cairo_t* cr, char ch) {
    TextUse(cr, ch == 'I' ? "DejaVuSerif-Bold.ttf" : "DejaVuSans-Bold.ttf", LogoFontSize);
}

LogoLayout LogoPlace(cairo_t* cr) {
    LogoLayout layout{};
    double total = 0, adv[8];
    for (int i = 0; LogoText[i]; ++i) {
        char ch[2] = {LogoText[i], 0};
        LogoUseFace(cr, LogoText[i]);
        adv[i] = TextAdvance(cr, ch) - 1.5;  // letters sit a little tighter than text
        total += adv[i];
    }
    double x = (200 - 6 - total) / 2;  // 6 pixels of depth to the right
    for (int i = 0; LogoText[i]; ++i) {
        layout.x[i] = x;
        x += adv[i];
    }
    layout.baseline = 47;
    return layout;
}

void LogoLetterPath(cairo_t* cr, const LogoLayout& l, int i, double dx, double dy) {
    char ch[2] = {LogoText[i], 0};
    LogoUseFace(cr, LogoText[i]);
    TextPath(cr, l.x[i] + dx, l.baseline + dy, ch);
}

const int LogoColours[7] = {0, 1, 2, 3, 4, 1, 0};

void PaintLogoColour(cairo_t* cr) {
    const AssetColour outline{14, 16, 34};
    PaintColour(cr, outline);
    cairo_paint(cr);
    LogoLayout l = LogoPlace(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; LogoText[i]; ++i) {
        AssetColour base = BoxColour(LogoColours[i]);
        // Extrusion: darker copies stepping down and right.
        for (int d = 6; d >= 1; --d) {
            LogoLetterPath(cr, l, i, d * 0.8, d);
            PaintColour(cr, ColourScale(base, 0.30 + 0.03 * (6 - d)));
            cairo_fill(cr);
        }
        // Face with an outline.
        LogoLetterPath(cr, l, i, 0, 0);
        cairo_set_line_width(cr, 2.4);
        PaintColour(cr, outline);
        cairo_stroke_preserve(cr);
        PaintLinear(cr, 0, l.baseline - 34, 0, l.baseline,
                    {{0.0, ColourMix(base, AssetWhite, 0.65)},
                     {0.45, ColourMix(base, AssetWhite, 0.15)},
                     {0.55, base},
                     {1.0, ColourScale(base, 0.72)}});
        // Gloss over the upper part of the letter.
        cairo_save(cr);
        LogoLetterPath(cr, l, i, 0, 0);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, 200, l.baseline - 16);
        PaintLinear(cr, 0, l.baseline - 34, 0, l.baseline - 16, {{0.0, AssetWhite, 0.55}, {1.0, AssetWhite, 0.0}});
        cairo_restore(cr);
    }
}

void PaintLogoAlpha(cairo_t* cr) {
    LogoLayout l = LogoPlace(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Soft shadow: widening strokes of falling strength under the letters.
    for (int pass = 0; pass < 5; ++pass) {
        for (int i = 0; LogoText[i]; ++i) LogoLetterPath(cr, l, i, 9, 10);
        cairo_set_line_width(cr, 2.0 + pass * 2.0);
        PaintColour(cr, AssetWhite, 0.10);
        cairo_stroke(cr);
    }
    for (int i = 0; LogoText[i]; ++i) LogoLetterPath(cr, l, i, 9, 10);
    PaintColour(cr, AssetWhite, 0.3);
    cairo_fill(cr);
    // Solid where the colour half paints: the extrusion copies and the outlined face.
    PaintColour(cr, AssetWhite);
    for (int i = 0; LogoText[i]; ++i) {
        for (int d = 6; d >= 1; --d) {
            LogoLetterPath(cr, l, i, d * 0.8, d);
            cairo_fill(cr);
        }
        LogoLetterPath(cr, l, i, 0, 0);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
}

}  // namespace

AssetSheet PaintLogoSheet() {
    AssetSheet sheet = SheetNew("logo-pda.kvp", 200, 128);
    AssetCanvas colour = CanvasNew(200, 64);
    PaintLogoColour(colour.cr);
    SheetPlace(sheet, "logo", 0, 0, colour, AssetCutFace, {14, 16, 34});
    CanvasFree(colour);
    AssetCanvas alpha = CanvasNew(200, 64);
    PaintLogoAlpha(alpha.cr);
    SheetPlace(sheet, "logo alpha", 0, 64, alpha, AssetCutMask);
    CanvasFree(alpha);
    return sheet;
}

// ---------------------------------------------------------------------------
// Font: DejaVu Sans Condensed Bold through FreeType, white with dark
// anti-aliased edges, thresholded so that every pixel is either the key or a
// glyph colour. The condensed face keeps the game's longer captions inside
// their buttons; the classic TrueType interpreter runs the face's own hinting
// in both directions, so stems sit on whole pixels and stay sharp at 12 px.
// The capital I comes from DejaVu Serif Bold, as in the logo, so that it
// never reads as l or 1.

namespace {

// Opens a face at 12 pixels (or the size given); null when the file is missing or unreadable.
FT_Face FontFaceOpen(FT_Library lib, const char* file, int pixels = 12) {
    FT_Face face = nullptr;
    std::string path = std::string(FontDejaVuDir) + file;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    return face;
}

// Coverage of one character in a cell, 0 to 1, with a column left free on
// each side for the cell's trim.
void FontCoverage(FT_Face face, int ch, int baseline, float (&fill)[16][14], int cellH = 16) {
    const int cellW = 14;
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return;
    FT_Bitmap& bm = face->glyph->bitmap;
    int left = std::max(face->glyph->bitmap_left, 0) + 1;
    if (left + static_cast<int>(bm.width) > cellW - 1) left = std::max(1, cellW - 1 - static_cast<int>(bm.width));
    int top = baseline - face->glyph->bitmap_top;
    for (unsigned j = 0; j < bm.rows; ++j)
        for (unsigned i = 0; i < bm.width; ++i) {
            int x = left + static_cast<int>(i), y = top + static_cast<int>(j);
            if (x < 0 || y < 0 || x >= cellW || y >= cellH) continue;
            fill[y][x] = bm.buffer[j * bm.pitch + i] / 255.0f;
        }
}

// Drops the outermost inked column on either side when it holds only a smear:
// nothing in it more than faintly covered, or less than one pixel's worth of
// ink in all (the tip of an x or a v). Such a column shows as a dark fringe
// that widens the glyph's trimmed box, and so its gap to the next letter.
// A glyph one column wide keeps it.
void FontDropFaintEdges(float (&fill)[16][14], float ink, float faint) {
    auto smear = [&](int x) {
        float strongest = 0, total = 0;
        for (int y = 0; y < 16; ++y) {
            strongest = std::max(strongest, fill[y][x]);
            if (fill[y][x] >= ink) total += fill[y][x];
        }
        return strongest < faint || total < 1.0f;
    };
    auto inked = [&](int x) {
        for (int y = 0; y < 16; ++y)
            if (fill[y][x] >= ink) return true;
        return false;
    };
    int a = 0, b = 13;
    while (a < 14 && !inked(a)) ++a;
    while (b >= 0 && !inked(b)) --b;
    if (b <= a) return;
    const bool dropA = smear(a), dropB = smear(b);
    for (int y = 0; y < 16; ++y) {
        if (dropA) fill[y][a] = 0;
        if (dropB) fill[y][b] = 0;
    }
}

}  // namespace

namespace {

// Coverage of a character beyond ASCII. An accent over a capital (or over a tall letter)
// reaches above the 16-pixel cell at 12 pixels; it is painted in a taller cell and its rows
// above the capitals' top are moved down into the rows left above the capitals, with a
// row of space under the accent where there is room, so that the letter keeps its baseline
// and its accent.
void FontCoverageAccented(FT_Face face, int ch, int baseline, int capitalTop, float (&fill)[16][14], int cellH) {
    constexpr int Headroom = 8;
    float tall[16 + Headroom][14] = {};
    const int cellW = 14;
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return;
    FT_Bitmap& bm = face->glyph->bitmap;
    int left = std::max(face->glyph->bitmap_left, 0) + 1;
    if (left + static_cast<int>(bm.width) > cellW - 1) left = std::max(1, cellW - 1 - static_cast<int>(bm.width));
    const int top = baseline + Headroom - face->glyph->bitmap_top;
    for (unsigned j = 0; j < bm.rows; ++j)
        for (unsigned i = 0; i < bm.width; ++i) {
            int x = left + static_cast<int>(i), y = top + static_cast<int>(j);
            if (x < 0 || y < 0 || x >= cellW || y >= 16 + Headroom) continue;
            tall[y][x] = bm.buffer[j * bm.pitch + i] / 255.0f;
        }
    auto inked = [&](int y) {
        for (int x = 0; x < cellW; ++x)
            if (tall[y][x] > 0.2f) return true;
        return false;
    };
    int first = 0;
    while (first < 16 + Headroom && !inked(first)) ++first;
    const int body = capitalTop + Headroom;  // the capitals' top row in the tall cell
    if (first >= Headroom || first >= body) {
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x) fill[y][x] = tall[y + Headroom][x];
        return;
    }
    // The accent: the inked rows above the body, and the gap rows between it and the body.
    int last = first;
    while (last + 1 < body && inked(last + 1)) ++last;
    const int accentRows = last - first + 1;
    const int room = capitalTop;  // rows 0 .. capitalTop - 1 of the cell
    const int gap = accentRows + 1 <= room ? 1 : 0;
    const int keep = std::min(accentRows, room - gap);
    for (int y = 0; y < cellH; ++y)
        for (int x = 0; x < cellW; ++x) fill[y][x] = y >= capitalTop ? tall[y + Headroom][x] : 0.0f;
    for (int k = 0; k < keep; ++k) {
        const int from = last - k, to = capitalTop - 1 - gap - k;
        for (int x = 0; x < cellW; ++x) fill[to][x] = std::max(fill[to][x], tall[from][x]);
    }
}

// The top row of the capitals in the cell: the first inked row of 'H'.
int FontCapitalTop(FT_Face face, int baseline, int cellH) {
    float fill[16][14] = {};
    FontCoverage(face, 'H', baseline, fill, cellH);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 14; ++x)
            if (fill[y][x] > 0.2f) return y;
    return 3;
}

// Whether a character is a capital I, plain or accented, Latin or Cyrillic: those come from
// the serif face, as the plain one does.
bool FontCapitalI(uint32_t c) {
    switch (c) {
    case 'I':
    case 0xCC: case 0xCD: case 0xCE: case 0xCF:
    case 0x128: case 0x12A: case 0x12C: case 0x12E: case 0x130:
    case 0x406: case 0x407:
        return true;
    default:
        return false;
    }
}

// The size of a painted font: its pixel size, its cells' height and its baseline in them.
struct GlyphSize {
    int pixels, cellH, baseline;
};
constexpr GlyphSize GlyphSizeGame = {12, 16, 12};
constexpr GlyphSize GlyphSizeSmall = {10, 13, 10};

// Paints a sheet of glyphs, one per 14-pixel-wide cell, 18 to a row, for the characters given;
// a code of 0 leaves its cell empty (so that a run of glyphs can start a row).
AssetSheet PaintGlyphSheet(const char* fileName, const std::vector<uint32_t>& codes, GlyphSize size) {
    const int cellW = 14, cellH = size.cellH, perRow = 18;
    const int rows = (int(codes.size()) + perRow - 1) / perRow;
    const int baseline = size.baseline;
    const float ink = 0.3f, faint = 0.45f;
    const AssetColour rim{22, 24, 44};
    AssetSheet sheet = SheetNew(fileName, cellW * perRow, cellH * rows);
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return AssetSheet{};
    // Version 35 is the interpreter that applies horizontal hints too; it is
    // set before the faces open so that their sizes are hinted with it.
    FT_UInt interpreter = 35;
    if (FT_Property_Set(lib, "truetype", "interpreter-version", &interpreter) != 0) {
        FT_Done_FreeType(lib);
        return AssetSheet{};
    }
    FT_Face face = FontFaceOpen(lib, "DejaVuSansCondensed-Bold.ttf", size.pixels);
    FT_Face serif = FontFaceOpen(lib, "DejaVuSerif-Bold.ttf", size.pixels);
    if (!face || !serif) {
        if (face) FT_Done_Face(face);
        if (serif) FT_Done_Face(serif);
        FT_Done_FreeType(lib);
        return AssetSheet{};
    }
    const int capitalTop = FontCapitalTop(face, baseline, cellH);
    for (int k = 0; k < int(codes.size()); ++k) {
        const uint32_t ch = codes[k];
        int cx = (k % perRow) * cellW, cy = (k / perRow) * cellH;
        if (ch == 0) {
            for (int y = 0; y < cellH; ++y)
                for (int x = 0; x < cellW; ++x) SheetSet(sheet, cx + x, cy + y, AssetKey);
            continue;
        }
        float fill[16][14] = {};
        FT_Face from = FontCapitalI(ch) ? serif : face;
        if (ch < 0x80)
            FontCoverage(from, int(ch), baseline, fill, cellH);
        else
            FontCoverageAccented(from, int(ch), baseline, capitalTop, fill, cellH);
        FontDropFaintEdges(fill, ink, faint);
        // A stroke thinner than a pixel, such as the bar of |, is hinted to
        // one grey column; lift it to full strength so that every glyph is
        // as light as the rest.
        float strongest = 0;
        for (auto& row : fill)
            for (float f : row) strongest = std::max(strongest, f);
        if (strongest > 0 && strongest < 1)
            for (auto& row : fill)
                for (float& f : row) f /= strongest;
        for (int y = 0; y < cellH; ++y) {
            for (int x = 0; x < cellW; ++x) {
                // Covered pixels are white shading to the rim colour at the
                // anti-aliased edge; faint coverage becomes the key, so no
                // pixel is a blend with it and no rim widens the glyph.
                float f = fill[y][x];
                AssetColour out = AssetKey;
                if (f >= ink) out = ColourMix(rim, AssetWhite, std::min(1.0, (f - 0.25) / 0.5));
                SheetSet(sheet, cx + x, cy + y, out);
            }
        }
        char name[16];
        if (ch < 0x80)
            std::snprintf(name, sizeof name, "'%c'", char(ch));
        else
            std::snprintf(name, sizeof name, "U+%04X", unsigned(ch));
        SheetAddCut(sheet, name, cx, cy, cellW, cellH, AssetCutKeyed);
    }
    FT_Done_Face(serif);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return sheet;
}

}  // namespace

AssetSheet PaintFontSheet() {
    std::vector<uint32_t> codes;
    for (uint32_t ch = 33; ch <= 126; ++ch) codes.push_back(ch);
    return PaintGlyphSheet("font-pda.kvp", codes, GlyphSizeGame);
}

AssetSheet PaintGlyphsSheet() {
    return PaintGlyphSheet("glyphs-pda.kvp", std::vector<uint32_t>(GlyphSet.codes, GlyphSet.codes + GlyphSetCount),
                           GlyphSizeGame);
}

AssetSheet PaintSmallFontSheet() {
    // The ASCII rows, then the glyph set from the next row on.
    std::vector<uint32_t> codes;
    for (uint32_t ch = 33; ch <= 126; ++ch) codes.push_back(ch);
    while (codes.size() % 18) codes.push_back(0);
    codes.insert(codes.end(), GlyphSet.codes, GlyphSet.codes + GlyphSetCount);
    return PaintGlyphSheet("font-small-pda.kvp", codes, GlyphSizeSmall);
}

// ---------------------------------------------------------------------------
// Desktop: the game frame painted as one 240 by 320 screen, then cut into the
// pieces the scene draws (top bar, four border pieces, dispenser strip).

namespace {

void PaintWell(cairo_t* cr, double x, double y, double w, double h, double r) {
    PathRoundRect(cr, x, y, w, h, r);
    PaintLinear(cr, 0, y, 0, y + h, {{0.0, {4, 6, 16}}, {1.0, {18, 26, 52}}});
    cairo_set_line_width(cr, 1.0);
    PathRoundRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    PaintColour(cr, {0, 0, 0}, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, x + r, y + h + 0.5);
    cairo_line_to(cr, x + w - r, y + h + 0.5);
    PaintColour(cr, {170, 230, 255}, 0.55);
    cairo_stroke(cr);
}

// Paints the game frame with the two labels over the score wells (the English ones on the
// desktop sheet).
void PaintGameFrame(cairo_t* cr, const char* scoreLabel = "SCORE", const char* bestLabel = "BEST") {
    // Brushed dark-blue metal everywhere.
    PaintLinear(cr, 0, 0, 240, 320, {{0.0, {58, 84, 140}}, {0.5, {30, 46, 92}}, {1.0, {20, 30, 66}}}, PaintFillAll);
    AssetRandom rng{0x5EEDF00Du};
    cairo_set_line_width(cr, 1.0);
    for (int y = 0; y < 320; ++y) {
        double a = 0.02 + 0.04 * RandomUnit(rng);
        PaintColour(cr, RandomUnit(rng) < 0.5 ? AssetColour{255, 255, 255} : AssetColour{0, 0, 0}, a);
        cairo_move_to(cr, 0, y + 0.5);
        cairo_line_to(cr, 240, y + 0.5);
        cairo_stroke(cr);
    }
    // Top bar: a glossy band with the two score wells.
    cairo_rectangle(cr, 0, 0, 240, 51);
    PaintLinear(cr, 0, 0, 0, 51, {{0.0, {255, 255, 255}, 0.22}, {0.45, {255, 255, 255}, 0.05}, {1.0, {0, 0, 0}, 0.15}});
    PaintColour(cr, {170, 230, 255}, 0.7);
    cairo_move_to(cr, 0, 1.5);
    cairo_line_to(cr, 240, 1.5);
    cairo_stroke(cr);
    PaintWell(cr, 8, 21, 74, 23, 6);
    PaintWell(cr, 156, 21, 74, 23, 6);
    TextUse(cr, "DejaVuSans-Bold.ttf", 9);
    const char* labels[2] = {scoreLabel, bestLabel};
    const double centres[2] = {45, 193};
    for (int i = 0; i < 2; ++i) {
        double w = TextAdvance(cr, labels[i]);
        PaintColour(cr, {0, 0, 0}, 0.6);
        TextPath(cr, centres[i] - w / 2 + 1, 17, labels[i]);
        cairo_fill(cr);
        PaintColour(cr, {170, 230, 255});
        TextPath(cr, centres[i] - w / 2, 16, labels[i]);
        cairo_fill(cr);
    }
    // The name in the middle of the bar, in the box colours.
    const char* name = "ZeNtIlE";
    double total = 0;
    for (int i = 0; name[i]; ++i) {
        char ch[2] = {name[i], 0};
        TextUse(cr, name[i] == 'I' ? "DejaVuSerif-Bold.ttf" : "DejaVuSans-Bold.ttf", 15);
        total += TextAdvance(cr, ch);
    }
    double x = 120 - total / 2;
    const int colours[7] = {0, 1, 2, 3, 4, 1, 0};
    for (int i = 0; name[i]; ++i) {
        char ch[2] = {name[i], 0};
        // The serif I, as in the logo, so "Il" does not read as two bars.
        TextUse(cr, name[i] == 'I' ? "DejaVuSerif-Bold.ttf" : "DejaVuSans-Bold.ttf", 15);
        double adv = TextAdvance(cr, ch);
        TextPath(cr, x + 1, 35, ch);
        PaintColour(cr, {0, 0, 0}, 0.7);
        cairo_fill(cr);
        TextPath(cr, x, 34, ch);
        PaintColour(cr, ColourMix(BoxColour(colours[i]), AssetWhite, 0.2));
        cairo_fill(cr);
        x += adv;
    }
    // Board surround: a dark groove and a bright lip around the 216-pixel grid.
    cairo_set_line_width(cr, 1.0);
    PaintColour(cr, {0, 0, 0}, 0.85);
    cairo_rectangle(cr, 11.5, 50.5, 217, 217);
    cairo_stroke(cr);
    PaintColour(cr, {170, 230, 255}, 0.8);
    cairo_rectangle(cr, 10.5, 49.5, 219, 219);
    cairo_stroke(cr);
    PaintColour(cr, {0, 0, 0}, 0.35);
    cairo_rectangle(cr, 9.5, 48.5, 221, 221);
    cairo_stroke(cr);
    // Side borders: a bevel on the outer edge.
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? 238.5 : 1.5;
        PaintColour(cr, side ? AssetColour{0, 0, 0} : AssetColour{170, 230, 255}, 0.4);
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0, 320);
        cairo_stroke(cr);
    }
    // Dispenser strip: five wells under the board.
    cairo_rectangle(cr, 0, 270, 240, 50);
    PaintLinear(cr, 0, 268, 0, 320, {{0.0, {0, 0, 0}, 0.25}, {1.0, {255, 255, 255}, 0.06}});
    for (int i = 0; i < 5; ++i) {
        double cx = 37 + 41 * i;
        PaintWell(cr, cx - 19, 273, 38, 40, 7);
    }
    PaintColour(cr, {0, 0, 0}, 0.6);
    cairo_move_to(cr, 0, 318.5);
    cairo_line_to(cr, 240, 318.5);
    cairo_stroke(cr);
}

}  // namespace

AssetSheet PaintDesktopSheet() {
    AssetSheet sheet = SheetNew("desktop-pda.kvp", 288, 108);
    AssetCanvas screen = CanvasNew(240, 320);
    PaintGameFrame(screen.cr);
    cairo_surface_flush(screen.surface);
    // Sheet rectangle (x, y, w, h) <- screen position, as the scene draws them.
    struct Piece {
        const char* name;
        int sx, sy, w, h, dx, dy;
    };
    const Piece pieces[6] = {
        {"top bar", 24, 0, 240, 51, 0, 0},
        {"left border upper", 0, 0, 12, 108, 0, 51},
        {"left border lower", 12, 0, 12, 108, 0, 159},
        {"right border upper", 264, 0, 12, 108, 228, 51},
        {"right border lower", 276, 0, 12, 108, 228, 159},
        {"dispenser strip", 24, 55, 240, 53, 0, 267},
    };
    for (const Piece& p : pieces) {
        AssetCanvas cv = CanvasNew(p.w, p.h);
        cairo_set_source_surface(cv.cr, screen.surface, -p.dx, -p.dy);
        cairo_paint(cv.cr);
        SheetPlace(sheet, p.name, p.sx, p.sy, cv, AssetCutOpaque);
        CanvasFree(cv);
    }
    CanvasFree(screen);
    return sheet;
}

// ---------------------------------------------------------------------------
// Labels: the band of the top bar that holds the score wells' labels, painted
// in each shipped language, one band a row in the order of the languages, so
// that the game can draw its language's over the desktop's English. The
// English row is the desktop sheet's band exactly.

AssetSheet PaintLabelsSheet(const std::vector<AssetLabels>& labels) {
    const int bandY = LabelBandTop, bandH = LabelBandHeight;
    AssetSheet sheet = SheetNew("labels-pda.kvp", 240, bandH * int(labels.size()));
    for (size_t i = 0; i < labels.size(); ++i) {
        AssetCanvas screen = CanvasNew(240, 320);
        PaintGameFrame(screen.cr, labels[i].score.c_str(), labels[i].best.c_str());
        cairo_surface_flush(screen.surface);
        AssetCanvas band = CanvasNew(240, bandH);
        cairo_set_source_surface(band.cr, screen.surface, 0, -bandY);
        cairo_paint(band.cr);
        SheetPlace(sheet, labels[i].code.c_str(), 0, bandH * int(i), band, AssetCutOpaque);
        CanvasFree(band);
        CanvasFree(screen);
    }
    return sheet;
}
