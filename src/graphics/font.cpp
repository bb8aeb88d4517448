// Bitmap fonts: building glyph slots from a sheet, measuring, drawing and word-wrapping text.
#include "graphics/font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/draw.h"
#include "graphics/image_cut.h"
#include "graphics/image_table.h"
#include "core/text_bytes.h"

// Turns grids of character cells into image slots and lays out UTF-8 text from them, one glyph at
// a time. FontBuild fills the current font's slots and advances, and FontBuildExtra adds
// characters beyond ASCII, so it has to come second. NextGlyph maps text to a slot and an advance;
// TextWidth and TextDraw both step with it, which keeps measured and drawn widths equal. Wrapping
// and fitting are built on those two. Everything works on the font at Fonts.current, so code that
// switches fonts for a moment has to put the old index back.
FontTable Fonts = {nullptr, 1, 0};

namespace {

Font* CurrentFont() { return Fonts.fonts ? &Fonts.fonts[Fonts.current] : nullptr; }

// Runs the font's loader if it has one that has not run yet.
void RunLoader(const Font& font) {
    if (!Fonts.fonts || !font.loader || font.loaderRun) return;
    // The index comes from the address, so the argument has to be an element of Fonts.fonts and
    // not a copy of one.
    const uint32_t index = uint32_t(&font - Fonts.fonts);
    if (index >= Fonts.count) return;
    Font& f = Fonts.fonts[index];
    // Set before the call, so a loader that selects its own font or measures text in it does not
    // start itself again.
    f.loaderRun = true;
    const uint32_t savedFont = Fonts.current;
    const uint32_t savedTarget = GetRenderTarget();
    Fonts.current = index;
    f.loader();
    // Written directly and not through FontSelect, which could start another font's loader here.
    Fonts.current = savedFont;
    SetRenderTarget(savedTarget);
}

// Advance of a character outside the font: half the advance of "A" (0 if "A" is missing).
uint16_t MissingAdvance(const Font& f) {
    // With firstCharacter 32, "A" (65) is glyph 33; an advance of 9 there gives 4 for a missing
    // character.
    const int k = 'A' - f.firstCharacter;
    if (k < 0 || k >= f.glyphCount) return 0;
    return static_cast<uint16_t>(f.advances[k] / 2);
}

// The advance of "e" stands for the size of the letters; TextDraw takes an eighth of it as the
// reach of the shadow. A font without "e" gives 0, which TextDraw turns into one pixel.
uint16_t ShadowSource(const Font& f) {
    const int k = 'e' - f.firstCharacter;
    if (k < 0 || k >= f.glyphCount) return 0;
    return f.advances[k];
}

// The glyph of the character at p, which it steps past: its slot (-1 when nothing is drawn)
// and its advance in proportional text.
struct Glyph {
    int32_t slot;
    uint16_t advance;
};

// Takes p by reference and moves it past the character, so callers loop without stepping it
// themselves. A slot of -1 still carries an advance, because the pen moves even when nothing is
// drawn.
Glyph NextGlyph(const Font& f, const unsigned char*& p, uint16_t missing) {
    if (*p < 0x80) {
        const int k = *p++ - f.firstCharacter;
        if (k < 0 || k >= f.glyphCount) return {-1, missing};
        return {f.firstSlot + k, f.advances[k]};
    }
    // The loader may fill in this same font through the table, so the extra fields have to be read
    // after this call.
    RunLoader(f);  // the letters beyond ASCII may not be built yet
    int length;
    const uint32_t c = Utf8Decode(reinterpret_cast<const char*>(p), &length);
    p += length;
    // A no-break space is a space that wrapping keeps ("9 seconds" stays on one line).
    if (c == 0xA0 || f.extraCount == 0) return {-1, missing};
    // Binary search for the first code not below c. With codes C4, D6, DC and c = D6, mid 1 brings
    // hi to 1, mid 0 brings lo to 1, and entry 1 matches. For D7 lo ends at 2, where DC differs,
    // so the replacement is taken. When every code is smaller lo ends at extraCount, hence the
    // bound check before the read.
    int lo = 0, hi = f.extraCount;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (f.extraCodes[mid] < c)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int i = lo < f.extraCount && f.extraCodes[lo] == c ? lo : f.extraReplacement;
    if (i < 0) return {-1, missing};
    return {f.extraFirstSlot + i, f.extraAdvances[i]};
}

// Returns a single mode even when several text flags are set, since the span path draws nothing
// for combined modes. Tint wins over solid, then copy-tint, then blend. A mode chosen here also
// replaces DrawAlpha on a soft-alpha font.
uint8_t GlyphFlags(const Font& f, uint8_t flags) {
    if (flags & TextTint) return DrawTint;
    if (flags & TextSolid) return DrawSolid;
    if (flags & TextCopyTint) return DrawCopyTint;
    if (flags & TextBlend) return DrawBlend;
    return f.defaultDrawFlags;
}

}  // namespace

void FontTableSetCount(uint32_t count) {
    if (!Fonts.fonts) Fonts.count = count;
}

bool FontTableCreate() {
    if (Fonts.fonts) return true;
    if (Fonts.count == 0) return false;
    // Each font needs 256 slots. With a capacity of 1000 and a count of 4, 1024 slots do not fit
    // and the count becomes 3; a capacity below 256 leaves 0 and creation fails.
    const uint32_t room = Images.capacity / 256;
    if (Images.capacity < Fonts.count * 256) Fonts.count = room;
    if (Fonts.count == 0) return false;
    // Zeroed memory is the unbuilt state: built is false, there is no loader and extraCount is 0.
    Fonts.fonts = static_cast<Font*>(std::calloc(Fonts.count, sizeof(Font)));
    Fonts.current = 0;
    return Fonts.fonts != nullptr;
}

// The count is kept, so a later FontTableCreate starts from it, including any cut made to fit the
// image table.
void FontTableDestroy() {
    std::free(Fonts.fonts);
    Fonts.fonts = nullptr;
    Fonts.current = 0;
}

void FontBuild(uint32_t sheet, int gx, int gy, int cw, int ch, int columns, int first, int last, uint8_t cutFlags,
               int radius, Colour colour) {
    Font* f = CurrentFont();
    if (!f || !ImageIsValid(sheet)) return;
    // Cleared first, so that leaving early below gives an unbuilt font, whose text measures 0, and
    // not one with mixed old and new fields.
    f->built = false;
    // Both ends are included: 32 to 126 gives 95 glyphs, and 0 to 255 gives 256, which is why the
    // count is wider than a byte. A last character below the first gives none.
    f->glyphCount = static_cast<uint16_t>((static_cast<uint8_t>(last) - static_cast<uint8_t>(first) + 1) & 0xFFFF);
    if (static_cast<uint8_t>(last) < static_cast<uint8_t>(first)) f->glyphCount = 0;
    // Fonts are stacked downward from the top of the image table: with a capacity of 4096, font 0
    // starts at 3840 and font 1 at 3584.
    f->firstSlot = static_cast<int32_t>(Images.capacity) - 256 * static_cast<int32_t>(Fonts.current + 1);
    f->firstCharacter = static_cast<uint8_t>(first);
    f->fixedAdvance = static_cast<uint16_t>(cw - 2);
    f->lineHeight = static_cast<uint16_t>(ch);
    f->defaultDrawFlags = (cutFlags & CutSoftAlpha) ? DrawAlpha : 0;
    std::memset(f->advances, 0, sizeof(f->advances));
    // Rebuilding a font drops its extra glyphs; FontBuildExtra has to be called again afterwards.
    f->extraCodes = nullptr;
    f->extraCount = 0;
    f->extraReplacement = -1;
    if (f->glyphCount == 0 || f->firstSlot < 0) return;
    if (columns < 1) columns = 1;
    const uint32_t saved = GetRenderTarget();
    SetRenderTarget(sheet);
    int c = 0, r = 0;
    for (int k = 0; k < f->glyphCount; ++k) {
        const uint32_t slot = static_cast<uint32_t>(f->firstSlot + k);
        ImageCut(slot, sheet, static_cast<uint16_t>(gx + cw * c), static_cast<uint16_t>(gy + ch * r),
                 static_cast<uint16_t>(cw), static_cast<uint16_t>(ch), cutFlags, radius, colour);
        f->advances[k] = static_cast<uint16_t>(ImageWidth(slot) + 1);
        if (++c == columns) {
            c = 0;
            ++r;
        }
    }
    f->built = true;
    SetRenderTarget(saved);
}

bool FontBuildExtra(uint32_t sheet, int gx, int gy, int cw, int ch, int columns, const uint32_t* codes, int count,
                    uint32_t replacement, uint32_t firstSlot, uint8_t cutFlags, int radius, Colour colour) {
    Font* f = CurrentFont();
    if (!f || !f->built || !ImageIsValid(sheet) || !codes || count < 1 || count > FontExtraMax) return false;
    // The old extras go before the remaining checks, so a refusal below leaves the font without
    // any. NextGlyph tests extraCount, which stays 0 until every cell has been cut.
    f->extraCodes = nullptr;
    f->extraCount = 0;
    f->extraReplacement = -1;
    // Widened to 64 bits so that a large firstSlot plus count cannot wrap round and pass the test.
    // With a capacity of 4096 and 2 fonts the glyphs must end by slot 3584, so 384 of them start
    // at 3200 at the latest.
    const int64_t first = firstSlot;
    if (first + count > int64_t(Images.capacity) - 256 * int64_t(Fonts.count)) return false;
    // NextGlyph's binary search relies on strictly increasing codes, so duplicates are refused as
    // well.
    for (int i = 1; i < count; ++i)
        if (codes[i] <= codes[i - 1]) return false;
    if (columns < 1) columns = 1;
    const uint32_t saved = GetRenderTarget();
    SetRenderTarget(sheet);
    for (int i = 0; i < count; ++i) {
        const uint32_t slot = uint32_t(first + i);
        // With 16 columns, cell 35 is in column 3 of row 2.
        ImageCut(slot, sheet, static_cast<uint16_t>(gx + cw * (i % columns)), static_cast<uint16_t>(gy + ch * (i / columns)),
                 static_cast<uint16_t>(cw), static_cast<uint16_t>(ch), cutFlags, radius, colour);
        f->extraAdvances[i] = static_cast<uint16_t>(ImageWidth(slot) + 1);
        // If the replacement is not among the codes the index stays -1, and characters the font
        // lacks only move the pen.
        if (codes[i] == replacement) f->extraReplacement = int16_t(i);
    }
    SetRenderTarget(saved);
    // The pointer is kept, not the codes, so the caller's array is read at each later lookup.
    f->extraCodes = codes;
    f->extraFirstSlot = int32_t(first);
    f->extraCount = uint16_t(count);
    return true;
}

void FontSetLoader(uint32_t index, bool (*loader)()) {
    if (!Fonts.fonts || index >= Fonts.count) return;
    Fonts.fonts[index].loader = loader;
    // Setting a loader arms it again, even if an earlier one has already run for this font.
    Fonts.fonts[index].loaderRun = false;
}

void FontSelect(uint32_t index) {
    if (index >= Fonts.count) return;
    // The loader runs before the switch, because RunLoader puts back the index that was current
    // when it was called.
    if (Fonts.fonts && !Fonts.fonts[index].built) RunLoader(Fonts.fonts[index]);
    Fonts.current = index;
}

uint32_t FontCurrent() { return Fonts.current; }

uint16_t TextWidth(const char* text, uint8_t flags) {
    const Font* f = CurrentFont();
    if (!f || !f->built || !text || !text[0]) return 0;
    uint16_t width = 0;
    const uint16_t missing = MissingAdvance(*f);
    // Read as unsigned bytes, so that lead bytes of 0x80 and above are not negative and do not
    // pass for ASCII.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const Glyph g = NextGlyph(*f, p, missing);
        width = static_cast<uint16_t>(width + ((flags & TextFixedPitch) ? f->fixedAdvance : g.advance));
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
    const int width = TextWidth(text, flags);
    // The signed start is kept apart from x, which wraps: x = 10 with a width of 50 gives left -15
    // but x 65521. Only left can show that the text begins outside the target.
    const int left = (flags & TextCentre) ? int(x) - width / 2 : int(x);
    if (flags & TextCentre) x = static_cast<uint16_t>(x - width / 2);
    // A text that leaves the picture it is drawn on is cut: noted, as the fitting operations do.
    const int targetWidth = ImageWidth(GetRenderTarget());
    if (targetWidth > 0 && (left < 0 || left + width > targetWidth)) TextNoteOverflow(text, width, targetWidth - left);
    const uint8_t glyphFlags = GlyphFlags(*f, flags);
    const uint16_t missing = MissingAdvance(*f);
    const int s = ShadowSource(*f);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const Glyph g = NextGlyph(*f, p, missing);
        if (g.slot < 0) {
            x = static_cast<uint16_t>(x + ((flags & TextFixedPitch) ? f->fixedAdvance : missing));
            continue;
        }
        const uint32_t slot = static_cast<uint32_t>(g.slot);
        // The shadow goes down before its glyph, so the glyph covers the part that lies under it.
        if (flags & TextShadow) {
            if (glyphFlags & DrawAlpha) {
                // An "e" advance of 20 puts the shadow 2 pixels right and down; below 8 the offset
                // is held at 1, or the glyph would hide it.
                const int o = s / 8 ? s / 8 : 1;
                DrawImage(slot, static_cast<uint16_t>(x + o), static_cast<uint16_t>(y + o), DrawAlpha | DrawSolid,
                          ColourBlack, 50);
            } else {
                // Without an alpha plane the shadow is a stack of tints: an "e" advance of 20
                // gives copies at offsets 3, 2 and 1. Each moves the pixels under it halfway to
                // black, so it is darkest where the copies overlap.
                for (int n = s / 8 + 1; n >= 1; --n)
                    DrawImage(slot, static_cast<uint16_t>(x + n), static_cast<uint16_t>(y + n), DrawTint, ColourBlack,
                              50);
            }
        }
        DrawImage(slot, x, y, glyphFlags, colour, percent);
        x = static_cast<uint16_t>(x + ((flags & TextFixedPitch) ? f->fixedAdvance : g.advance));
    }
}

uint16_t TextDrawWrapped(uint16_t x, uint16_t y, uint16_t w, const char* text, uint8_t flags, Colour colour,
                         int16_t percent) {
    if (!text || !text[0]) return 0;
    // TextDraw centres on the x it is given, so x moves from the left edge of the column to its
    // middle.
    if (flags & TextCentre) x = static_cast<uint16_t>(x + w / 2);
    constexpr size_t LineCapacity = 1023;  // bytes of a line, terminator not counted
    char line[LineCapacity + 1];
    size_t length = 0;  // bytes in the line
    int words = 0;      // words in the line; a run of spaces adds empty words
    uint16_t cy = y;
    // Ends the line at length, whatever has been written beyond it, then moves down one line
    // height and starts an empty line. When only measuring, the height still grows.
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
        // Counts the joining space as well, so line plus word never exceeds 1023 bytes and the
        // terminator still fits in the buffer.
        if (words && length + 1 + wordLength > LineCapacity) emit();
        const size_t start = words ? length + 1 : 0;
        if (words) line[length] = ' ';
        std::memcpy(line + start, word, wordLength);
        line[start + wordLength] = 0;
        // The word is tried in place first. If "one two" fits but "one two three" does not, length
        // still marks the end of "two", so emit cuts off the space and "three". A first word is
        // not tested, which keeps an overlong one on its own line and the loop moving.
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
        // A split word has no space to skip: its piece ends the line and the rest starts the next
        // one, with no byte lost.
        if (split)
            emit();
        else
            ++p;  // the space after the word
    }
    return static_cast<uint16_t>(cy - y);
}

// --- Room ------------------------------------------------------------------------

namespace {

int fallbackFont = -1;
TextOverflow overflows[TextOverflowMax];
int overflowCount = 0;

bool FallbackUsable() {
    if (fallbackFont < 0 || uint32_t(fallbackFont) >= Fonts.count || !Fonts.fonts) return false;
    // The loader has to run before built is read, since it may be what builds the font. A fallback
    // that is already current is refused, as switching to it would gain nothing.
    RunLoader(Fonts.fonts[fallbackFont]);
    return Fonts.fonts[fallbackFont].built && uint32_t(fallbackFont) != Fonts.current;
}

}  // namespace

void FontSetFallback(int index) { fallbackFont = index; }
int FontFallback() { return fallbackFont; }

void TextNoteOverflow(const char* text, int width, int room) {
    // The same text is noted once until the notes are cleared.
    for (int i = 0; i < overflowCount; ++i)
        if (std::strncmp(overflows[i].text, text ? text : "", sizeof overflows[i].text - 1) == 0) return;
    // Once the list is full, further texts are dropped and the first ones stay.
    if (overflowCount >= TextOverflowMax) return;
    TextOverflow& o = overflows[overflowCount++];
    // Zeroed, so that the fixed-size copy below fills the rest of a short note with zeros.
    char whole[256] = {};
    std::snprintf(whole, sizeof whole, "%s", text ? text : "");
    Utf8CutToFit(whole, sizeof o.text);  // whole characters only
    std::memcpy(o.text, whole, sizeof o.text);
    o.width = width;
    o.room = room;
}

int TextOverflowCount() { return overflowCount; }
const TextOverflow* TextOverflowAt(int index) {
    return index >= 0 && index < overflowCount ? &overflows[index] : nullptr;
}
// Only the count is reset, so pointers from TextOverflowAt must not be kept across this: later
// notes overwrite the same entries.
void TextOverflowsClear() { overflowCount = 0; }

void TextDrawFitted(uint16_t x, uint16_t y, uint16_t room, const char* text, uint8_t flags, Colour colour,
                    int16_t percent) {
    if (!text || !text[0]) return;
    flags |= TextCentre;
    const uint16_t width = TextWidth(text, flags);
    // The fallback is asked about only when the text is too wide, so its loader does not run for
    // texts that fit.
    if (width <= room || !FallbackUsable()) {
        if (width > room) TextNoteOverflow(text, width, room);
        TextDraw(x, y, text, flags, colour, percent);
        return;
    }
    const uint32_t saved = Fonts.current;
    FontSelect(uint32_t(fallbackFont));
    const uint16_t small = TextWidth(text, flags);
    if (small > room) TextNoteOverflow(text, small, room);
    TextDraw(x, static_cast<uint16_t>(y + 1), text, flags, colour, percent);
    FontSelect(saved);
}

namespace {

// Whether the text wrapped into w fits h in the current font: no more lines than h holds
// and no word wider than w. *height is how tall it is.
bool WrappedFits(uint16_t w, uint16_t h, const char* text, uint8_t flags, uint16_t* height) {
    *height = TextDrawWrapped(0, 0, w, text, flags | TextMeasureOnly, 0, -1);
    if (*height > h) return false;
    char word[256];
    // The height alone is not enough: TextDrawWrapped leaves a word wider than w on a line of its
    // own, which may still fit h. Each word is therefore measured separately.
    for (const char* p = text; *p;) {
        while (*p == ' ') ++p;
        size_t n = 0;
        while (p[n] && p[n] != ' ') ++n;
        std::snprintf(word, sizeof word, "%.*s", static_cast<int>(n), p);
        if (TextWidth(word, flags) > w) return false;
        p += n;
    }
    return true;
}

}  // namespace

uint32_t TextWrappedFont(uint16_t w, uint16_t h, const char* text, uint8_t flags) {
    const uint32_t current = Fonts.current;
    if (!text || !text[0]) return current;
    uint16_t height = 0;
    if (WrappedFits(w, h, text, flags, &height)) return current;
    if (FallbackUsable()) {
        FontSelect(uint32_t(fallbackFont));
        uint16_t small = 0;
        const bool fits = WrappedFits(w, h, text, flags, &small);
        // The trial selection is undone before returning. The caller gets an index and has to
        // select that font itself before drawing.
        FontSelect(current);
        if (fits) return uint32_t(fallbackFont);
    }
    TextNoteOverflow(text, height, h);
    return current;
}
