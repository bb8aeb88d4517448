// Image slots: the one table that hands the image table's slots out to the game's pictures, from the
// back buffer to the fonts' glyphs at the top.
//
// Every range of slots the game uses is one row of ImageSlotRanges, and the names the scene and the
// front end draw with are taken from the rows. A test checks that no two rows overlap and that all
// fit below the capacity. To grow a range (more glyphs, more frames), change its row; to add one,
// add an id and a row in free space. The fonts sit at the top, as the font table places them: font
// i owns the FontSlotsPerFont slots from ImageSlotCapacity - FontSlotsPerFont * (i + 1), so more
// fonts or more capacity are a change of the two numbers below. Free today: 2, 8..9, 44..49,
// 51..89, 93..94, 98..99, 103..109, 119, 152..159, 164..169, 179..190, 215..233, 339..399,
// 432..1199, 1584..1599, 1984..1999, 2001..2303.
#pragma once

#include <cstdint>

constexpr uint32_t ImageSlotCapacity = 3072;  // slots in the image table
constexpr uint32_t ImageSlotFontCount = 3;    // fonts at the top of the table
constexpr uint32_t FontSlotsPerFont = 256;    // glyph slots each font owns

enum ImageSlotRangeId : int {
    SlotBackBuffer,     // the render target the screens draw into
    SlotMenuFooter,     // the small white line at the title's foot
    SlotFade,           // the cross-fade's capture of the old screen
    SlotSceneFrame,     // top bar, side borders, dispenser strip
    SlotScenePointer,   // the example player's hand
    SlotSceneScratch,   // the carried box at its current size
    SlotMenuLogo,       // the title's logo
    SlotSheet,          // every package is loaded here and cut from here
    SlotSparkle,        // nine frames
    SlotSmallBoxes,     // 8-pixel boxes of colour 0..5
    SlotSmallBomb,      // three frames
    SlotBoxes,          // by content: 0 empty (never drawn), 1..6 boxes, 7 blocker
    SlotSeams,          // right, left, up, down
    SlotBomb,           // three frames
    SlotShadow,         // soft shadow and bomb glow mask
    SlotMenuButtons,    // a menu button's left end, middle and right end
    SlotKeyButtons,     // the same for a key button
    SlotKeyboardKeys,   // the on-screen keyboard's key cap ends and middle
    SlotMenuFrame,      // the menus' rim, row by row: corners and edges (the middle unused)
    SlotTiles,          // two board tiles for each of the sixteen levels' looks
    SlotPictures,       // the instruction pictures: two pairs
    SlotPanel,          // nine message panel pieces
    SlotVersionGlyphs,  // the version's letters: "v", ".", then the digits 0..9
    SlotRemoval,        // twelve frames
    SlotHaze,           // fifteen ever bluer copies of the seven blocks, seven slots each
    SlotMarksMarked,    // Box Marks: the marked boxes, dispenser boxes and pictures
    SlotMarksPlain,     // Box Marks: a copy of the plain ones
    SlotGlyphs,         // the game font's letters beyond ASCII (the glyph set)
    SlotGlyphsSmall,    // the same for the font's smaller size
    SlotLabels,         // the score wells' labels, a band per language
    SlotFonts,          // every font's glyphs
    SlotRangeCount,
};

struct ImageSlotRange {
    ImageSlotRangeId id;
    uint32_t first;
    uint32_t count;
};

inline constexpr ImageSlotRange ImageSlotRanges[SlotRangeCount] = {
    {SlotBackBuffer, 0, 1},
    {SlotMenuFooter, 1, 1},
    {SlotFade, 3, 1},
    {SlotSceneFrame, 4, 1},
    {SlotScenePointer, 5, 1},
    {SlotSceneScratch, 6, 1},
    {SlotMenuLogo, 7, 1},
    {SlotSheet, 10, 1},
    {SlotSparkle, 11, 9},
    {SlotSmallBoxes, 20, 6},
    {SlotSmallBomb, 26, 3},
    {SlotBoxes, 29, 8},
    {SlotSeams, 37, 4},
    {SlotBomb, 41, 3},
    {SlotShadow, 50, 1},
    {SlotMenuButtons, 90, 3},
    {SlotKeyButtons, 95, 3},
    {SlotKeyboardKeys, 100, 3},
    {SlotMenuFrame, 110, 9},
    {SlotTiles, 120, 32},
    {SlotPictures, 160, 4},
    {SlotPanel, 170, 9},
    {SlotVersionGlyphs, 191, 12},
    {SlotRemoval, 203, 12},
    {SlotHaze, 234, 105},
    {SlotMarksMarked, 400, 16},
    {SlotMarksPlain, 416, 16},
    {SlotGlyphs, 1200, 384},
    {SlotGlyphsSmall, 1600, 384},
    {SlotLabels, 2000, 1},
    {SlotFonts, ImageSlotCapacity - ImageSlotFontCount* FontSlotsPerFont, ImageSlotFontCount* FontSlotsPerFont},
};

constexpr bool ImageSlotRowsInOrder() {
    for (int i = 0; i < SlotRangeCount; ++i)
        if (ImageSlotRanges[i].id != i) return false;
    return true;
}
static_assert(ImageSlotRowsInOrder(), "one row per range, in id order");

// The first slot of a range.
constexpr int ImageSlotFirst(ImageSlotRangeId range) { return int(ImageSlotRanges[range].first); }
