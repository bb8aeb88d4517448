// The image slot table: every range apart from every other, all inside the image table, the fonts
// where the font table puts them.
#include <gtest/gtest.h>

#include "graphics/font.h"
#include "graphics/image_table.h"
#include "scene/image_slots.h"
#include "support/graphics_setup.h"

TEST(ImageSlots, NoTwoRangesOverlapAndAllFitTheTable) {
    for (const ImageSlotRange& a : ImageSlotRanges) {
        EXPECT_GT(a.count, 0u) << a.id;
        EXPECT_LE(a.first + a.count, ImageSlotCapacity) << a.id;
        for (const ImageSlotRange& b : ImageSlotRanges) {
            if (a.id >= b.id) continue;
            const bool apart = a.first + a.count <= b.first || b.first + b.count <= a.first;
            EXPECT_TRUE(apart) << "ranges " << a.id << " (" << a.first << ".." << a.first + a.count - 1 << ") and "
                               << b.id << " (" << b.first << ".." << b.first + b.count - 1 << ") overlap";
        }
    }
}

TEST(ImageSlots, TheFontsGlyphsAreTheFontRange) {
    ASSERT_TRUE(GraphicsStart());  // the game's table
    ASSERT_EQ(Fonts.count, ImageSlotFontCount);
    const ImageSlotRange& fonts = ImageSlotRanges[SlotFonts];
    for (uint32_t i = 0; i < ImageSlotFontCount; ++i) {
        FontSelect(i);
        FontBuild(0, 0, 0, 1, 1, 1, 33, 33, 0, 0, 0);  // a font's first slot is set when it is built
        EXPECT_EQ(uint32_t(Fonts.fonts[i].firstSlot), fonts.first + (ImageSlotFontCount - 1 - i) * FontSlotsPerFont);
    }
    GraphicsStop();
}
