// The sprite sheet "zentile-pda.kvp": every rectangle sits where start-up cuts it.
#include "assetgen/assetgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const AssetColour AssetWhite{255, 255, 255};
const AssetColour AssetBlack{0, 0, 0};

std::string Numbered(const char* stem, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s %d", stem, n);
    return buf;
}

// Boxes 30..35, the blocker 36 and the bombs 41..43: opaque 24-pixel cells.
void PaintBoxes(AssetSheet& sheet) {
    for (int c = 0; c < 7; ++c) {
        AssetCanvas cv = CanvasNew(24, 24);
        if (c < 6)
            PaintGlossyBox(cv.cr, 0, 0, 24, BoxColour(c));
        else
            PaintBlocker(cv.cr, 0, 0, 24);
        SheetPlace(sheet, c < 6 ? Numbered("box", c) : "blocker", 24 * c, 0, cv, AssetCutOpaque);
        CanvasFree(cv);
    }
    for (int f = 0; f < 3; ++f) {
        AssetCanvas cv = CanvasNew(24, 24);
        PaintBomb(cv.cr, 0, 0, 24, f, true);
        SheetPlace(sheet, Numbered("bomb", f), 24 * (4 + f), 24, cv, AssetCutOpaque);
        CanvasFree(cv);
    }
}

// Seams 37..40 (towards the right, left, upper and lower neighbour): a band of
// light along that edge which, drawn in the box's tint, hides the bevel
// between two boxes of one colour.
void PaintSeams(AssetSheet& sheet) {
    static const char* names[4] = {"seam right", "seam left", "seam up", "seam down"};
    for (int s = 0; s < 4; ++s) {
        AssetCanvas cv = CanvasNew(24, 24);
        cairo_t* cr = cv.cr;
        PaintColour(cr, AssetBlack);
        cairo_paint(cr);
        cairo_save(cr);
        // Paint the right-hand seam and turn it to the wanted side.
        cairo_translate(cr, 12, 12);
        const double turn[4] = {0, M_PI, -M_PI / 2, M_PI / 2};
        cairo_rotate(cr, turn[s]);
        cairo_translate(cr, -12, -12);
        cairo_rectangle(cr, 17, 2, 7, 20);
        PaintLinear(cr, 24, 0, 17, 0, {{0.0, AssetWhite, 1.0}, {0.45, AssetWhite, 0.85}, {1.0, AssetWhite, 0.0}});
        cairo_restore(cr);
        SheetPlace(sheet, names[s], 24 * s, 24, cv, AssetCutLight);
        CanvasFree(cv);
    }
}

// Footer strip (image 1): a white line of small text on black.
void PaintFooter(AssetSheet& sheet) {
    AssetCanvas cv = CanvasNew(224, 14);
    cairo_t* cr = cv.cr;
    const char* text = "\xC2\xA9 2026 ZeNtIlE team  \xC2\xB7  Korvex engine";
    TextUse(cr, "DejaVuSans.ttf", 10);
    double w = TextAdvance(cr, text);
    PaintColour(cr, AssetWhite);
    TextPath(cr, std::floor((224 - w) / 2), 11, text);
    cairo_fill(cr);
    SheetPlace(sheet, "footer", 0, 50, cv, AssetCutMask);
    CanvasFree(cv);
}

// Paints a 48 by 21 button (left end, middle, right end side by side).
void PaintButtonStrip(cairo_t* cr, bool key, bool maskOnly) {
    const double r = key ? 6 : 9.5;
    const AssetColour rim = key ? AssetColour{12, 20, 40} : AssetColour{10, 36, 96};
    if (!maskOnly) {
        PaintColour(cr, rim);
        cairo_paint(cr);
    }
    // The shape reaches past the middle tile on both sides so the ends stay open there.
    PathRoundRect(cr, 0.5, 0.5, 47, 20, r);
    if (maskOnly) {
        PaintColour(cr, AssetWhite);
        cairo_fill(cr);
        return;
    }
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, 21);
    if (key) {
        PaintStop(body, 0.0, {26, 34, 60});
        PaintStop(body, 0.55, {38, 52, 88});
        PaintStop(body, 1.0, {58, 80, 126});
    } else {
        PaintStop(body, 0.0, {128, 206, 255});
        PaintStop(body, 0.48, {46, 128, 228});
        PaintStop(body, 0.52, {30, 104, 208});
        PaintStop(body, 1.0, {22, 70, 170});
    }
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 1.0);
    PaintColour(cr, rim);
    cairo_stroke(cr);
    if (key) {
        // A text field: an inner shadow along the top and a light lower rim.
        PaintColour(cr, {0, 0, 0}, 0.45);
        cairo_move_to(cr, r, 2);
        cairo_line_to(cr, 48 - r, 2);
        cairo_stroke(cr);
        PaintColour(cr, {150, 210, 255}, 0.7);
        cairo_move_to(cr, r - 1, 19);
        cairo_line_to(cr, 49 - r, 19);
        cairo_stroke(cr);
    } else {
        // Gloss on the upper half and a bright upper rim.
        PathRoundRect(cr, 2.5, 1.8, 43, 8.5, 4.5);
        PaintLinear(cr, 0, 1, 0, 10, {{0.0, AssetWhite, 0.55}, {1.0, AssetWhite, 0.08}});
        PaintColour(cr, {200, 240, 255}, 0.5);
        cairo_move_to(cr, r, 17.5);
        cairo_line_to(cr, 48 - r, 17.5);
        cairo_stroke(cr);
    }
}

// Menu buttons 90..92 and key buttons 95..97: faces with no key inside, and
// their alpha masks in rectangles of the same size.
void PaintButtons(AssetSheet& sheet) {
    for (int key = 0; key < 2; ++key) {
        for (int mask = 0; mask < 2; ++mask) {
            // The three parts are windows onto one 48-pixel pill, so they join seamlessly.
            for (int part = 0; part < 3; ++part) {
                AssetCanvas cv = CanvasNew(16, 21);
                cairo_save(cv.cr);
                cairo_translate(cv.cr, -16.0 * part, 0);
                PaintButtonStrip(cv.cr, key != 0, mask != 0);
                cairo_restore(cv.cr);
                static const char* ends[3] = {"left", "middle", "right"};
                std::string name =
                    std::string(key ? "key button " : "menu button ") + ends[part] + (mask ? " alpha" : "");
                int x = mask ? (key ? 189 : 179) + 16 * part : 1 + 17 * part;
                int y = mask ? (key ? 70 : 129) : (key ? 92 : 69);
                SheetPlace(sheet, name, x, y, cv, mask ? AssetCutMask : AssetCutFace,
                           key ? AssetColour{12, 20, 40} : AssetColour{10, 36, 96});
                CanvasFree(cv);
            }
        }
    }
}

// Front-end frame 110..118: nine 24 by 20 pieces of a glowing screen border.
void PaintFrontEndFrame(AssetSheet& sheet) {
    AssetCanvas big = CanvasNew(72, 60);
    cairo_t* cr = big.cr;
    // Outer bar.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, 72, 60);
    PathRoundRect(cr, 4, 4, 64, 52, 7);
    PaintColour(cr, AssetWhite, 1.0);
    cairo_fill(cr);
    // Soft glow inside the bar.
    for (int i = 0; i < 8; ++i) {
        double inset = 4 + i;
        cairo_rectangle(cr, 0, 0, 72, 60);
        PathRoundRect(cr, inset + 1, inset + 1, 72 - 2 * inset - 2, 60 - 2 * inset - 2, 7);
        PaintColour(cr, AssetWhite, 0.09 * (8 - i) / 8.0);
        cairo_fill(cr);
    }
    // A thin inner line.
    cairo_set_line_width(cr, 1.0);
    PaintColour(cr, AssetWhite, 0.8);
    PathRoundRect(cr, 6.5, 6.5, 59, 47, 5);
    cairo_stroke(cr);
    // The centre piece is never drawn; a faint veil keeps its alpha cut meaningful.
    PaintColour(cr, AssetWhite, 0.06);
    cairo_rectangle(cr, 24, 20, 24, 20);
    cairo_fill(cr);
    cairo_surface_flush(big.surface);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            AssetCanvas cv = CanvasNew(24, 20);
            cairo_set_source_surface(cv.cr, big.surface, -24.0 * c, -20.0 * r);
            cairo_paint(cv.cr);
            SheetPlace(sheet, Numbered("frame", 3 * r + c), 52 + 26 * c, 69 + 22 * r, cv, AssetCutMask);
            CanvasFree(cv);
        }
    }
    CanvasFree(big);
}

// Keyboard key caps 100..102 (left cap, middle, right cap), 13 by 18, keyed.
void PaintKeyCaps(AssetSheet& sheet) {
    const AssetColour lip{30, 40, 66};
    for (int part = 0; part < 3; ++part) {
        AssetCanvas cv = CanvasNew(13, 18);
        cairo_t* cr = cv.cr;
        cairo_save(cr);
        // A cap 39 wide seen through the 13-pixel window of its part.
        cairo_translate(cr, -13.0 * part, 0);
        PathRoundRect(cr, 0, 0, 39, 18, 3.5);
        PaintColour(cr, lip);
        cairo_fill(cr);
        PathRoundRect(cr, 1, 1, 37, 14, 2.5);
        PaintLinear(cr, 0, 0, 0, 15, {{0.0, {150, 172, 214}}, {0.35, {92, 112, 160}}, {1.0, {70, 88, 134}}});
        PaintColour(cr, AssetWhite, 0.45);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, 3, 1.5);
        cairo_line_to(cr, 36, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        static const char* names[3] = {"key cap left", "key cap middle", "key cap right"};
        SheetPlace(sheet, names[part], 14 * part, 133, cv, AssetCutKeyed, lip);
        CanvasFree(cv);
    }
}

// Small dispenser boxes 20..25 and small bombs 26..28, 8 by 8.
void PaintSmallBoxes(AssetSheet& sheet) {
    for (int i = 0; i < 9; ++i) {
        AssetCanvas cv = CanvasNew(8, 8);
        cairo_t* cr = cv.cr;
        if (i < 6) {
            // The dark box is lifted a little so it still reads in the dark dispenser wells.
            AssetColour base = i == 5 ? AssetColour{92, 94, 108} : BoxColour(i);
            PaintColour(cr, i == 5 ? AssetColour{170, 176, 196} : ColourScale(base, 0.45));
            cairo_paint(cr);
            cairo_rectangle(cr, 1, 1, 6, 6);
            PaintLinear(cr, 0, 0, 8, 8,
                        {{0.0, ColourMix(base, AssetWhite, 0.45)}, {0.6, base}, {1.0, ColourScale(base, 0.7)}});
            PaintColour(cr, AssetWhite, 0.8);
            cairo_rectangle(cr, 2, 2, 2, 1);
            cairo_fill(cr);
        } else {
            PaintColour(cr, {40, 18, 20});
            cairo_paint(cr);
            cairo_pattern_t* g = cairo_pattern_create_radial(3, 4, 0.3, 4, 4.5, 3.5);
            PaintStop(g, 0.0, {170, 176, 200});
            PaintStop(g, 1.0, {14, 14, 24});
            cairo_set_source(cr, g);
            cairo_arc(cr, 3.8, 4.6, 3.1, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            const AssetColour spark[3] = {{255, 200, 80}, {255, 250, 200}, {255, 140, 40}};
            PaintColour(cr, spark[i - 6]);
            cairo_rectangle(cr, i == 7 ? 5.5 : 6, 0.5, i == 7 ? 2.5 : 1.5, i == 7 ? 2.5 : 1.5);
            cairo_fill(cr);
        }
        SheetPlace(sheet, i < 6 ? Numbered("small box", i) : Numbered("small bomb", i - 6), 42 + 8 * i, 133, cv,
                   AssetCutOpaque);
        CanvasFree(cv);
    }
}

// Image 50 serves twice: drawn in black under every box (only what lies
// outside the opaque box shows) and drawn in a warm colour over every bomb as
// its glow. So it is a halo: a soft shadow falling to the lower right around
// the cell, and only a faint veil over the cell itself, which the bomb shows
// through. The cell lies at (4, 5) to (28, 29) of the 35 by 36 mask.
void PaintShadowMask(AssetSheet& sheet) {
    AssetCanvas cv = CanvasNew(35, 36);
    cairo_surface_flush(cv.surface);
    unsigned char* data = cairo_image_surface_get_data(cv.surface);
    int stride = cairo_image_surface_get_stride(cv.surface);
    for (int j = 0; j < 36; ++j) {
        for (int i = 0; i < 35; ++i) {
            const double px = i + 0.5, py = j + 0.5;
            double a;
            if (px > 4 && px < 28 && py > 5 && py < 29) {
                // Over the cell: a round veil that brightens away from its centre.
                double r = std::hypot(px - 16.0, py - 17.0);
                double t = std::clamp((r - 6.0) / 9.0, 0.0, 1.0);
                a = 0.14 + 0.5 * t * t * (3 - 2 * t);
            } else {
                // Outside: a rounded shadow of the cell moved 2 pixels down and right.
                double dx = std::max(std::fabs(px - 18.0) - 8.0, 0.0);
                double dy = std::max(std::fabs(py - 19.0) - 8.0, 0.0);
                double d = std::max(std::sqrt(dx * dx + dy * dy) - 4.0, 0.0);
                a = 0.85 * std::exp(-(d * d) / 10.0);
            }
            if (i == 0 || j == 0 || i == 34 || j == 35) a = 0;
            uint32_t v = static_cast<uint32_t>(std::lround(a * 255)) << 24;
            reinterpret_cast<uint32_t*>(data + static_cast<size_t>(j) * stride)[i] = v;
        }
    }
    cairo_surface_mark_dirty(cv.surface);
    SheetPlace(sheet, "shadow and glow", 179, 92, cv, AssetCutMask);
    CanvasFree(cv);
}

// A four-pointed star of light.
void PaintStar(cairo_t* cr, double cx, double cy, double size, double angle, double alpha) {
    if (size <= 0.05) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, 0, 0, 0, size * 0.55);
    PaintStop(halo, 0.0, AssetWhite, 0.8 * alpha);
    PaintStop(halo, 1.0, AssetWhite, 0.0);
    cairo_set_source(cr, halo);
    cairo_arc(cr, 0, 0, size * 0.55, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    cairo_rotate(cr, angle);
    PaintColour(cr, AssetWhite, alpha);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_move_to(cr, 0, -size);
        cairo_curve_to(cr, size * 0.1, -size * 0.2, size * 0.2, -size * 0.1, 0, 0);
        cairo_curve_to(cr, -size * 0.2, -size * 0.1, -size * 0.1, -size * 0.2, 0, -size);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// Sparkle frames 11..19: a glint that opens, turns and closes.
void PaintSparkles(AssetSheet& sheet) {
    const double size[9] = {2.5, 4.5, 6.5, 7.5, 7.0, 6.0, 4.5, 3.0, 1.5};
    for (int f = 0; f < 9; ++f) {
        AssetCanvas cv = CanvasNew(16, 15);
        PaintColour(cv.cr, AssetBlack);
        cairo_paint(cv.cr);
        PaintStar(cv.cr, 8, 7.5, size[f], f * 0.12, 1.0);
        SheetPlace(sheet, Numbered("sparkle", f), 192 + 16 * (f % 3), 15 * (f / 3), cv, AssetCutLight);
        CanvasFree(cv);
    }
}

// Removal overlay 203..214, drawn over a cell from 4 pixels left of it and 8
// above: the fading box is swallowed by a flash of light, a ring swells
// from it, and sparks rise away and go out.
void PaintRemoval(AssetSheet& sheet) {
    const double cellX = 4, cellY = 8;  // the cell's corner in the overlay
    for (int f = 0; f < 12; ++f) {
        AssetCanvas cv = CanvasNew(32, 32);
        cairo_t* cr = cv.cr;
        PaintColour(cr, AssetBlack);
        cairo_paint(cr);
        const double cx = cellX + 12, cy = cellY + 12;
        // Flash over the cell: up quickly, then away.
        const double flash[12] = {0.55, 0.85, 1.0, 0.9, 0.7, 0.5, 0.32, 0.18, 0.08, 0.0, 0.0, 0.0};
        if (flash[f] > 0) {
            cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 2, cx, cy, 15);
            PaintStop(g, 0.0, {255, 255, 240}, flash[f]);
            PaintStop(g, 0.55, {255, 236, 170}, flash[f] * 0.8);
            PaintStop(g, 1.0, {255, 180, 80}, 0.0);
            cairo_set_source(cr, g);
            PathRoundRect(cr, cellX - 2, cellY - 2, 28, 28, 6);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        // A ring of light swelling out of the flash.
        if (f >= 1 && f <= 8) {
            double rt = (f - 1) / 7.0;
            cairo_set_line_width(cr, 2.4 - 1.4 * rt);
            cairo_arc(cr, cx, cy, 6 + 9 * rt, 0, 2 * M_PI);
            PaintColour(cr, {255, 244, 200}, 0.9 * (1 - rt) + 0.1);
            cairo_stroke(cr);
        }
        // Three sparks flung up and out at different speeds, so that they never
        // line up into a row; smaller and fainter as they fly.
        if (f >= 2) {
            double st = (f - 2) / 9.0;
            const double angles[3] = {-122, -86, -52}, speeds[3] = {15, 21, 12}, sizes[3] = {3.0, 3.6, 2.6};
            for (int s = 0; s < 3; ++s) {
                double ang = angles[s] * M_PI / 180.0;
                double dist = 6 + speeds[s] * st;
                double sx = cx + std::cos(ang) * dist, sy = cy + std::sin(ang) * dist - 3 * st;
                PaintStar(cr, sx, sy, sizes[s] * (1 - 0.55 * st), s * 0.5 + st, std::max(0.1, 1.0 - st * 0.9));
            }
        }
        SheetPlace(sheet, Numbered("removal", f), 32 * f, 151, cv, AssetCutLight);
        CanvasFree(cv);
    }
}

// The pointer hand (image 5): a white glove whose fingertip is the top-left corner.
void PaintHand(AssetSheet& sheet) {
    AssetCanvas cv = CanvasNew(41, 39);
    cairo_t* cr = cv.cr;
    const AssetColour outline{36, 28, 34};
    cairo_save(cr);
    cairo_translate(cr, 3.5, 2.5);
    cairo_rotate(cr, -0.62);
    // Built pointing straight up from a fingertip at (0, 0).
    cairo_new_path(cr);
    PathRoundRect(cr, -3.6, 0, 7.2, 22, 3.6);    // index finger
    PathRoundRect(cr, -4.0, 13, 18.5, 18, 5.5);  // palm
    PathRoundRect(cr, 2.8, 12.5, 6.2, 10, 3.0);  // middle finger
    PathRoundRect(cr, 8.4, 14.0, 6.0, 9, 3.0);   // ring finger
    PathRoundRect(cr, 13.5, 16.0, 5.4, 9, 2.7);  // little finger
    cairo_save(cr);
    cairo_translate(cr, -4.5, 22);
    cairo_rotate(cr, 0.9);
    PathRoundRect(cr, -2.8, -9, 5.6, 11, 2.8);  // thumb
    cairo_restore(cr);
    PaintColour(cr, outline);
    cairo_set_line_width(cr, 3.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    PaintLinear(cr, -4, 0, 16, 30, {{0.0, {255, 255, 255}}, {1.0, {206, 214, 232}}});
    // Knuckle creases and a cuff.
    cairo_set_line_width(cr, 1.0);
    PaintColour(cr, {120, 120, 150});
    cairo_move_to(cr, 3.0, 19.5);
    cairo_line_to(cr, 3.0, 23.0);
    cairo_move_to(cr, 8.6, 20.0);
    cairo_line_to(cr, 8.6, 23.5);
    cairo_move_to(cr, 13.6, 21.5);
    cairo_line_to(cr, 13.6, 24.5);
    cairo_stroke(cr);
    PathRoundRect(cr, -3.0, 30, 16.5, 5.5, 1.5);
    PaintColour(cr, outline);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    PaintColour(cr, {90, 150, 235});
    cairo_fill(cr);
    cairo_restore(cr);
    SheetPlace(sheet, "pointer hand", 384, 144, cv, AssetCutKeyed, outline);
    CanvasFree(cv);
}

// Message panel pieces 170..178: a rounded panel with a bright rim, sliced 3 by 3.
void PaintPanel(AssetSheet& sheet) {
    AssetCanvas big = CanvasNew(48, 48);
    cairo_t* cr = big.cr;
    PathRoundRect(cr, 0.5, 0.5, 47, 47, 9);
    PaintColour(cr, AssetWhite, 0.95);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.0);
    PathRoundRect(cr, 1.5, 1.5, 45, 45, 8);
    PaintColour(cr, AssetWhite, 1.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_stroke(cr);
    cairo_surface_flush(big.surface);
    for (int i = 0; i < 9; ++i) {
        AssetCanvas cv = CanvasNew(16, 16);
        cairo_set_source_surface(cv.cr, big.surface, -16.0 * (i % 3), -16.0 * (i / 3));
        cairo_paint(cv.cr);
        SheetPlace(sheet, Numbered("panel", i), 384, 16 * i, cv, AssetCutMask);
        CanvasFree(cv);
    }
    CanvasFree(big);
}

// Version glyphs 191..202: 'v', '.', '0'..'9' in 7 by 11 cells, keyed.
void PaintVersionGlyphs(AssetSheet& sheet) {
    const char* glyphs = "v.0123456789";
    const AssetColour edge{150, 160, 180};
    for (int i = 0; i < 12; ++i) {
        AssetCanvas cv = CanvasNew(7, 11);
        cairo_t* cr = cv.cr;
        char text[2] = {glyphs[i], 0};
        // Digits 5 pixels wide, so that at the title's 6-pixel advance they do not touch.
        TextUse(cr, "DejaVuSansCondensed-Bold.ttf", 9);
        PaintColour(cr, AssetWhite);
        TextPath(cr, 0, 9, text);
        cairo_fill(cr);
        SheetPlace(sheet, std::string("version ") + glyphs[i], 240 + 8 * i, 140, cv, AssetCutKeyed, edge);
        CanvasFree(cv);
    }
}

// ----- Instruction pictures (72 by 70, opaque) -----

bool PicturesMarked = false;  // paint the Box Marks signs on the pictures' boxes

void PictureBox(cairo_t* cr, double x, double y, double s, int colour) {
    PaintGlossyBox(cr, x, y, s, BoxColour(colour));
    if (PicturesMarked) PaintBoxMark(cr, x, y, s, colour);
}

void PictureBackground(cairo_t* cr) {
    PaintLinear(cr, 0, 0, 0, 70, {{0.0, {30, 48, 92}}, {1.0, {14, 22, 48}}}, PaintFillAll);
    cairo_set_line_width(cr, 1.0);
    PaintColour(cr, {170, 230, 255}, 0.9);
    cairo_rectangle(cr, 0.5, 0.5, 71, 69);
    cairo_stroke(cr);
}

// A small grid of cols by rows cells of size s at (x, y); cells[] holds colour + 1 or 0.
void PictureGrid(cairo_t* cr, double x, double y, int cols, int rows, double s, const int* cells) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            int v = cells ? cells[r * cols + c] : 0;
            if (v == 0)
                PaintLevelTile(cr, x + c * s, y + r * s, s, 1, (r + c) % 2);
            else if (v == 7)
                PaintBlocker(cr, x + c * s, y + r * s, s);
            else
                PictureBox(cr, x + c * s, y + r * s, s, v - 1);
        }
    }
}

void PictureArrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double ang = std::atan2(y1 - y0, x1 - x0);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, pass ? 2.0 : 4.0);
        PaintColour(cr, pass ? AssetColour{255, 236, 120} : AssetColour{20, 20, 30}, pass ? 1.0 : 0.7);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1 - std::cos(ang) * 3, y1 - std::sin(ang) * 3);
        cairo_stroke(cr);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x1 - std::cos(ang - 0.5) * 7, y1 - std::sin(ang - 0.5) * 7);
        cairo_line_to(cr, x1 - std::cos(ang + 0.5) * 7, y1 - std::sin(ang + 0.5) * 7);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void PictureHand(cairo_t* cr, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_rotate(cr, -0.5);
    PathRoundRect(cr, -3.2, 0, 6.4, 18, 3.2);
    PathRoundRect(cr, -3.6, 11, 16, 15, 5);
    PaintColour(cr, {36, 28, 34});
    cairo_set_line_width(cr, 2.4);
    cairo_stroke_preserve(cr);
    PaintColour(cr, {250, 250, 255});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Page 1, left: pick a shape up from a dispenser.
void PaintPicturePick(cairo_t* cr) {
    PictureBackground(cr);
    const int grid[5 * 3] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0};
    PictureGrid(cr, 11, 6, 5, 3, 10, grid);
    // The dispenser strip with two small shapes.
    PaintColour(cr, {8, 12, 28});
    PathRoundRect(cr, 4, 46, 64, 20, 4);
    cairo_fill(cr);
    PaintColour(cr, {170, 230, 255}, 0.6);
    cairo_set_line_width(cr, 1.0);
    PathRoundRect(cr, 4.5, 46.5, 63, 19, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        PictureBox(cr, 12 + 6 * i, 53, 6, 1);
    }
    PictureBox(cr, 48, 50, 6, 0);
    PictureBox(cr, 48, 56, 6, 0);
    PictureBox(cr, 54, 56, 6, 0);
    PictureArrow(cr, 52, 44, 44, 22);
    // The fingertip on the shape's corner, the hand below it, so the shape stays in view.
    PictureHand(cr, 59, 61, 0.6);
}

// Page 1, right: turn the carried shape.
void PaintPictureTurn(cairo_t* cr) {
    PictureBackground(cr);
    // Before: an L lying flat; after: the same L standing.
    const double s = 9;
    PictureBox(cr, 6, 20, s, 3);
    PictureBox(cr, 6 + s, 20, s, 3);
    PictureBox(cr, 6 + 2 * s, 20, s, 3);
    PictureBox(cr, 6 + 2 * s, 20 + s, s, 3);
    PictureBox(cr, 50, 12, s, 3);
    PictureBox(cr, 50, 12 + s, s, 3);
    PictureBox(cr, 50, 12 + 2 * s, s, 3);
    PictureBox(cr, 50 - s, 12 + 2 * s, s, 3);
    // A curved arrow of turning.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_set_line_width(cr, pass ? 2.2 : 4.2);
        PaintColour(cr, pass ? AssetColour{255, 236, 120} : AssetColour{20, 20, 30}, pass ? 1.0 : 0.7);
        cairo_arc(cr, 36, 52, 13, M_PI * 1.05, M_PI * 1.9);
        cairo_stroke(cr);
        double ex = 36 + 13 * std::cos(M_PI * 1.9), ey = 52 + 13 * std::sin(M_PI * 1.9);
        cairo_move_to(cr, ex + 4, ey - 1);
        cairo_line_to(cr, ex - 3, ey - 4);
        cairo_line_to(cr, ex, ey + 4);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    PictureHand(cr, 30, 58, 0.5);
}

// Page 2, left: a shape drops in to finish a row.
void PaintPictureFill(cairo_t* cr) {
    PictureBackground(cr);
    int grid[6 * 5] = {0};
    for (int c = 0; c < 6; ++c) grid[4 * 6 + c] = c == 3 || c == 4 ? 0 : 1 + (c % 3);
    grid[3 * 6 + 0] = 2;
    grid[3 * 6 + 5] = 5;
    grid[2 * 6 + 5] = 5;
    PictureGrid(cr, 6, 6, 6, 5, 10, grid);
    // The carried shape above its gap, with its shadow.
    PaintColour(cr, {0, 0, 0}, 0.35);
    cairo_rectangle(cr, 38, 26, 18, 10);  // stops short of the pink column beside it
    cairo_fill(cr);
    // Yellow, a colour found nowhere on the grid, so it never reads as part of the pink column.
    PictureBox(cr, 36, 24, 10, 3);
    PictureBox(cr, 46, 24, 10, 3);
    PictureArrow(cr, 46, 38, 46, 50);
    PaintColour(cr, {255, 255, 255}, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_rectangle(cr, 36.5, 46.5, 19, 9);
    cairo_stroke(cr);
    TextUse(cr, "DejaVuSans-Bold.ttf", 9);
    PaintColour(cr, {255, 236, 120});
    TextPath(cr, 6, 66, "make a line");
    cairo_fill(cr);
}

// Page 2, right: the full row is removed in a flash of light, with points.
void PaintPictureClear(cairo_t* cr) {
    PictureBackground(cr);
    int grid[6 * 5] = {0};
    grid[3 * 6 + 0] = 2;
    grid[3 * 6 + 5] = 5;
    grid[2 * 6 + 5] = 5;
    PictureGrid(cr, 6, 6, 6, 5, 10, grid);
    // The removed row glows.
    cairo_rectangle(cr, 6, 46, 60, 10);
    PaintLinear(cr, 0, 46, 0, 56,
                {{0.0, {255, 255, 255}, 0.2}, {0.5, {255, 250, 210}, 0.95}, {1.0, {255, 255, 255}, 0.2}});
    for (int i = 0; i < 5; ++i) PaintStar(cr, 12 + 12 * i, 44 - 3 * (i % 2), 4.5, 0.3 * i, 1.0);
    TextUse(cr, "DejaVuSans-Bold.ttf", 12);
    const char* pts = "+90";
    double w = TextAdvance(cr, pts);
    TextPath(cr, 36 - w / 2, 24, pts);
    PaintColour(cr, {20, 20, 40});
    cairo_set_line_width(cr, 3.0);
    cairo_stroke_preserve(cr);
    PaintColour(cr, {255, 236, 120});
    cairo_fill(cr);
    TextUse(cr, "DejaVuSans-Bold.ttf", 9);
    PaintColour(cr, {255, 236, 120});
    TextPath(cr, 6, 66, "line cleared!");
    cairo_fill(cr);
}

void PaintInstructionPictures(AssetSheet& sheet) {
    void (*painters[4])(cairo_t*) = {PaintPicturePick, PaintPictureTurn, PaintPictureFill, PaintPictureClear};
    static const char* names[4] = {"picture pick", "picture turn", "picture fill", "picture clear"};
    for (int marked = 0; marked < 2; ++marked) {
        PicturesMarked = marked != 0;
        for (int i = 0; i < 4; ++i) {
            AssetCanvas cv = CanvasNew(72, 70);
            painters[i](cv.cr);
            // The marked pictures go in the row below the sheet's first 184 rows.
            const int x = marked ? 72 * i : 240 + 72 * (i % 2), y = marked ? 208 : 70 * (i / 2);
            SheetPlace(sheet, std::string(marked ? "marked " : "") + names[i], x, y, cv, AssetCutOpaque, {14, 22, 48});
            CanvasFree(cv);
        }
    }
    PicturesMarked = false;
}

// The Box Marks boxes: the six 24-pixel boxes and the six 8-pixel dispenser
// boxes again, each with its colour's sign, in the row at y 184.
void PaintMarkedBoxes(AssetSheet& sheet) {
    for (int c = 0; c < 6; ++c) {
        AssetCanvas cv = CanvasNew(24, 24);
        PaintGlossyBox(cv.cr, 0, 0, 24, BoxColour(c));
        PaintBoxMark(cv.cr, 0, 0, 24, c);
        SheetPlace(sheet, Numbered("marked box", c), 24 * c, 184, cv, AssetCutOpaque);
        CanvasFree(cv);
    }
    for (int c = 0; c < 6; ++c) {
        AssetCanvas cv = CanvasNew(8, 8);
        const AssetColour base = c == 5 ? AssetColour{92, 94, 108} : BoxColour(c);
        PaintColour(cv.cr, c == 5 ? AssetColour{170, 176, 196} : ColourScale(base, 0.45));
        cairo_paint(cv.cr);
        cairo_rectangle(cv.cr, 1, 1, 6, 6);
        PaintColour(cv.cr, base);
        cairo_fill(cv.cr);
        PaintBoxMark(cv.cr, 0, 0, 8, c);
        SheetPlace(sheet, Numbered("marked small box", c), 144 + 8 * c, 184, cv, AssetCutOpaque);
        CanvasFree(cv);
    }
}

}  // namespace

AssetSheet PaintSpriteSheet() {
    AssetSheet sheet = SheetNew("zentile-pda.kvp", 432, 278);
    PaintShadowMask(sheet);
    PaintFooter(sheet);
    PaintVersionGlyphs(sheet);
    PaintPanel(sheet);
    PaintKeyCaps(sheet);
    PaintSmallBoxes(sheet);
    PaintFrontEndFrame(sheet);
    PaintBoxes(sheet);
    PaintSeams(sheet);
    PaintSparkles(sheet);
    PaintRemoval(sheet);
    PaintHand(sheet);
    PaintButtons(sheet);
    PaintInstructionPictures(sheet);
    PaintMarkedBoxes(sheet);
    return sheet;
}
