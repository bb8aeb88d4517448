// Bitmap fonts and text: glyphs are image slots at the top of the table, drawn with DrawImage.
#pragma once

#include <cstdint>

#include "graphics/pixel_format.h"

// Text flags.
enum : uint8_t {
    TextCentre = 1,         // centre the text on x
    TextFixedPitch = 2,     // every character advances by the fixed advance
    TextShadow = 4,         // dark drop shadow under each glyph
    TextBlend = 8,          // glyphs drawn with DrawBlend
    TextCopyTint = 16,      // glyphs drawn with DrawCopyTint
    TextSolid = 32,         // glyphs drawn with DrawSolid
    TextTint = 64,          // glyphs drawn with DrawTint
    TextMeasureOnly = 128,  // TextDrawWrapped: lay out and measure without drawing
};

// Characters beyond the font's bytes that one font can carry (the glyph set's, from a second sheet).
constexpr int FontExtraMax = 384;

// One bitmap font. Glyph k is character firstCharacter + k in slot firstSlot + k.
//
// Texts are UTF-8: a byte below 0x80 is a character of the font's range, as the bytes
// always were; a character beyond it is looked up in the font's extra glyphs (built from a
// second sheet by FontBuildExtra) and drawn, or drawn as the replacement glyph when the font
// lacks it, as is every byte of an ill-formed sequence. Without extra glyphs such a
// character only moves the pen, as a byte outside the font does.
struct Font {
    int32_t firstSlot;
    uint16_t glyphCount;  // at most 256
    uint8_t firstCharacter;
    uint16_t advances[256];  // trimmed glyph width + 1
    uint16_t fixedAdvance;   // cell width - 2
    uint16_t lineHeight;     // cell height
    bool built;
    uint8_t defaultDrawFlags;  // DrawAlpha for soft-alpha fonts, else 0
    // The extra glyphs: extraCount characters in code-point order (owned by the caller, kept
    // for the font's life), in slots extraFirstSlot + i; extraReplacement is the index of the
    // glyph drawn for a character the font lacks, or -1.
    const uint32_t* extraCodes;
    uint16_t extraCount;
    int32_t extraFirstSlot;
    int16_t extraReplacement;
    uint16_t extraAdvances[FontExtraMax];
    // Builds what the font has not built yet, the first time it is needed (FontSetLoader);
    // null for none.
    bool (*loader)();
    bool loaderRun;
};

// The process-wide font table. Font i owns the 256 slots from capacity - 256 x (i + 1).
struct FontTable {
    Font* fonts;       // null while absent
    uint32_t count;    // 1 unless set before creation
    uint32_t current;  // index of the font text operations use
};
extern FontTable Fonts;

// Sets the font count while the table is absent; ignored afterwards.
void FontTableSetCount(uint32_t count);

// Creates the font table after ImageTableCreate: the count is cut to image capacity / 256 when
// it would not fit, every font unbuilt, font 0 current. False on allocation failure or a count of 0.
bool FontTableCreate();

// Releases the font table (the glyph slots belong to the image table).
void FontTableDestroy();

// Builds the current font from a grid of cw x ch cells on the sheet, cells per row `columns`,
// characters first..last, each cell cut with ImageCut(flags, radius, colour). Does nothing
// without a font table or a valid sheet; the render target is restored.
void FontBuild(uint32_t sheet, int gx, int gy, int cw, int ch, int columns, int first, int last, uint8_t cutFlags,
               int radius, Colour colour);

// Builds the current font's extra glyphs from a sheet laid out as FontBuild's (cells cw x ch,
// `columns` to a row from gx, gy): cell i is character codes[i]. codes holds count characters
// in increasing order, at most FontExtraMax, and must outlive the font; replacement is the
// character drawn for those the font lacks. The glyphs take the count slots from firstSlot,
// which must lie below the fonts' own. False, the font without extras, when there is no built
// font, no valid sheet, codes out of order or no such room.
bool FontBuildExtra(uint32_t sheet, int gx, int gy, int cw, int ch, int columns, const uint32_t* codes, int count,
                    uint32_t replacement, uint32_t firstSlot, uint8_t cutFlags, int radius, Colour colour);

// Gives font `index` a loader, which builds its glyphs (or the rest of them) the first time
// they are needed: when the font is selected or used as the fallback while it is not built,
// or when a text in it has a character beyond ASCII. The loader runs once, with the font
// current and the current font and the render target restored after it. A font that starts
// a game with the letters of its language only pays for them when they are drawn.
void FontSetLoader(uint32_t index, bool (*loader)());

// Makes the font current when index is below the count (running its loader first, see FontSetLoader).
void FontSelect(uint32_t index);

// The current font's index.
uint32_t FontCurrent();

// Draws one line with the pen starting at (x, y) (unsigned: a negative start wraps and is not
// drawn). Colour and percent go to every glyph's DrawImage.
void TextDraw(uint16_t x, uint16_t y, const char* text, uint8_t flags, Colour colour, int16_t percent);

// Width of the text in pixels (unsigned 16-bit); 0 without a built font or for an empty text.
uint16_t TextWidth(const char* text, uint8_t flags);

// The current font's line height; 0 without a built font.
uint16_t TextLineHeight();

// Draws the text word-wrapped into lines at most w wide (a single wider word stays on its own
// line) and returns the total height drawn. With TextMeasureOnly nothing is drawn. Words longer
// than 1023 bytes are split at that length.
uint16_t TextDrawWrapped(uint16_t x, uint16_t y, uint16_t w, const char* text, uint8_t flags, Colour colour,
                         int16_t percent);

// ---------------------------------------------------------------------------
// Room. A language may make a text longer than the room it is drawn in; the
// fitting operations then draw it in the fallback font (a smaller size of the
// same face) and, when even that is too long, draw it anyway and note it, so
// that a test can fail on every text that leaves its box.
// ---------------------------------------------------------------------------

// The font the fitting operations fall back to, or -1 for none (the default).
void FontSetFallback(int index);
int FontFallback();

// One line centred on x (TextCentre is implied) in at most `room` pixels: the current font
// when it fits, else the fallback font (one pixel lower, so that the smaller letters sit in
// the middle of the line). The current font is left as it was.
void TextDrawFitted(uint16_t x, uint16_t y, uint16_t room, const char* text, uint8_t flags, Colour colour,
                    int16_t percent);

// The font a wrapped text uses to fit w by h: the current one when its lines fit, else the
// fallback when they fit in that, else the current one with the overflow noted.
uint32_t TextWrappedFont(uint16_t w, uint16_t h, const char* text, uint8_t flags);

// A text that did not fit its room, as noted: its first bytes, its width or height and the room.
struct TextOverflow {
    char text[64];
    int width;
    int room;
};
constexpr int TextOverflowMax = 32;
void TextNoteOverflow(const char* text, int width, int room);
int TextOverflowCount();
const TextOverflow* TextOverflowAt(int index);
void TextOverflowsClear();
