// The desktop icons: the game's glossy boxes on its board tiles, painted for each size on its own pixel grid, and once as SVG.
#include "assetgen/assetgen.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The motif, row by row: a solid red square (a clear of one colour) and a blue
// corner piece fitted against it, on the board's empty tiles. 0 is an empty
// cell, else the board's colour 1..6.
constexpr int IconCells[3][3] = {
    {1, 1, 0},
    {1, 1, 2},
    {0, 2, 2},
};

// A box for cells too small for the full gloss (the 16 and 24 pixel icons):
// rim, body, one bright line and corner, all on whole pixels.
void PaintSmallBox(cairo_t* cr, double x, double y, double s, AssetColour base) {
    PaintColour(cr, ColourScale(base, 0.38));
    cairo_rectangle(cr, x, y, s, s);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 1, y + 1, s - 2, s - 2);
    PaintLinear(cr, x, y, x + s, y + s,
                {{0.0, ColourMix(base, {255, 255, 255}, 0.30)}, {1.0, ColourScale(base, 0.75)}});
    PaintColour(cr, ColourMix(base, {255, 255, 255}, 0.65));
    cairo_rectangle(cr, x + 1, y + 1, s - 2, 1);
    cairo_fill(cr);
    PaintColour(cr, {255, 255, 255}, 0.9);
    cairo_rectangle(cr, x + 2, y + 2, 1, 1);
    cairo_fill(cr);
}

// Paints the icon of size by size pixels onto cr. Sizes under 32 show the
// motif's lower right 2 by 2 cells, so that each box keeps a readable size.
// A maskable icon (a phone's home screen cuts it to a circle, a squircle or
// a rounded square of its own) fills the whole square with the plate and
// keeps the motif inside the middle circle of 80 % that every cut leaves.
void PaintIcon(cairo_t* cr, int size, bool maskable = false) {
    const int n = size < 32 ? 2 : 3;
    const int first = 3 - n;
    const int pad = std::max(1, int(std::lround(size * 0.08)));
    const int cell = maskable ? int(size * 0.56) / n : (size - 2 * pad) / n;
    const int origin = (size - n * cell) / 2;
    const double radius = std::max(2.0, size * 0.16);

    // The plate: the board's deep blue, a light rim, rounded corners.
    if (maskable)
        cairo_rectangle(cr, 0, 0, size, size);
    else
        PathRoundRect(cr, 0, 0, size, size, radius);
    PaintLinear(cr, 0, 0, 0, size, {{0.0, {44, 70, 130}}, {1.0, {18, 28, 62}}}, PaintFillPreserve);
    cairo_save(cr);
    cairo_clip(cr);
    if (size >= 32 && !maskable) {
        PaintColour(cr, {255, 255, 255}, 0.22);
        cairo_set_line_width(cr, std::max(1.0, size / 32.0));
        PathRoundRect(cr, 0.5, 0.5, size - 1.0, size - 1.0, radius - 0.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const double x = origin + column * cell, y = origin + row * cell;
            const int content = IconCells[first + row][first + column];
            if (content == 0) {
                PaintLevelTile(cr, x, y, cell, 1, (row + column) % 2);
            } else if (cell < 12) {
                PaintSmallBox(cr, x, y, cell, BoxColour(content - 1));
            } else {
                PaintGlossyBox(cr, x, y, cell, BoxColour(content - 1));
            }
        }
    }
}

bool WritePngIcon(const std::string& path, int size, bool maskable) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    PaintIcon(cr, size, maskable);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

const int AssetIconSizes[AssetIconSizeCount] = {16, 24, 32, 48, 64, 128, 256, 512};

bool AssetgenWriteIcons(const std::string& dir) {
    for (int size : AssetIconSizes)
        if (!WritePngIcon(dir + "/zentile-" + std::to_string(size) + ".png", size, false)) return false;
    // The web page's home-screen icons.
    if (!WritePngIcon(dir + "/zentile-192.png", 192, false)) return false;
    for (int size : {192, 512})
        if (!WritePngIcon(dir + "/zentile-maskable-" + std::to_string(size) + ".png", size, true)) return false;
    // The scalable icon is the 256-pixel drawing as vector paths and gradients.
    const std::string path = dir + "/zentile.svg";
    cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), 256, 256);
    cairo_svg_surface_restrict_to_version(svg, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(svg);
    PaintIcon(cr, 256);
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    const bool written = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(svg);
    return written;
}
