// Test support: the graphics engine set up as the game's start-up sets it up.
#include "support/graphics_setup.h"

#include "graphics/font.h"
#include "graphics/image_cut.h"
#include "graphics/image_table.h"
#include "graphics/package.h"
#include "graphics/pixel_format.h"

// Sizes each table before creating it and makes the back buffer last, since it takes slot 0 of the
// image table; a failed step returns at once, keeping the earlier ones.
bool GraphicsStart(const GraphicsSetUp& setUp) {
    PixelFormatSet(setUp.formatCode);
    InitNamedColours();
    SetColourKey(ColourKeyRed, ColourKeyGreen, ColourKeyBlue);
    ImageTableSetCapacity(setUp.imageSlots);
    ImageTableSetPixelDepth(16);
    if (!ImageTableCreate()) return false;
    if (setUp.fonts > 0) {
        FontTableSetCount(setUp.fonts);
        if (!FontTableCreate()) return false;
    }
    // Width alone decides: at 0 the height is ignored and the render target stays unchanged.
    if (setUp.width > 0) {
        if (!ImageCreate(0, setUp.width, setUp.height, 16)) return false;
        SetRenderTarget(0);
    }
    return true;
}

// Makes the same four calls whatever was set up, so FontTableDestroy also runs when fonts was 0.
void GraphicsStop() {
    ScaleTablesRelease();
    PackageScratchRelease();
    FontTableDestroy();
    ImageTableDestroy();
}
