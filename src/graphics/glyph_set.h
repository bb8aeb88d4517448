// Glyph set: the characters beyond ASCII that the game's fonts carry, shared by the asset generator that paints them and the font that cuts them.
//
// The Latin-1 and Latin Extended-A letters (every Latin-script language the game ships,
// and most others of Europe), the basic Cyrillic block, the typographic quotes, dashes and
// the ellipsis the translations use, and last the replacement glyph, drawn for anything
// else. In code-point order, so that a lookup is a binary search.
#pragma once

#include <cstdint>

namespace glyph_set_detail {

constexpr uint32_t Punctuation[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C,
                                    0x201D, 0x201E, 0x2022, 0x2026, 0x20AC};

constexpr int Count() { return (0x17F - 0xA0 + 1) + (0x45F - 0x400 + 1) + int(sizeof Punctuation / 4) + 1; }

struct Table {
    uint32_t codes[Count()];
};

constexpr Table Build() {
    Table t{};
    int n = 0;
    for (uint32_t c = 0xA0; c <= 0x17F; ++c) t.codes[n++] = c;
    for (uint32_t c = 0x400; c <= 0x45F; ++c) t.codes[n++] = c;
    for (uint32_t c : Punctuation) t.codes[n++] = c;
    t.codes[n++] = 0xFFFD;
    return t;
}

}  // namespace glyph_set_detail

// How many characters the set holds, and the character U+FFFD, drawn for what the font lacks.
constexpr int GlyphSetCount = glyph_set_detail::Count();
constexpr uint32_t GlyphReplacement = 0xFFFD;

// The set's characters in code-point order.
inline constexpr glyph_set_detail::Table GlyphSet = glyph_set_detail::Build();

// Cells of the extra glyphs' sheet: the same cells as the ASCII sheet, this many to a row.
constexpr int GlyphSheetColumns = 18;
