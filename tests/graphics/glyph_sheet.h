// A small test font: 3 x 5 pixel letters drawn at double size into 14 x 16 cells of a glyph sheet.
#pragma once

#include <cctype>
#include <cstring>

#include "graphics_fixture.h"

// Rows of each glyph, top to bottom, three columns each ('#' set).
inline const char* GlyphRows(char c) {
    // Lower case shares the pictures of the capitals. The cast matters because toupper is
    // undefined for a negative char.
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A':
        // The five literals join into one string of 15 characters, so row r, column c is at r * 3
        // + c. A row with a character too few would shift all rows below it.
        return "###"
               "#.#"
               "###"
               "#.#"
               "#.#";
    case 'B':
        return "##."
               "#.#"
               "##."
               "#.#"
               "##.";
    case 'C':
        return "###"
               "#.."
               "#.."
               "#.."
               "###";
    case 'D':
        return "##."
               "#.#"
               "#.#"
               "#.#"
               "##.";
    case 'E':
        return "###"
               "#.."
               "##."
               "#.."
               "###";
    // Differs from E in the bottom row only, so a test that tells the two apart has to look there.
    case 'F':
        return "###"
               "#.."
               "##."
               "#.."
               "#..";
    case 'G':
        return "###"
               "#.."
               "#.#"
               "#.#"
               "###";
    case 'H':
        return "#.#"
               "#.#"
               "###"
               "#.#"
               "#.#";
    case 'I':
        return "###"
               ".#."
               ".#."
               ".#."
               "###";
    case 'J':
        return "..#"
               "..#"
               "..#"
               "#.#"
               "###";
    case 'K':
        return "#.#"
               "#.#"
               "##."
               "#.#"
               "#.#";
    case 'L':
        return "#.."
               "#.."
               "#.."
               "#.."
               "###";
    case 'M':
        return "#.#"
               "###"
               "###"
               "#.#"
               "#.#";
    case 'N':
        return "##."
               "#.#"
               "#.#"
               "#.#"
               "#.#";
    // The same picture as the digit 0 and the box for unknown characters, so pixels alone cannot
    // tell these three apart.
    case 'O':
        return "###"
               "#.#"
               "#.#"
               "#.#"
               "###";
    case 'P':
        return "###"
               "#.#"
               "###"
               "#.."
               "#..";
    case 'Q':
        return "###"
               "#.#"
               "#.#"
               "###"
               "..#";
    case 'R':
        return "##."
               "#.#"
               "##."
               "#.#"
               "#.#";
    case 'S':
        return "###"
               "#.."
               "###"
               "..#"
               "###";
    case 'T':
        return "###"
               ".#."
               ".#."
               ".#."
               ".#.";
    case 'U':
        return "#.#"
               "#.#"
               "#.#"
               "#.#"
               "###";
    case 'V':
        return "#.#"
               "#.#"
               "#.#"
               "#.#"
               ".#.";
    case 'W':
        return "#.#"
               "#.#"
               "###"
               "###"
               "#.#";
    case 'X':
        return "#.#"
               "#.#"
               ".#."
               "#.#"
               "#.#";
    case 'Y':
        return "#.#"
               "#.#"
               ".#."
               ".#."
               ".#.";
    case 'Z':
        return "###"
               "..#"
               ".#."
               "#.."
               "###";
    case '0':
        return "###"
               "#.#"
               "#.#"
               "#.#"
               "###";
    case '1':
        return ".#."
               "##."
               ".#."
               ".#."
               "###";
    case '2':
        return "###"
               "..#"
               "###"
               "#.."
               "###";
    case '3':
        return "###"
               "..#"
               ".##"
               "..#"
               "###";
    case '4':
        return "#.#"
               "#.#"
               "###"
               "..#"
               "..#";
    // Dot for dot the same as S.
    case '5':
        return "###"
               "#.."
               "###"
               "..#"
               "###";
    case '6':
        return "###"
               "#.."
               "###"
               "#.#"
               "###";
    case '7':
        return "###"
               "..#"
               "..#"
               "..#"
               "..#";
    case '8':
        return "###"
               "#.#"
               "###"
               "#.#"
               "###";
    case '9':
        return "###"
               "#.#"
               "###"
               "..#"
               "###";
    case '!':
        return ".#."
               ".#."
               ".#."
               "..."
               ".#.";
    case '.':
        return "..."
               "..."
               "..."
               "..."
               ".#.";
    case ',':
        return "..."
               "..."
               "..."
               ".#."
               "#..";
    case ':':
        return "..."
               ".#."
               "..."
               ".#."
               "...";
    case '-':
        return "..."
               "..."
               "###"
               "..."
               "...";
    case '+':
        return "..."
               ".#."
               "###"
               ".#."
               "...";
    case '%':
        return "#.#"
               "..#"
               ".#."
               "#.."
               "#.#";
    case '/':
        return "..#"
               "..#"
               ".#."
               "#.."
               "#..";
    case '?':
        return "###"
               "..#"
               ".##"
               "..."
               ".#.";
    // Characters without a picture, such as '#' or '@', get a box. The result is therefore never
    // null and MakeGlyphSheet can index it unchecked.
    default:
        return "###"
               "#.#"
               "#.#"
               "#.#"
               "###";
    }
}

// Paints characters 33..126 in a grid of 18 cells per row (14 x 16 cells, glyph at (2, 3) of
// its cell, each dot 2 x 2; lower case one dot shorter) into slot `sheet`, keyed background.
inline bool MakeGlyphSheet(uint32_t sheet, Colour ink) {
    // 33 to 126 are 94 characters. Rounded up, (94 + 17) / 18 gives 6 rows and a sheet of 252 x
    // 96; plain division would give 5 and leave no room for the last four, from '{' to '~'.
    const int columns = 18, cw = 14, ch = 16;
    const int count = 126 - 33 + 1;
    const int rows = (count + columns - 1) / columns;
    if (!ImageCreate(sheet, columns * cw, rows * ch, 16)) return false;
    // Everything that gets no dot stays key colour: the margins, the holes in the letters and the
    // 14 unused cells at the end of the last row.
    ImageFill(sheet, ColourKey, 0);
    for (int k = 0; k < count; ++k) {
        const char c = static_cast<char>(33 + k);
        const char* g = GlyphRows(c);
        // Taken from the character itself, since GlyphRows returns the same picture for both
        // cases.
        const bool lower = std::islower(static_cast<unsigned char>(c)) != 0;
        const int cx = (k % columns) * cw + 2, cy = (k / columns) * ch + 3 + (lower ? 2 : 0);
        const int dot = 2;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col) {
                if (g[r * 3 + col] != '#') continue;
                // Lower case squeezes the five rows into four dots' height.
                const int top = lower ? cy + (r * 8) / 5 : cy + r * dot;
                // The lower edge uses the formula of the next row's top, so neighbouring rows meet
                // without a gap or an overlap.
                const int bottom = lower ? cy + ((r + 1) * 8) / 5 : top + dot;
                for (int y = top; y < bottom; ++y)
                    for (int x = 0; x < dot; ++x) SetPixel(sheet, cx + col * dot + x, y, ink);
            }
    }
    return true;
}

// Builds font 0 from a fresh glyph sheet in slot 10 (the sheet is released afterwards).
inline void BuildTestFont(Colour ink, uint8_t cutFlags = 0) {
    MakeGlyphSheet(10, ink);
    FontSelect(0);
    // Cell size, cells per row and character range repeat the layout of MakeGlyphSheet. Change
    // them in both places, or the cells cut here no longer match the painted letters.
    FontBuild(10, 0, 0, 14, 16, 18, 33, 126, cutFlags, 10, ColourBlack);
    // Must stay behind FontBuild, which takes the glyphs from this slot.
    ImageRelease(10);
}
