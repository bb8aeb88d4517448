// Preview mock-ups: the sheets composed into a game screen and a title
// screen the way the game draws them, so the art can be judged in place.
#include "assetgen/assetgen.h"
#include "core/version.h"

#include <algorithm>
#include <cmath>

#include "scene/seam_tints.h"

namespace {

// A canvas in memory, three bytes a pixel, row after row, black at the start. The buffer's size is
// written out as 240 by 320, so a change to w or h must change it too. At does no range check; the
// drawing helpers ask Inside first and so clip at the edges.
struct Screen {
    int w = 240, h = 320;
    std::vector<uint8_t> rgb = std::vector<uint8_t>(240 * 320 * 3, 0);

    uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

bool IsKey(AssetColour c) { return c.r == AssetKey.r && c.g == AssetKey.g && c.b == AssetKey.b; }

// Turns a mask colour into an alpha. White gives 765 * 10 / 29 = 263, cut to 255, so greys from
// 247 up are already fully opaque while 246 gives 254.
int Brightness(AssetColour c) { return std::min(255, (c.r + c.g + c.b) * 10 / 29); }

// Copies a sheet rectangle; keyed skips key pixels.
void Copy(Screen& s, const AssetSheet& sh, int sx, int sy, int w, int h, int dx, int dy, bool keyed) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            AssetColour c = SheetGet(sh, sx + i, sy + j);
            if ((keyed && IsKey(c)) || !s.Inside(dx + i, dy + j)) continue;
            uint8_t* p = s.At(dx + i, dy + j);
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
}

// Moves the destination under the non-key source pixels toward a colour, keeping `keep` percent.
void Tint(Screen& s, const AssetSheet& sh, int sx, int sy, int w, int h, int dx, int dy, AssetColour colour, int keep) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (IsKey(SheetGet(sh, sx + i, sy + j)) || !s.Inside(dx + i, dy + j)) continue;
            uint8_t* p = s.At(dx + i, dy + j);
            p[0] = static_cast<uint8_t>((p[0] * keep + colour.r * (100 - keep)) / 100);
            p[1] = static_cast<uint8_t>((p[1] * keep + colour.g * (100 - keep)) / 100);
            p[2] = static_cast<uint8_t>((p[2] * keep + colour.b * (100 - keep)) / 100);
        }
}

// Draws through an alpha plane made from the brightness of a mask rectangle:
// a solid colour when solid, else the picture's own pixels from (px, py).
void Alpha(Screen& s, const AssetSheet& sh, int mx, int my, int w, int h, int dx, int dy, bool solid,
           AssetColour colour, int percent, int px = 0, int py = 0) {
    // A percent below 100 is taken off the mask rather than scaling it: 50 gives an offset of 255
    // - 128 = 127, so full white draws at alpha 128 and brightness up to 127 vanishes.
    int offset = percent >= 100 ? 0 : static_cast<int>(255 - percent * 2.56f);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!s.Inside(dx + i, dy + j)) continue;
            int a = std::max(0, Brightness(SheetGet(sh, mx + i, my + j)) - offset);
            AssetColour c = solid ? colour : SheetGet(sh, px + i, py + j);
            uint8_t* p = s.At(dx + i, dy + j);
            p[0] = static_cast<uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
            p[1] = static_cast<uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
            p[2] = static_cast<uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
        }
}

// The font as the game builds it: trimmed cells whose width + 1 is the advance.
struct Glyphs {
    const AssetSheet* sheet;
    // First inked column and inked width within the 14-pixel cell, indexed by character code minus
    // 33. The last slot stays zero, since the characters ! to ~ fill 94.
    int left[95], width[95];
};

Glyphs BuildGlyphs(const AssetSheet& font) {
    Glyphs g{&font, {}, {}};
    for (int k = 0; k < 94; ++k) {
        int cx = 14 * (k % 18), cy = 16 * (k / 18), lo = 14, hi = -1;
        for (int x = 0; x < 14; ++x)
            for (int y = 0; y < 16; ++y)
                if (!IsKey(SheetGet(font, cx + x, cy + y))) lo = std::min(lo, x), hi = std::max(hi, x);
        g.left[k] = hi < 0 ? 0 : lo;
        // Ink in columns 3 to 9 gives left 3 and width 7, an advance of 8. A one-column glyph is
        // widened to 2, and an empty cell gets 1.
        g.width[k] = hi < 0 ? 1 : std::max(hi - lo + 1, 2);
    }
    return g;
}

// Adds up the same advances Text uses, which is what keeps its centring right; the two must change
// together. A space or another character outside the font takes half the advance of an A.
int TextW(const Glyphs& g, const char* t) {
    int w = 0;
    for (; *t; ++t) {
        int k = static_cast<unsigned char>(*t) - 33;
        w += (k >= 0 && k < 94) ? g.width[k] + 1 : (g.width['A' - 33] + 1) / 2;
    }
    return w;
}

// Text with flags 5: centred on x, with the stepped dark shadow.
void Text(Screen& s, const Glyphs& g, int x, int y, const char* t) {
    x -= TextW(g, t) / 2;
    // The shadow's depth follows the font's size: an e that advances 7 gives one step, 8 to 15
    // gives two.
    int steps = (g.width['e' - 33] + 1) / 8 + 1;
    for (; *t; ++t) {
        int k = static_cast<unsigned char>(*t) - 33;
        if (k < 0 || k >= 94) {
            x += (g.width['A' - 33] + 1) / 2;
            continue;
        }
        int cx = 14 * (k % 18), cy = 16 * (k / 18);
        // Taking off left[k] puts the first inked column at x. The steps darken further where they
        // overlap, and the part that reaches right into the next glyph's place ends up beneath
        // that glyph, which is drawn later.
        for (int n = steps; n >= 1; --n) Tint(s, *g.sheet, cx, cy, 14, 16, x - g.left[k] + n, y + n, {0, 0, 0}, 50);
        Copy(s, *g.sheet, cx, cy, 14, 16, x - g.left[k], y, true);
        x += g.width[k] + 1;
    }
}

const AssetSheet* Find(const std::vector<AssetSheet>& sheets, const char* name) {
    for (const AssetSheet& s : sheets)
        if (s.fileName == name) return &s;
    return nullptr;
}

void GameScene(Screen& s, const AssetSheet& spr, const AssetSheet& tex, const AssetSheet& desk, const Glyphs& g,
               int level) {
    // Frame.
    Copy(s, desk, 24, 0, 240, 51, 0, 0, false);
    // A side border is 216 pixels tall but the sheet only 108, so it comes as two halves: 51 + 108
    // = 159 for the lower one, and 159 + 108 = 267, where the dispenser strip begins.
    Copy(s, desk, 0, 0, 12, 108, 0, 51, false);
    Copy(s, desk, 12, 0, 12, 108, 0, 159, false);
    Copy(s, desk, 264, 0, 12, 108, 228, 51, false);
    Copy(s, desk, 276, 0, 12, 108, 228, 159, false);
    Copy(s, desk, 24, 55, 240, 53, 0, 267, false);
    Text(s, g, 45, 25, "1250");
    Text(s, g, 193, 25, "4860");
    // Board rows, one digit a cell: 0 empty, 1..6 boxes, 7 blocker, 8 bomb.
    const char* board[9] = {"000000000", "000000000", "001100000", "001100330", "000000370",
                            "220008000", "255500440", "111605440", "666666100"};
    auto cellX = [](int x) { return 12 + 24 * x; };
    auto cellY = [](int y) { return 51 + 24 * y; };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            int t = (level - 1) * 24;
            Copy(s, tex, t, 24 * ((x + y) % 2), 24, 24, cellX(x), cellY(y), false);
        }
    // Shadows get a pass of their own before any box: they are 35 by 36, larger than a cell, and
    // would otherwise darken neighbours already drawn.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (board[y][x] != '0') Alpha(s, spr, 179, 92, 35, 36, cellX(x) - 4, cellY(y) - 5, true, {0, 0, 0}, 100);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            int v = board[y][x] - '0';
            if (!v) continue;
            if (v == 8)
                Copy(s, spr, 24 * 5, 24, 24, 24, cellX(x), cellY(y), false);
            else
                Copy(s, spr, 24 * (v - 1), 0, 24, 24, cellX(x), cellY(y), false);
            if (v <= 6) {
                // The order right, left, up, down is also the order of the seam masks in the
                // sheet, so n serves for both. A joined pair is met from both its cells, and each
                // draws its own mask.
                const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, -1, 1};
                for (int n = 0; n < 4; ++n) {
                    int xx = x + nx[n], yy = y + ny[n];
                    if (xx < 0 || yy < 0 || xx > 8 || yy > 8 || board[yy][xx] - '0' != v) continue;
                    Alpha(s, spr, 24 * n, 24, 24, 24, cellX(x), cellY(y), true,
                          AssetColour{SeamTint[v - 1][0], SeamTint[v - 1][1], SeamTint[v - 1][2]}, 100);
                }
            }
        }
    // A bomb glows; a sparkle and a removal in progress.
    Alpha(s, spr, 179, 92, 35, 36, cellX(5) - 4, cellY(5) - 5, true, {195, 185, 175}, 100);
    Alpha(s, spr, 192 + 16 * 1, 15, 16, 15, cellX(2) - 3, cellY(3) - 3, true, {255, 255, 255}, 100);
    // A row being removed, one overlay frame per cell so the whole animation shows.
    for (int x = 0; x < 9; ++x)
        Alpha(s, spr, 32 * (x + 1), 151, 32, 32, cellX(x) - 4, cellY(0) - 8, true, {255, 255, 255}, 100);
    // Dispensers.
    const char* shapes[5] = {"#...#...##......", "##..##..........", "", "###..#..........", "#...#...#...#..."};
    // Shapes are 4 by 4 grids read row by row, so a filled string needs 16 characters; the empty
    // one leaves its dispenser bare. The number here is the column of the small box sprite.
    const int colours[5] = {0, 3, 0, 4, 1};
    for (int i = 0; i < 5; ++i) {
        if (!shapes[i][0]) continue;
        int w = 0, h = 0;
        for (int k = 0; k < 16; ++k)
            if (shapes[i][k] == '#') w = std::max(w, k % 4 + 1), h = std::max(h, k / 4 + 1);
        // Centres the shape on its well, whose middle is at 37 + 41 * i: the first shape is 2 wide
        // and 3 high, so left is 37 - 8 = 29 and top is 291 - 10 = 281.
        int left = 37 + 41 * i - 4 * w, top = 291 - static_cast<int>(3.5 * h);
        for (int k = 0; k < 16; ++k) {
            if (shapes[i][k] != '#') continue;
            int bx = left + 8 * (k % 4), by = top + 8 * (k / 4);
            // One sprite serves as the silhouette for the shadows of all colours. Two passes one
            // pixel apart leave a quarter of the light where they overlap; cells further right or
            // down are drawn later and cover it.
            Tint(s, spr, 42, 133, 8, 8, bx + 1, by + 1, {0, 0, 0}, 50);
            Tint(s, spr, 42, 133, 8, 8, bx + 2, by + 2, {0, 0, 0}, 50);
            Copy(s, spr, 42 + 8 * colours[i], 133, 8, 8, bx, by, true);
        }
    }
    // The pointer.
    Copy(s, spr, 384, 144, 41, 39, 130, 120, true);
}

// A panel of n by int(1.4 * r) pieces of 16 pixels, centred on the screen: n 9 and r 3 give 9 by 4
// pieces, 144 by 64 pixels from (48, 128).
void MessagePanel(Screen& s, const AssetSheet& spr, int n, int r, AssetColour colour) {
    int rr = static_cast<int>(1.4f * r);
    for (int j = 0; j < rr; ++j)
        for (int i = 0; i < n; ++i) {
            int rowKind = j == 0 ? 0 : j == rr - 1 ? 2 : 1, colKind = i == 0 ? 0 : i == n - 1 ? 2 : 1;
            int piece = 3 * rowKind + colKind;
            Alpha(s, spr, 384, 16 * piece, 16, 16, 120 - 8 * n + 16 * i, 160 - 8 * rr + 16 * j, true, colour, 50);
        }
}

// Front-end background at rest: blocks fading away from the centre, then the frame.
void FrontEnd(Screen& s, const AssetSheet& spr) {
    const int pattern[8][8] = {{0, 3, 5, 3, 4, 2, 0, 3}, {5, 6, 4, 6, 5, 3, 2, 2}, {4, 3, 2, 1, 5, 1, 5, 5},
                               {3, 2, 3, 0, 1, 0, 1, 6}, {4, 0, 2, 0, 4, 2, 6, 1}, {6, 5, 3, 4, 1, 3, 2, 2},
                               {4, 6, 3, 1, 2, 6, 4, 3}, {1, 4, 2, 6, 5, 5, 3, 2}};
    for (int r = 0; r < 320 / 24 + 2; ++r)
        for (int c = 0; c < 240 / 24 + 2; ++c) {
            int k = pattern[c % 8][r % 8], x = 24 * c - 10, y = 24 * r - 10;
            int dx = x + 12 - 120, dy = y + 12 - 160;
            int d = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
            // Fade step by the distance of the block's middle from the screen's: at 100 pixels it
            // is (117 - 15) / 12 = 8, which below gives 52 percent. The top step 15 gives 97, so
            // even the farthest blocks keep a trace of their colour.
            int v = std::clamp((static_cast<int>(d / 0.85) - 15) / 12, 0, 15);
            Copy(s, spr, 24 * k, 0, 24, 24, x, y, false);
            if (v > 0) {
                int amount = static_cast<int>(v * 6.5);
                for (int j = 0; j < 24; ++j)
                    for (int i = 0; i < 24; ++i) {
                        if (!s.Inside(x + i, y + j)) continue;
                        uint8_t* p = s.At(x + i, y + j);
                        const int to[3] = {48, 85, 168};
                        for (int ch = 0; ch < 3; ++ch)
                            p[ch] = static_cast<uint8_t>(p[ch] + (to[ch] - p[ch]) * amount / 100);
                    }
            }
        }
    const AssetColour fc{170, 230, 255};
    // The frame's pieces are 24 by 20, on a pitch of 26 by 22 from (52, 69) in the sheet. The
    // edges stop short of the corners, which are drawn last.
    for (int x = 24; x < 240 - 24; x += 24) {
        Alpha(s, spr, 52 + 26, 69, 24, 20, x, 0, true, fc, 100);
        Alpha(s, spr, 52 + 26, 69 + 44, 24, 20, x, 300, true, fc, 100);
    }
    for (int y = 20; y < 300; y += 20) {
        Alpha(s, spr, 52, 69 + 22, 24, 20, 0, y, true, fc, 100);
        Alpha(s, spr, 52 + 52, 69 + 22, 24, 20, 216, y, true, fc, 100);
    }
    Alpha(s, spr, 52, 69, 24, 20, 0, 0, true, fc, 100);
    Alpha(s, spr, 104, 69, 24, 20, 216, 0, true, fc, 100);
    Alpha(s, spr, 52, 113, 24, 20, 0, 300, true, fc, 100);
    Alpha(s, spr, 104, 113, 24, 20, 216, 300, true, fc, 100);
}

void MenuButton(Screen& s, const AssetSheet& spr, const Glyphs& g, int cx, int y, int segs, const char* text,
                bool hot) {
    int left = cx - 16 * segs / 2;
    for (int i = 0; i < segs; ++i) {
        int part = segs == 1 || i == 0 ? 0 : i == segs - 1 ? 2 : 1;
        // hot counts as one pixel: the lit button moves 1 right and down while its shadow goes
        // from 3 to 2, so the gap between them shrinks from 3 to 1 and the button seems pressed
        // in.
        int d = 3 - hot;
        Alpha(s, spr, 179 + 16 * part, 129, 16, 21, left + 16 * i + d, y + d, true, {0, 0, 0}, 50);
        Alpha(s, spr, 179 + 16 * part, 129, 16, 21, left + 16 * i + hot, y + hot, false, {}, 100, 1 + 17 * part, 69);
    }
    Text(s, g, cx + hot, y + hot + (21 - 16) / 2, text);
}

void TitleScreen(Screen& s, const AssetSheet& spr, const AssetSheet& logo, const Glyphs& g) {
    FrontEnd(s, spr);
    Alpha(s, logo, 0, 64, 200, 64, 20, 24, false, {}, 100, 0, 0);
    Alpha(s, spr, 0, 50, 224, 14, 8, 320 - 19 - 7, true, {255, 255, 255}, 75);
    const char* items[5] = {"Play Game", "High Scores", "Options", "Instructions", "Exit"};
    for (int i = 0; i < 5; ++i) MenuButton(s, spr, g, 120, 114 + 32 * i, 7, items[i], i == 1);
    // The version from the glyph images.
    int x = 240 - 7 - 32;
    for (const char* t = VersionTitleText; *t; ++t) {
        // The small glyphs run v, dot, then 0 to 9, so a 3 is k = 5 at x = 280. Other characters
        // have no glyph, so the version text must keep to these.
        int k = *t == 'v' ? 0 : *t == '.' ? 1 : *t - '0' + 2;
        Copy(s, spr, 240 + 8 * k, 140, 7, 11, x, 8, true);
        x += *t == '.' ? 4 : 6;
    }
}

void GameOverScreen(Screen& s, const AssetSheet& spr, const Glyphs& g) {
    FrontEnd(s, spr);
    MessagePanel(s, spr, 11, 6, {20, 20, 100});
    Text(s, g, 120, 20, "Game Over");
    Text(s, g, 120, 65, "Score: 1250");
    Text(s, g, 120, 80, "Boxes Cleared: 118");
    Text(s, g, 120, 155, "Well done! A new High Score!");
    // Name field and one row of keys.
    int left = 120 - 16 * 12 / 2;
    for (int i = 0; i < 12; ++i) {
        int part = i == 0 ? 0 : i == 11 ? 2 : 1;
        Alpha(s, spr, 189 + 16 * part, 70, 16, 21, left + 16 * i + 5, 185 + 5, true, {0, 0, 0}, 50);
        Alpha(s, spr, 189 + 16 * part, 70, 16, 21, left + 16 * i, 185, false, {}, 100, 1 + 17 * part, 92);
    }
    Text(s, g, 120, 187, "Player_");
    const char* row = "qwertyuiop()'";
    int x = (240 - 13 * 16) / 2;
    for (int i = 0; row[i]; ++i) {
        char label[2] = {row[i], 0};
        int w = std::clamp(TextW(g, label) + 6, 15, 39);
        // Both shadows go down before both caps; otherwise the right cap's shadow would darken the
        // left one, as the two caps overlap by 11 pixels at width 15.
        Tint(s, spr, 0, 133, 13, 18, x + 3, 249 + 3, {0, 0, 0}, 50);
        Tint(s, spr, 28, 133, 13, 18, x + w - 13 + 3, 249 + 3, {0, 0, 0}, 50);
        Copy(s, spr, 0, 133, 13, 18, x, 249, true);
        Copy(s, spr, 28, 133, 13, 18, x + w - 13, 249, true);
        Text(s, g, x + w / 2, 250, label);
        x += w + 1;
    }
}

bool WritePng(const Screen& s, const std::string& path, int scale) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.w * scale, s.h * scale);
    // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, or it
    // may work from stale contents.
    cairo_surface_flush(surf);
    unsigned char* data = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < s.h * scale; ++y)
        for (int x = 0; x < s.w * scale; ++x) {
            const uint8_t* p = &s.rgb[(static_cast<size_t>(y / scale) * s.w + x / scale) * 3];
            // The format is a 32-bit word with red in bits 16 to 23 and the top byte unused. Rows
            // are found by stride, in bytes, which may exceed the width.
            reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride)[x] =
                static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
        }
    cairo_surface_mark_dirty(surf);
    bool ok = cairo_surface_write_to_png(surf, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surf);
    return ok;
}

}  // namespace

bool AssetgenWriteMockups(const std::vector<AssetSheet>& sheets, const std::string& dir) {
    const AssetSheet* spr = Find(sheets, "zentile-pda.kvp");
    const AssetSheet* tex = Find(sheets, "textures-pda.kvp");
    const AssetSheet* logo = Find(sheets, "logo-pda.kvp");
    const AssetSheet* font = Find(sheets, "font-pda.kvp");
    const AssetSheet* desk = Find(sheets, "desktop-pda.kvp");
    // Checked before the first write, so a missing sheet means that no mock-up is written at all.
    if (!spr || !tex || !logo || !font || !desk) return false;
    Glyphs g = BuildGlyphs(*font);
    bool ok = true;
    const int levels[3] = {1, 8, 15};
    for (int level : levels) {
        Screen s;
        GameScene(s, *spr, *tex, *desk, g, level);
        if (level == 15) {
            MessagePanel(s, *spr, 9, 3, {0, 0, 0});
            Text(s, g, 120, 152, "Paused");
        }
        // The write comes before && ok, so one failure is remembered but the remaining screens are
        // still written.
        ok = WritePng(s, dir + "/mockup-game-level" + std::to_string(level) + ".png", 2) && ok;
    }
    Screen title;
    TitleScreen(title, *spr, *logo, g);
    ok = WritePng(title, dir + "/mockup-title.png", 2) && ok;
    Screen over;
    GameOverScreen(over, *spr, g);
    ok = WritePng(over, dir + "/mockup-game-over.png", 2) && ok;
    return ok;
}
