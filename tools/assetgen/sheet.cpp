// Sheets, canvases, placement modes and shared painting helpers.
#include "assetgen/assetgen.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

// Builds RGB asset sheets by painting with cairo and converting the result. The drawing helpers
// paint onto a canvas from CanvasNew; SheetPlace then reads the canvas's premultiplied pixels,
// turns them into opaque RGB by the rule of the cut kind, and writes them through SheetSet, which
// keeps ordinary colours clear of the key colour that a new sheet is filled with. Each placement
// also appends a named cut, so pixels and layout data grow together. The box, blocker, bomb and
// tile painters work in units of one twenty-fourth of the side, so one set of proportions serves
// different sizes. Text depends on file-wide FreeType faces: TextFacesOpen must succeed before
// TextUse can select one, and canvases must be freed before TextFacesClose.
AssetSheet SheetNew(const std::string& fileName, int width, int height) {
    AssetSheet sheet;
    sheet.fileName = fileName;
    sheet.width = width;
    sheet.height = height;
    sheet.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < sheet.rgb.size(); i += 3) {
        sheet.rgb[i] = AssetKey.r;
        sheet.rgb[i + 1] = AssetKey.g;
        sheet.rgb[i + 2] = AssetKey.b;
    }
    return sheet;
}

// Reads outside the sheet yield the key colour, so callers looking past an edge see the same value
// as unpainted background and need no bounds check of their own.
AssetColour SheetGet(const AssetSheet& sheet, int x, int y) {
    if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height) return AssetKey;
    const uint8_t* p = &sheet.rgb[(static_cast<size_t>(y) * sheet.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// Writes outside the sheet are dropped, so a canvas may overhang an edge. The colour arrives by
// value, so the adjustment near the key changes only what is stored, not the caller's copy.
void SheetSet(AssetSheet& sheet, int x, int y, AssetColour c) {
    if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height) return;
    // An exact key colour must pass through untouched, because that is how SheetPlace writes the
    // see-through parts of a keyed cut. A colour that is merely close gets its green raised:
    // within 15 of the key in red and blue and with green 5, it is stored with green 12.
    bool isKey = c.r == AssetKey.r && c.g == AssetKey.g && c.b == AssetKey.b;
    // The game packs to 565 after error diffusion that can add up to 7 to a
    // channel, so keep a margin around the key's 565 cell.
    if (!isKey && std::abs(c.r - AssetKey.r) < 16 && c.g < 12 && std::abs(c.b - AssetKey.b) < 16) c.g = 12;
    uint8_t* p = &sheet.rgb[(static_cast<size_t>(y) * sheet.width + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

// The new surface starts fully transparent, so whatever is left unpainted has alpha 0 and becomes
// the key colour in a keyed cut. The caller owns both cairo objects and must hand the canvas to
// CanvasFree.
AssetCanvas CanvasNew(int width, int height) {
    AssetCanvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    canvas.cr = cairo_create(canvas.surface);
    cairo_set_antialias(canvas.cr, CAIRO_ANTIALIAS_GRAY);
    return canvas;
}

// The context holds its own reference to the surface, so both must be released before the pixels
// go. Clearing the pointers makes a second call on the same canvas harmless.
void CanvasFree(AssetCanvas& canvas) {
    if (canvas.cr) cairo_destroy(canvas.cr);
    if (canvas.surface) cairo_surface_destroy(canvas.surface);
    canvas.cr = nullptr;
    canvas.surface = nullptr;
}

// Maps coverage to the grey stored in a mask cut. Alpha 0 stays exactly black, while alpha 1
// already gives 4, 128 gives 127 and 255 gives 250, so the clamp does not bite for 8-bit input.
uint8_t MaskGrey(int alpha) {
    if (alpha <= 0) return 0;
    // The game's brightness alpha is (r + g + b) * 10 / 29 of the 565 pixel,
    // whose channels lose their low bits: aim a little high to meet it.
    int g = static_cast<int>(alpha * 29.0 / 30.0 + 3.5);
    return static_cast<uint8_t>(std::clamp(g, 0, 255));
}

// Records the rectangle without touching pixels, so it can also describe an area that was drawn
// directly with SheetSet.
void SheetAddCut(AssetSheet& sheet, const std::string& name, int x, int y, int w, int h, AssetCutKind kind) {
    sheet.cuts.push_back({name, x, y, w, h, kind});
}

// Copies a canvas to the sheet with its top-left corner at x, y and records the cut. The canvas
// stays alive and still belongs to the caller. The recorded size is the canvas's full size,
// whatever SheetSet drops at the edges.
void SheetPlace(AssetSheet& sheet, const std::string& name, int x, int y, AssetCanvas& canvas, AssetCutKind kind,
                AssetColour edge) {
    // cairo may hold back drawing; the flush makes the pixel memory current before it is read
    // directly.
    cairo_surface_flush(canvas.surface);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    int stride = cairo_image_surface_get_stride(canvas.surface);
    for (int j = 0; j < canvas.height; ++j) {
        // Rows are located by the stride, since cairo may pad them beyond width * 4 bytes. An
        // ARGB32 pixel is a native-endian 32-bit word, so reading whole words lets the shifts
        // below work in either byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(j) * stride);
        for (int i = 0; i < canvas.width; ++i) {
            uint32_t px = row[i];
            int a = static_cast<int>(px >> 24);
            int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;  // premultiplied
            // The colour already includes its alpha, so only the background is weighted.
            // Premultiplied channels do not exceed a, hence the sum fits in a byte: black at alpha
            // 128 over white gives 0 + 255 * 127 / 255 = 127.
            auto over = [&](AssetColour bg) {
                return AssetColour{static_cast<uint8_t>(r + bg.r * (255 - a) / 255),
                                   static_cast<uint8_t>(g + bg.g * (255 - a) / 255),
                                   static_cast<uint8_t>(b + bg.b * (255 - a) / 255)};
            };
            AssetColour out;
            switch (kind) {
            case AssetCutKeyed:
                // A keyed cut has no partial transparency, so coverage is cut at half. Pixels that
                // stay are blended with the edge colour, which tints the antialiased rim instead
                // of letting the key colour bleed into it.
                out = a >= 128 ? over(edge) : AssetKey;
                break;
            case AssetCutMask: {
                // Only coverage survives in a mask; the colour painted on the canvas has no
                // effect.
                uint8_t grey = MaskGrey(a);
                out = {grey, grey, grey};
                break;
            }
            case AssetCutLight:
                // Over black the background term vanishes, leaving the premultiplied colour
                // itself, so faint pixels simply become darker.
                out = over({0, 0, 0});
                break;
            default:
                out = over(edge);
                break;
            }
            SheetSet(sheet, x + i, y + j, out);
        }
    }
    SheetAddCut(sheet, name, x, y, canvas.width, canvas.height, kind);
}

// ---------------------------------------------------------------------------

void PaintColour(cairo_t* cr, AssetColour c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is limited to half the shorter side, otherwise opposite corners would overlap: a
    // 10 by 4 box asked for radius 5 gets 2.
    r = std::min(r, std::min(w, h) / 2);
    // Starting a new sub-path prevents a stray line from the current point to the first arc. The
    // arcs run clockwise on screen from the top right, and cairo joins them with the straight
    // sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

AssetColour ColourScale(AssetColour c, double f) {
    // Adding 0.5 rounds to nearest, and clamping comes before the narrowing so that bright results
    // saturate instead of wrapping: 200 scaled by 1.5 is 300 and is stored as 255.
    auto ch = [f](int v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(v * f + 0.5), 0, 255)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// Moves from a at t = 0 to b at t = 1, channel by channel. For example 106 mixed towards 255 at
// 0.7 is 106 + 104.3, stored as 210. Values of t outside that range extrapolate and are then
// clamped.
AssetColour ColourMix(AssetColour a, AssetColour b, double t) {
    auto ch = [t](int u, int v) {
        return static_cast<uint8_t>(std::clamp(static_cast<int>(u + (v - u) * t + 0.5), 0, 255));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

void PaintStop(cairo_pattern_t* p, double at, AssetColour c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void PaintLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
                 std::initializer_list<PaintGradientStop> stops, PaintFillMode mode) {
    // The gradient runs along the line between the two points in user coordinates, independent of
    // the shape being filled, and its end colours continue past both ends.
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const PaintGradientStop& s : stops) PaintStop(g, s.at, s.colour, s.alpha);
    // The context takes its own reference to the pattern, so destroying ours at the end is
    // correct. The gradient stays the current source until another is set.
    cairo_set_source(cr, g);
    // Filling all covers the whole clip region and ignores the path. Preserving keeps the path so
    // the caller can stroke it afterwards; otherwise the fill consumes it.
    if (mode == PaintFillAll)
        cairo_paint(cr);
    else if (mode == PaintFillPreserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Draws a light line up the left side and along the top, then a dark one along the bottom and up
// the right side. Line width and source stay changed afterwards, so callers wrap it in a save and
// restore.
void PaintBevel(cairo_t* cr, double x, double y, double s, double inset, double width, double light, double shade) {
    // The lines stop short of the far corners so light and shade meet cleanly.
    const double k = s / 24.0, end = inset + 0.6 * k;
    cairo_set_line_width(cr, width);
    PaintColour(cr, {255, 255, 255}, light);
    cairo_move_to(cr, x + inset, y + s - end);
    cairo_line_to(cr, x + inset, y + inset);
    cairo_line_to(cr, x + s - end, y + inset);
    cairo_stroke(cr);
    PaintColour(cr, {0, 0, 0}, shade);
    cairo_move_to(cr, x + end, y + s - inset);
    cairo_line_to(cr, x + s - inset, y + s - inset);
    cairo_line_to(cr, x + s - inset, y + end);
    cairo_stroke(cr);
}

AssetColour BoxColour(int colour) {
    // Close to the seam tints, so that a seam drawn in the tint joins two boxes.
    static const AssetColour colours[6] = {
        {228, 106, 90}, {100, 130, 246}, {66, 200, 68}, {242, 228, 96}, {232, 116, 228}, {58, 58, 66},
    };
    // Out-of-range indices take the nearest entry, so 9 gives the dark box and -1 the first
    // colour.
    return colours[std::clamp(colour, 0, 5)];
}

void PaintBoxMark(cairo_t* cr, double x, double y, double s, int colour) {
    // The same clamp as in BoxColour, done here as well because the choice of sign and the
    // dark-box test also use the index.
    colour = std::clamp(colour, 0, 5);
    const AssetColour base = BoxColour(colour);
    const bool darkBox = colour == 5;
    // The sign is dark on coloured boxes and light on the dark one, with the rim going the
    // opposite way.
    const AssetColour ink = darkBox ? AssetColour{236, 236, 244} : ColourScale(base, 0.22);
    const AssetColour rim = darkBox ? AssetColour{20, 20, 24} : ColourMix(base, {255, 255, 255}, 0.7);
    const double cx = x + s / 2, cy = y + s / 2 + s * 0.02;
    const double r = s * (s < 12 ? 0.3 : 0.24);  // half the mark's size; small boxes get a bolder mark
    // The line never gets thinner than one unit: at side 24 it is 2.16, at side 10 it would be 0.9
    // and becomes 1.
    const double line = std::max(1.0, s * 0.09);
    cairo_save(cr);
    // cairo_save does not cover the path, so leftovers from the caller have to be cleared or they
    // would be painted with the mark.
    cairo_new_path(cr);
    bool stroked = false;
    switch (colour) {
    case 0:  // circle
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        break;
    case 1:  // five-pointed star (a cross would read as the blocker's)
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart alternate between the tips and the notches. The first
            // angle is -90 degrees, which points up because y grows downwards.
            const double a = -M_PI / 2 + i * M_PI / 5, d = (i % 2 ? 0.5 : 1.25) * r;
            if (i == 0)
                cairo_move_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
            else
                cairo_line_to(cr, cx + d * std::cos(a), cy + d * std::sin(a));
        }
        cairo_close_path(cr);
        break;
    case 2:  // triangle
        cairo_move_to(cr, cx, cy - r * 1.1);
        cairo_line_to(cr, cx + r * 1.1, cy + r * 0.9);
        cairo_line_to(cr, cx - r * 1.1, cy + r * 0.9);
        cairo_close_path(cr);
        break;
    case 3:  // hollow square
        cairo_rectangle(cr, cx - r * 0.9, cy - r * 0.9, r * 1.8, r * 1.8);
        stroked = true;
        break;
    case 4:  // diamond
        cairo_move_to(cr, cx, cy - r * 1.2);
        cairo_line_to(cr, cx + r * 1.2, cy);
        cairo_line_to(cr, cx, cy + r * 1.2);
        cairo_line_to(cr, cx - r * 1.2, cy);
        cairo_close_path(cr);
        break;
    default:  // ring
        cairo_arc(cr, cx, cy, r * 0.95, 0, 2 * M_PI);
        stroked = true;
        break;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The rim first, wider, then the ink: the sign stands out on any box.
    PaintColour(cr, rim, 0.9);
    // Half the stroke lies on either side of the outline. For a filled sign the ink hides the
    // inner half; for a stroked one the rim is 2.2 lines wide under ink of 1.2 or 1.6, so a border
    // remains on both sides.
    cairo_set_line_width(cr, (stroked ? line : 0) + line * 1.2);
    cairo_stroke_preserve(cr);
    PaintColour(cr, ink);
    if (stroked) {
        cairo_set_line_width(cr, line * (s < 12 ? 1.2 : 1.6));
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void PaintGlossyBox(cairo_t* cr, double x, double y, double s, AssetColour base) {
    // One unit is a twenty-fourth of the side, so the measures below read as pixels of a 24-pixel
    // box.
    const double k = s / 24.0;
    cairo_save(cr);
    // Dark rim, then the body with a diagonal gradient.
    PaintColour(cr, ColourScale(base, 0.38));
    cairo_rectangle(cr, x, y, s, s);
    cairo_fill(cr);
    // The body is inset by one unit, which leaves the dark square visible as a rim and in the
    // rounded corners.
    PathRoundRect(cr, x + 1 * k, y + 1 * k, s - 2 * k, s - 2 * k, 2.5 * k);
    PaintLinear(cr, x, y, x + s, y + s,
                {{0.0, ColourMix(base, {255, 255, 255}, 0.35)}, {0.5, base}, {1.0, ColourScale(base, 0.62)}});
    PaintBevel(cr, x, y, s, 2.2 * k, 1.6 * k, 0.55, 0.30);
    // Soft inner shade towards the lower right.
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(x + s * 0.38, y + s * 0.36, s * 0.1, x + s * 0.5, y + s * 0.5, s * 0.62);
    PaintStop(shade, 0.0, {0, 0, 0}, 0.0);
    PaintStop(shade, 1.0, {0, 0, 0}, 0.22);
    cairo_set_source(cr, shade);
    PathRoundRect(cr, x + 3 * k, y + 3 * k, s - 6 * k, s - 6 * k, 2 * k);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Gloss: a bright lens across the upper half.
    cairo_save(cr);
    cairo_translate(cr, x + s * 0.5, y + s * 0.3);
    cairo_scale(cr, s * 0.36, s * 0.2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    PaintLinear(cr, x, y + 3 * k, x, y + s * 0.55, {{0.0, {255, 255, 255}, 0.75}, {1.0, {255, 255, 255}, 0.05}});
    // A small specular point near the top-left corner.
    PaintColour(cr, {255, 255, 255}, 0.9);
    cairo_arc(cr, x + 5.5 * k, y + 5.5 * k, 1.3 * k, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintBlocker(cairo_t* cr, double x, double y, double s) {
    const double k = s / 24.0;
    cairo_save(cr);
    PaintColour(cr, {28, 30, 36});
    cairo_rectangle(cr, x, y, s, s);
    cairo_fill(cr);
    // The inset leaves one unit of the dark base visible around the metal plate.
    cairo_rectangle(cr, x + 1 * k, y + 1 * k, s - 2 * k, s - 2 * k);
    PaintLinear(cr, x, y, x + s, y + s,
                {{0.0, {186, 192, 204}}, {0.45, {120, 126, 138}}, {0.55, {140, 146, 158}}, {1.0, {70, 74, 84}}});
    // Brushed streaks.
    cairo_set_line_width(cr, 0.6 * k);
    for (int i = 0; i < 7; ++i) {
        double t = (i + 0.5) / 7.0;
        // Alternate streaks are stronger, 0.16 against 0.10, and each climbs two units from left
        // to right.
        PaintColour(cr, {255, 255, 255}, 0.10 + 0.06 * (i % 2));
        cairo_move_to(cr, x + 2 * k, y + s * t);
        cairo_line_to(cr, x + s - 2 * k, y + s * t - 2 * k);
        cairo_stroke(cr);
    }
    // Heavy X brace in relief.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass is a shadow moved down and right; the second lays the brace itself over
        // it.
        double off = pass == 0 ? 0.8 * k : 0.0;
        cairo_set_line_width(cr, 3.2 * k);
        if (pass == 0)
            PaintColour(cr, {20, 22, 28}, 0.75);
        else
            PaintColour(cr, {96, 100, 112});
        // Both bars go into one path and one stroke, so the translucent shadow is not applied
        // twice where they cross.
        cairo_move_to(cr, x + 6 * k + off, y + 6 * k + off);
        cairo_line_to(cr, x + s - 6 * k + off, y + s - 6 * k + off);
        cairo_move_to(cr, x + s - 6 * k + off, y + 6 * k + off);
        cairo_line_to(cr, x + 6 * k + off, y + s - 6 * k + off);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 1.0 * k);
    PaintColour(cr, {220, 224, 232}, 0.55);
    cairo_move_to(cr, x + 6 * k, y + 5.6 * k);
    cairo_line_to(cr, x + s - 6.4 * k, y + s - 6.8 * k);
    cairo_stroke(cr);
    // Bevel and four rivets.
    PaintBevel(cr, x, y, s, 1.6 * k, 1.2 * k, 0.45, 0.45);
    // Rivet centres in twenty-fourths of the side, mirrored about the middle: 4.2 and 24 - 4.2 =
    // 19.8.
    const double rv[4][2] = {{4.2, 4.2}, {19.8, 4.2}, {4.2, 19.8}, {19.8, 19.8}};
    for (auto& p : rv) {
        // The inner circle sits half a unit up and to the left, so the rivets look lit from the
        // same side as the bevel.
        cairo_pattern_t* rivet = cairo_pattern_create_radial(x + (p[0] - 0.5) * k, y + (p[1] - 0.5) * k, 0.2 * k,
                                                             x + p[0] * k, y + p[1] * k, 1.8 * k);
        PaintStop(rivet, 0.0, {250, 250, 255});
        PaintStop(rivet, 1.0, {60, 62, 70});
        cairo_set_source(cr, rivet);
        cairo_arc(cr, x + p[0] * k, y + p[1] * k, 1.6 * k, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(rivet);
    }
    cairo_restore(cr);
}

// Only the spark depends on the frame; the body, cap and fuse are redrawn identically. Frames must
// not be negative, since the remainder indexes the tables below.
void PaintBomb(cairo_t* cr, double x, double y, double s, int frame, bool withCell) {
    const double k = s / 24.0;
    cairo_save(cr);
    if (withCell) {
        // A dark cell of its own, so the bomb can be copied opaque onto the board.
        cairo_pattern_t* cell = cairo_pattern_create_radial(x + s / 2, y + s / 2, 1, x + s / 2, y + s / 2, s * 0.75);
        PaintStop(cell, 0.0, {92, 40, 36});
        PaintStop(cell, 1.0, {30, 16, 20});
        cairo_set_source(cr, cell);
        cairo_rectangle(cr, x, y, s, s);
        cairo_fill(cr);
        cairo_pattern_destroy(cell);
        PaintColour(cr, {255, 150, 90}, 0.35);
        cairo_set_line_width(cr, 1.0 * k);
        cairo_rectangle(cr, x + 0.5 * k, y + 0.5 * k, s - 1 * k, s - 1 * k);
        cairo_stroke(cr);
    }
    // The body sits low and left of centre to make room for the fuse, which puts the spark at
    // about (19.9, 1.4) in a box of side 24.
    const double cx = x + 11.5 * k, cy = y + 14.3 * k, r = 8.3 * k;
    // Body: a deep blue-black sphere with a bright rim light.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - 2.6 * k, cy - 2.8 * k, 0.5 * k, cx, cy, r);
    PaintStop(body, 0.0, {150, 160, 190});
    PaintStop(body, 0.35, {56, 60, 82});
    PaintStop(body, 1.0, {12, 12, 20});
    cairo_set_source(cr, body);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    PaintColour(cr, {255, 255, 255}, 0.85);
    cairo_arc(cr, cx - 2.8 * k, cy - 3.0 * k, 1.4 * k, 0, 2 * M_PI);
    cairo_fill(cr);
    // Cap and fuse.
    PaintColour(cr, {140, 130, 110});
    cairo_rectangle(cr, cx + 2.6 * k, cy - r - 0.4 * k, 3.6 * k, 3.0 * k);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.4 * k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    PaintColour(cr, {214, 190, 140});
    cairo_move_to(cr, cx + 4.4 * k, cy - r - 0.2 * k);
    cairo_curve_to(cr, cx + 5.5 * k, cy - r - 3 * k, cx + 7.5 * k, cy - r - 2.5 * k, cx + 8.2 * k, cy - r - 4.2 * k);
    cairo_stroke(cr);
    // The spark at the fuse's end changes with the frame.
    const double sx = cx + 8.4 * k, sy = cy - r - 4.6 * k;
    const double glowR[3] = {3.0, 4.2, 3.5};
    const AssetColour core[3] = {{255, 240, 160}, {255, 255, 220}, {255, 200, 110}};
    cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, 0, sx, sy, glowR[frame % 3] * k);
    PaintStop(glow, 0.0, core[frame % 3], 1.0);
    PaintStop(glow, 0.45, {255, 150, 40}, 0.8);
    // The outer stop has alpha 0 at the radius of the arc filled below, so the glow fades out
    // without a visible edge.
    PaintStop(glow, 1.0, {255, 80, 0}, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, sx, sy, glowR[frame % 3] * k, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.7 * k);
    PaintColour(cr, {255, 250, 200}, 0.9);
    for (int i = 0; i < 4; ++i) {
        // Four rays a quarter turn apart advance 30 degrees per frame. After three frames they
        // have turned 90 degrees and coincide with the first set, so frames 0 to 2 loop without a
        // jump.
        double ang = (i * 90 + frame * 30 + 20) * M_PI / 180.0;
        double len = (frame == 1 ? 3.6 : 2.6) * k;
        cairo_move_to(cr, sx + std::cos(ang) * 0.8 * k, sy + std::sin(ang) * 0.8 * k);
        cairo_line_to(cr, sx + std::cos(ang) * len, sy + std::sin(ang) * len);
        cairo_stroke(cr);
    }
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

// Level palette: hue turns from ocean blue through teal, green, gold, copper,
// crimson and violet as the levels rise, while the patterns change.
static AssetColour Hsv(double h, double s, double v) {
    // fmod keeps the sign of its argument, so a negative hue needs one more turn: level 11 asks
    // for -18 and gets 342.
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    // c is the spread between the strongest and weakest channel, and xx is the middle channel,
    // rising and falling across each pair of 60-degree sectors.
    double c = v * s, hp = h / 60.0, xx = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = xx;
    else if (hp < 2)
        r = xx, g = c;
    else if (hp < 3)
        g = c, b = xx;
    else if (hp < 4)
        g = xx, b = c;
    else if (hp < 5)
        r = xx, b = c;
    else
        r = c, b = xx;
    // Adding m lifts all channels so that the strongest equals v. Hue 212, saturation 0.57 and
    // value 0.40 give c = 0.228, xx = 0.1064 and m = 0.172, which comes out as (44, 71, 102).
    double m = v - c;
    auto ch = [m](double u) { return static_cast<uint8_t>(std::clamp(static_cast<int>((u + m) * 255 + 0.5), 0, 255)); };
    return {ch(r), ch(g), ch(b)};
}

void PaintLevelTile(cairo_t* cr, double x, double y, double s, int level, int which) {
    const double k = s / 24.0;
    // Levels count from 1: level 1 has hue 212 and level 2 has 189. The pattern repeats after
    // eight levels but the hue does not, so level 9 reuses the inset square at hue 28.
    const double hue = 212.0 - (level - 1) * 23.0;
    // Variant 0 is a little brighter than the other, and the line and border colours follow
    // because they are derived from this value.
    const double val = which == 0 ? 0.40 : 0.33;
    AssetColour base = Hsv(hue, 0.55 + 0.02 * (level % 3), val);
    AssetColour line = Hsv(hue + 12, 0.45, val + 0.16);
    AssetColour deep = Hsv(hue - 8, 0.6, val - 0.12);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, s, s);
    // Stripes start and end outside the tile, so the clip keeps them off its neighbours. It also
    // bounds the PaintFillAll below, which would otherwise cover the whole canvas.
    cairo_clip(cr);
    PaintLinear(cr, x, y, x + s, y + s, {{0.0, ColourScale(base, 1.12)}, {1.0, ColourScale(base, 0.88)}}, PaintFillAll);
    const double cx = x + s / 2, cy = y + s / 2;
    cairo_set_line_width(cr, 1.0 * k);
    switch ((level - 1) % 8) {
    case 0:  // soft inset square
        PaintColour(cr, line, 0.55);
        PathRoundRect(cr, x + 5 * k, y + 5 * k, s - 10 * k, s - 10 * k, 2 * k);
        cairo_stroke(cr);
        break;
    case 1:  // four dots
        PaintColour(cr, line, 0.7);
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks the column and the next one the row, giving centres at 7 and
            // 17 units.
            cairo_arc(cr, x + (i % 2 ? 17 : 7) * k, y + (i / 2 ? 17 : 7) * k, 1.6 * k, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        break;
    case 2:  // diagonal stripes
        PaintColour(cr, line, 0.45);
        cairo_set_line_width(cr, 2.0 * k);
        for (int i = -2; i < 5; ++i) {
            // Stripes are 8 units apart, three to a tile width, and the second variant is shifted
            // by half that spacing. Starting at -2 fills the upper left corner.
            double o = i * 8 * k + (which ? 4 * k : 0);
            cairo_move_to(cr, x + o, y + s);
            cairo_line_to(cr, x + o + s, y);
        }
        cairo_stroke(cr);
        break;
    case 3:  // diamond
        PaintColour(cr, line, 0.6);
        cairo_move_to(cr, cx, y + 4 * k);
        cairo_line_to(cr, x + s - 4 * k, cy);
        cairo_line_to(cr, cx, y + s - 4 * k);
        cairo_line_to(cr, x + 4 * k, cy);
        cairo_close_path(cr);
        cairo_stroke(cr);
        break;
    case 4:  // ring
        PaintColour(cr, line, 0.6);
        cairo_set_line_width(cr, 1.6 * k);
        cairo_arc(cr, cx, cy, 6.5 * k, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case 5:  // fine grid
        PaintColour(cr, line, 0.35);
        for (int i = 1; i < 4; ++i) {
            cairo_move_to(cr, x + i * 6 * k, y);
            cairo_line_to(cr, x + i * 6 * k, y + s);
            cairo_move_to(cr, x, y + i * 6 * k);
            cairo_line_to(cr, x + s, y + i * 6 * k);
        }
        cairo_stroke(cr);
        break;
    case 6:  // plus
        PaintColour(cr, line, 0.6);
        cairo_set_line_width(cr, 2.2 * k);
        cairo_move_to(cr, cx, y + 7 * k);
        cairo_line_to(cr, cx, y + s - 7 * k);
        cairo_move_to(cr, x + 7 * k, cy);
        cairo_line_to(cr, x + s - 7 * k, cy);
        cairo_stroke(cr);
        break;
    default:  // waves
        PaintColour(cr, line, 0.5);
        cairo_set_line_width(cr, 1.4 * k);
        for (int row = 0; row < 3; ++row) {
            double yy = y + (5 + row * 7) * k;
            cairo_move_to(cr, x, yy);
            // Each wave ends at the height it began, so it meets the wave of a tile beside it.
            cairo_curve_to(cr, x + 6 * k, yy - 3 * k, x + 12 * k, yy + 3 * k, x + s, yy);
        }
        cairo_stroke(cr);
        break;
    }
    // A thin engraved border gives the grid its lines.
    cairo_set_line_width(cr, 1.0 * k);
    PaintColour(cr, deep, 0.9);
    // The path runs half a line width inside the tile, so the full stroke stays within the clip.
    // This dark line takes the right and bottom edges and the light one below takes the left and
    // top.
    cairo_move_to(cr, x + s - 0.5 * k, y);
    cairo_line_to(cr, x + s - 0.5 * k, y + s - 0.5 * k);
    cairo_line_to(cr, x, y + s - 0.5 * k);
    cairo_stroke(cr);
    PaintColour(cr, ColourScale(line, 1.1), 0.35);
    cairo_move_to(cr, x + 0.5 * k, y + s);
    cairo_line_to(cr, x + 0.5 * k, y + 0.5 * k);
    cairo_line_to(cr, x + s, y + 0.5 * k);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---------------------------------------------------------------------------
// Text faces: FreeType faces shared by cairo through cairo-ft.

namespace {
struct TextFace {
    const char* file;
    FT_Face face;
    cairo_font_face_t* cairoFace;
};
// A non-null library marks the faces as open, and TextFacesOpen relies on this to make repeated
// calls cheap.
FT_Library gLibrary = nullptr;
TextFace gFaces[4] = {{"DejaVuSans-Bold.ttf", nullptr, nullptr},
                      {"DejaVuSans.ttf", nullptr, nullptr},
                      {"DejaVuSansCondensed-Bold.ttf", nullptr, nullptr},
                      {"DejaVuSerif-Bold.ttf", nullptr, nullptr}};
}  // namespace

bool TextFacesOpen() {
    if (gLibrary) return true;
    if (FT_Init_FreeType(&gLibrary) != 0) return false;
    for (TextFace& f : gFaces) {
        // Directory and file name are joined as they are, so the directory constant has to end
        // with its own separator.
        std::string path = std::string(FontDejaVuDir) + f.file;
        if (FT_New_Face(gLibrary, path.c_str(), 0, &f.face) != 0) {
            // Closing here undoes a partial load and resets the library pointer, so a later call
            // starts afresh instead of reporting success.
            TextFacesClose();
            return false;
        }
        // The cairo face only borrows the FreeType face, which must therefore outlive it.
        f.cairoFace = cairo_ft_font_face_create_for_ft_face(f.face, 0);
    }
    return true;
}

// Works on a partly opened set too, as entries that were not loaded are null. The order matters:
// cairo faces, then cairo's cache, then FreeType faces, then the library they belong to. Contexts
// that used a face hold references to it, so canvases have to be freed first.
void TextFacesClose() {
    for (TextFace& f : gFaces) {
        if (f.cairoFace) cairo_font_face_destroy(f.cairoFace);
        f.cairoFace = nullptr;
    }
    // cairo keeps scaled fonts in a cache; empty it before the faces go.
    cairo_debug_reset_static_data();
    for (TextFace& f : gFaces) {
        if (f.face) FT_Done_Face(f.face);
        f.face = nullptr;
    }
    if (gLibrary) FT_Done_FreeType(gLibrary);
    gLibrary = nullptr;
}

// The name must match a table entry exactly. With an unknown name, or before TextFacesOpen,
// nothing happens and the context keeps its earlier font.
void TextUse(cairo_t* cr, const char* faceFile, double pixelSize) {
    for (TextFace& f : gFaces) {
        if (std::strcmp(f.file, faceFile) == 0 && f.cairoFace) {
            cairo_set_font_face(cr, f.cairoFace);
            cairo_set_font_size(cr, pixelSize);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
            // Hinted metrics round advances to whole device pixels, and TextAdvance measures with
            // the same setting.
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
            cairo_set_font_options(cr, options);
            cairo_font_options_destroy(options);
            return;
        }
    }
}

double TextAdvance(cairo_t* cr, const char* text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // The advance is the distance to the next text's origin, not the width of the ink, so trailing
    // spaces count. TextUse must have set the font first.
    return e.x_advance;
}

// Here y is the baseline, not the top of the letters. The outlines are only added to the path; the
// caller fills or strokes them.
void TextPath(cairo_t* cr, double x, double y, const char* text) {
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
}

// Zero would map to itself under the shifts and stay there, so a zero state is replaced by a fixed
// seed. Equal starting states give equal sequences.
uint32_t RandomNext(AssetRandom& rng) {
    // xorshift32: small, fast and the same everywhere.
    uint32_t v = rng.state ? rng.state : 0x9E3779B9u;
    v ^= v << 13;
    v ^= v >> 17;
    v ^= v << 5;
    rng.state = v;
    return v;
}

// Uses the upper 24 bits divided by 2^24, so the result lies in [0, 1): the largest is 16777215 /
// 16777216, and 1 itself cannot occur.
double RandomUnit(AssetRandom& rng) { return (RandomNext(rng) >> 8) / 16777216.0; }
