// Box Marks: the boxes, dispenser boxes and instruction pictures swapped between their plain and their marked art.
//
// Start-up cuts the marked art into slots of its own and keeps a copy of the
// plain art; applying the option copies one or the other into the slots the
// scene and the pictures draw from, so every drawer (board, dispensers, the
// carried shape made from the box slot, the instruction pictures) shows the
// marks without knowing of them.
#include "frontend/frontend.h"
#include "frontend/frontend_internal.h"
#include "graphics/image_cut.h"

namespace {

struct MarkedSet {
    uint32_t shown;   // the slot the game draws
    uint32_t marked;  // the marked art
    uint32_t plain;   // a copy of the plain art
};

// The six boxes, the six dispenser boxes, the four instruction pictures.
MarkedSet Set(int i) {
    const uint32_t shown = i < 6    ? uint32_t(SceneImageBox + 1 + i)
                           : i < 12 ? uint32_t(SceneImageSmallBox + i - 6)
                                    : uint32_t(MenuImagePictures + i - 12);
    return {shown, uint32_t(BoxMarksSlotMarked + i), uint32_t(BoxMarksSlotPlain + i)};
}

bool SameSize(uint32_t a, uint32_t b) {
    return ImageWidth(a) > 0 && ImageWidth(a) == ImageWidth(b) && ImageHeight(a) == ImageHeight(b);
}

}  // namespace

void BuildFadedBlocks() {
    // Fifteen ever bluer copies of the seven blocks for the menu background.
    const Colour haze = ColourFromRGB(48, 85, 168);
    for (int j = 0; j < 15; ++j) {
        for (int k = 0; k < 7; ++k) {
            const uint32_t slot = MenuImageHaze + 7 * j + k;
            ImageCopy(SceneImageBox + 1 + k, slot, 0);
            ImageTint(slot, haze, int(float(j + 1) * 6.5f));
        }
    }
}

void BoxMarksKeepPlain() {
    for (int i = 0; i < BoxMarksSlotCount; ++i) {
        const MarkedSet s = Set(i);
        if (ImageWidth(s.shown) > 0) ImageCopy(s.shown, s.plain, 0);
    }
}

void ApplyBoxMarks() {
    const bool on = OptionBoxMarksOn();
    for (int i = 0; i < BoxMarksSlotCount; ++i) {
        const MarkedSet s = Set(i);
        const uint32_t from = on ? s.marked : s.plain;
        // Art that is missing or of another size (an older data folder) leaves the slot as it is.
        if (SameSize(from, s.shown)) ImageCopy(from, s.shown, 0);
    }
    BuildFadedBlocks();
}
