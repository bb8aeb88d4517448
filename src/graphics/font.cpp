// Bitmap fonts: building glyph slots from a sheet, measuring, drawing and word-wrapping text.
#include "graphics/font.h"

#include <cstdlib>
#include <cstring>

#include "graphics/draw.h"
#include "graphics/image_cut.h"
#include "graphics/image_table.h"

// Glyphs are cut from a sheet into image slots, and text is drawn by turning each byte into a slot
// number. The calls share this table: FontTableCreate allocates it, FontSelect picks a font,
// FontBuild fills that font, and the text calls read it through CurrentFont. The count starts at
// 1, so creation works without FontTableSetCount.
FontTable Fonts = {nullptr, 1, 0};

namespace {

// Null while the table is absent. A font that isn't built is returned all the same, so callers
// test built where it matters.
Font* CurrentFont() { return Fonts.fonts ? &Fonts.fonts[Fonts.current] : nullptr; }

// Advance of a character outside the font: half the advance of "A" (0 if "A" is missing).
uint16_t MissingAdvance(const Font& f) {
    const int k = 'A' - f.firstCharacter;
    if (k < 0 || k >= f.glyphCount) return 0;
    return static_cast<uint16_t>(f.advances[k] / 2);
}

// The advance of "e" serves as the measure of glyph size from which TextDraw derives its shadow
// offset. A font without "e" gives 0, which still leads to an offset of 1.
uint16_t ShadowSource(const Font& f) {
    const int k = 'e' - f.firstCharacter;
    if (k < 0 || k >= f.glyphCount) return 0;
    return f.advances[k];
}

// The first match wins, so TextTint beats the other three. Each of them replaces the font's
// default, which means a soft-alpha font is then drawn without its alpha plane.
uint8_t GlyphFlags(const Font& f, uint8_t flags) {
    if (flags & TextTint) return DrawTint;
    if (flags & TextSolid) return DrawSolid;
    if (flags & TextCopyTint) return DrawCopyTint;
    if (flags & TextBlend) return DrawBlend;
    return f.defaultDrawFlags;
}

}  // namespace

void FontTableSetCount(uint32_t count) {
    // FontSelect checks indices against the count, so it must not grow once the array has its
    // size.
    if (!Fonts.fonts) Fonts.count = count;
}

bool FontTableCreate() {
    if (Fonts.fonts) return true;
    if (Fonts.count == 0) return false;
    const uint32_t room = Images.capacity / 256;
    // Each font needs 256 slots: a capacity of 1000 has room for 3 fonts, so a count of 5 becomes
    // 3. A capacity below 256 leaves 0, and creation fails.
    if (Images.capacity < Fonts.count * 256) Fonts.count = room;
    if (Fonts.count == 0) return false;
    // The zeroed memory is what makes each font start unbuilt and without glyphs.
    Fonts.fonts = static_cast<Font*>(std::calloc(Fonts.count, sizeof(Font)));
    Fonts.current = 0;
    return Fonts.fonts != nullptr;
}

void FontTableDestroy() {
    std::free(Fonts.fonts);
    Fonts.fonts = nullptr;
    Fonts.current = 0;
}

void FontBuild(uint32_t sheet, int gx, int gy, int cw, int ch, int columns, int first, int last, uint8_t cutFlags,
               int radius, Colour colour) {
    Font* f = CurrentFont();
    if (!f || !ImageIsValid(sheet)) return;
    // Cleared before anything can return early, so a build that stops halfway leaves a font that
    // measures as 0.
    f->built = false;
    // Both ends are taken as bytes: 32 to 126 gives 95 glyphs, and 0 to 255 gives 256, which
    // wouldn't fit in 8 bits.
    f->glyphCount = static_cast<uint16_t>((static_cast<uint8_t>(last) - static_cast<uint8_t>(first) + 1) & 0xFFFF);
    if (static_cast<uint8_t>(last) < static_cast<uint8_t>(first)) f->glyphCount = 0;
    // The fonts fill the table from its end: with a capacity of 4096, font 0 starts at slot 3840
    // and font 1 at 3584. Other images in that range would be replaced by glyphs.
    f->firstSlot = static_cast<int32_t>(Images.capacity) - 256 * static_cast<int32_t>(Fonts.current + 1);
    f->firstCharacter = static_cast<uint8_t>(first);
    f->fixedAdvance = static_cast<uint16_t>(cw - 2);
    f->lineHeight = static_cast<uint16_t>(ch);
    f->defaultDrawFlags = (cutFlags & CutSoftAlpha) ? DrawAlpha : 0;
    std::memset(f->advances, 0, sizeof(f->advances));
    if (f->glyphCount == 0 || f->firstSlot < 0) return;
    if (columns < 1) columns = 1;
    const uint32_t saved = GetRenderTarget();
    SetRenderTarget(sheet);
    int c = 0, r = 0;
    for (int k = 0; k < f->glyphCount; ++k) {
        const uint32_t slot = static_cast<uint32_t>(f->firstSlot + k);
        ImageCut(slot, sheet, static_cast<uint16_t>(gx + cw * c), static_cast<uint16_t>(gy + ch * r),
                 static_cast<uint16_t>(cw), static_cast<uint16_t>(ch), cutFlags, radius, colour);
        // Read after ImageCut, since trimming decides the width: a glyph trimmed to 6 pixels
        // advances by 7.
        f->advances[k] = static_cast<uint16_t>(ImageWidth(slot) + 1);
        if (++c == columns) {
            c = 0;
            ++r;
        }
    }
    f->built = true;
    SetRenderTarget(saved);
}

void FontSelect(uint32_t index) {
    if (index < Fonts.count) Fonts.current = index;
}

uint32_t FontCurrent() { return Fonts.current; }

uint16_t TextWidth(const char* text, uint8_t flags) {
    const Font* f = CurrentFont();
    if (!f || !f->built || !text || !text[0]) return 0;
    uint16_t width = 0;
    const uint16_t missing = MissingAdvance(*f);
    // Reading through unsigned char keeps bytes from 128 up positive, so k is negative just for
    // characters before the first.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const int k = *p - f->firstCharacter;
        if (flags & TextFixedPitch)
            width = static_cast<uint16_t>(width + f->fixedAdvance);
        else if (k >= 0 && k < f->glyphCount)
            width = static_cast<uint16_t>(width + f->advances[k]);
        else
            width = static_cast<uint16_t>(width + missing);
    }
    return width;
}

uint16_t TextLineHeight() {
    const Font* f = CurrentFont();
    return f && f->built ? f->lineHeight : 0;
}

void TextDraw(uint16_t x, uint16_t y, const char* text, uint8_t flags, Colour colour, int16_t percent) {
    const Font* f = CurrentFont();
    if (!f || !text || !text[0]) return;
    // Measured with the same flags as the drawing, so fixed pitch centres correctly: x 100 and a
    // width of 41 start at 80.
    if (flags & TextCentre) x = static_cast<uint16_t>(x - TextWidth(text, flags) / 2);
    const uint8_t glyphFlags = GlyphFlags(*f, flags);
    const uint16_t missing = MissingAdvance(*f);
    const int s = ShadowSource(*f);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const int k = *p - f->firstCharacter;
        if (k < 0 || k >= f->glyphCount) {
            x = static_cast<uint16_t>(x + ((flags & TextFixedPitch) ? f->fixedAdvance : missing));
            continue;
        }
        const uint32_t slot = static_cast<uint32_t>(f->firstSlot + k);
        if (flags & TextShadow) {
            if (glyphFlags & DrawAlpha) {
                // A soft-alpha font gets one half-strength black silhouette, offset by an eighth
                // of the "e" advance but at least one pixel.
                const int o = s / 8 ? s / 8 : 1;
                DrawImage(slot, static_cast<uint16_t>(x + o), static_cast<uint16_t>(y + o), DrawAlpha | DrawSolid,
                          ColourBlack, 50);
            } else {
                // An advance of 16 draws tints at offsets 3, 2 and 1. Each halves what lies under
                // it, so the shadow is darkest where they overlap.
                for (int n = s / 8 + 1; n >= 1; --n)
                    DrawImage(slot, static_cast<uint16_t>(x + n), static_cast<uint16_t>(y + n), DrawTint, ColourBlack,
                              50);
            }
        }
        DrawImage(slot, x, y, glyphFlags, colour, percent);
        x = static_cast<uint16_t>(x + ((flags & TextFixedPitch) ? f->fixedAdvance : f->advances[k]));
    }
}

uint16_t TextDrawWrapped(uint16_t x, uint16_t y, uint16_t w, const char* text, uint8_t flags, Colour colour,
                         int16_t percent) {
    if (!text || !text[0]) return 0;
    // TextDraw centres on x, so x moves from the left edge to the middle of the column.
    if (flags & TextCentre) x = static_cast<uint16_t>(x + w / 2);
    constexpr size_t LineCapacity = 1023;  // bytes of a line, terminator not counted
    char line[LineCapacity + 1];
    size_t length = 0;  // bytes in the line
    int words = 0;      // words in the line; a run of spaces adds empty words
    uint16_t cy = y;
    // Ends the current line. The pen moves down even when nothing is drawn, which is how
    // TextMeasureOnly gets the same height as a real drawing.
    auto emit = [&]() {
        line[length] = 0;
        if (!(flags & TextMeasureOnly)) TextDraw(x, cy, line, flags, colour, percent);
        cy = static_cast<uint16_t>(cy + TextLineHeight());
        length = 0;
        words = 0;
    };
    const char* p = text;
    for (;;) {
        const char* word = p;
        while (*p && *p != ' ' && static_cast<size_t>(p - word) < LineCapacity) ++p;
        const size_t wordLength = static_cast<size_t>(p - word);
        const bool split = *p != 0 && *p != ' ';  // a word longer than a line goes on in pieces
        // Tested before anything is written; the 1 is the space that will join the word to the
        // line.
        if (words && length + 1 + wordLength > LineCapacity) emit();
        const size_t start = words ? length + 1 : 0;
        if (words) line[length] = ' ';
        std::memcpy(line + start, word, wordLength);
        line[start + wordLength] = 0;
        // The word is tried in the buffer while length still marks the end of the old line, so
        // emit can cut it off again. A first word isn't tested, or a word wider than w would send
        // out an empty line before itself.
        if (words && TextWidth(line, flags) > w) {
            // Too wide: the line ends before the space, and the word begins the next one.
            emit();
            std::memcpy(line, word, wordLength);
            length = wordLength;
            words = 1;
        } else {
            length = start + wordLength;
            ++words;
        }
        if (*p == 0) {
            emit();
            break;
        }
        // After a split p already stands on the next byte of the same word, so there is no space
        // to step over.
        if (split)
            emit();
        else
            ++p;  // the space after the word
    }
    return static_cast<uint16_t>(cy - y);
}
