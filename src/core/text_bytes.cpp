// Strings and bytes: the engine's own text routines and unaligned byte-order access.
#include "core/text_bytes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Works in place on zero-terminated strings and raw bytes that the caller owns, and allocates
// nothing. Wherever a routine takes a capacity, that count includes the terminator. Case-blind
// comparing and searching go through SameChar, which folds ASCII letters only; CharUpper and
// CharLower map single code points beyond ASCII. Each walk over UTF-8 text advances by the length
// Utf8Decode reports, which is 0 only at the terminator. The From functions pair a byte-order load
// with a store in the machine's own order. The work buffer in StrReplaceAll is the one piece of
// writable memory shared between calls.
size_t StrLength(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Checks no size: destination needs room for the source and its terminator, which the do-while
// copies before it stops.
char* StrCopy(char* destination, const char* source) {
    size_t i = 0;
    do {
        destination[i] = source[i];
    } while (source[i++]);
    return destination;
}

// True when the whole source fitted. With capacity 4, "hello" leaves "hel" and gives false. With
// capacity 0 nothing is written, so only an empty source counts as fitting.
bool StrCopyBounded(char* destination, size_t capacity, const char* source) {
    if (capacity == 0) return source[0] == '\0';
    size_t i = 0;
    for (; i + 1 < capacity && source[i]; ++i) destination[i] = source[i];
    destination[i] = '\0';
    return source[i] == '\0';
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes outside A-Z and a-z must match exactly in both modes, so accented UTF-8 letters are never
// matched across case.
static bool SameChar(char a, char b, bool exact) { return exact ? a == b : AsciiLower(a) == AsciiLower(b); }

bool StrEqual(const char* a, const char* b, bool exact) {
    size_t i = 0;
    for (; a[i] && b[i]; ++i) {
        if (!SameChar(a[i], b[i], exact)) return false;
    }
    // The loop ends once either string does, so this holds only when both end at the same index;
    // "ab" against "abc" compares 0 with 'c'.
    return a[i] == b[i];
}

const char* StrFind(const char* s, const char* pattern, bool exact) {
    // An empty pattern matches at the start, even in an empty s, where the loop below would not
    // run at all.
    if (pattern[0] == '\0') return s;
    for (; *s; ++s) {
        size_t i = 0;
        while (pattern[i] && s[i] && SameChar(s[i], pattern[i], exact)) ++i;
        if (pattern[i] == '\0') return s;
    }
    return nullptr;
}

char* StrFind(char* s, const char* pattern, bool exact) {
    return const_cast<char*>(StrFind(static_cast<const char*>(s), pattern, exact));
}

void StrTrimLeft(char* s, char c) {
    // Trimming zeros would match the terminator itself and run on past the end of the string.
    if (c == '\0') return;
    size_t skip = 0;
    while (s[skip] == c) ++skip;
    // The areas overlap, hence memmove; the extra byte carries the terminator along.
    if (skip) std::memmove(s, s + skip, StrLength(s + skip) + 1);
}

void StrTrimRight(char* s, char c) {
    if (c == '\0') return;
    size_t n = StrLength(s);
    while (n > 0 && s[n - 1] == c) --n;
    s[n] = '\0';
}

// Repeats until a pass removes nothing, because taking off tabs can uncover more spaces. Space,
// tab, space, "a" becomes space, "a" after one pass and "a" after the second; a third pass finds
// no change and ends the loop.
void StrTrim(char* s) {
    size_t before;
    do {
        before = StrLength(s);
        StrTrimLeft(s, ' ');
        StrTrimRight(s, ' ');
        StrTrimLeft(s, '\t');
        StrTrimRight(s, '\t');
    } while (StrLength(s) != before);
}

bool StrPrepend(char* destination, size_t capacity, const char* prefix) {
    size_t prefixLength = StrLength(prefix);
    size_t length = StrLength(destination);
    // An empty destination stays empty: the prefix is added only in front of existing text.
    if (prefixLength == 0 || length == 0) return true;
    if (prefixLength + length + 1 > capacity) return false;
    // The text and its terminator must move up before the prefix is written over their old place.
    std::memmove(destination + prefixLength, destination, length + 1);
    std::memcpy(destination, prefix, prefixLength);
    return true;
}

// Builds the result in work and copies it back only once it is known to fit, so a false return
// leaves s as it was. Matching is case-sensitive and runs left to right over the old text, so a
// replacement is never searched again: "aa" to "b" turns "aaa" into "ba".
bool StrReplaceAll(char* s, size_t capacity, const char* search, const char* replacement) {
    constexpr size_t WorkCapacity = 10000;
    size_t searchLength = StrLength(search);
    // An empty search would match everywhere without advancing p, and the loop would not end.
    if (searchLength == 0) return true;
    size_t replacementLength = StrLength(replacement);
    // Static, so all calls share it: two must not run at the same time.
    static char work[WorkCapacity];
    size_t out = 0;
    for (const char* p = s; *p;) {
        if (std::strncmp(p, search, searchLength) == 0) {
            if (out + replacementLength >= WorkCapacity) return false;
            std::memcpy(work + out, replacement, replacementLength);
            out += replacementLength;
            p += searchLength;
        } else {
            if (out + 1 >= WorkCapacity) return false;
            work[out++] = *p++;
        }
    }
    if (out + 1 > capacity) return false;
    std::memcpy(s, work, out);
    s[out] = '\0';
    return true;
}

int StrFormat(char* buffer, size_t capacity, const char* format, ...) {
    if (!buffer || capacity == 0) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, capacity, format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the full text would have had; this gives the characters really
    // stored. Twelve characters formatted into capacity 8 return 7.
    return static_cast<size_t>(n) >= capacity ? static_cast<int>(capacity - 1) : n;
}

// Reads blanks, one optional sign, then digits up to the first other character: "-5x" gives -5,
// and text without digits gives 0. Too large a number wraps modulo 2^32, so 4294967297 gives 1.
int32_t StrToInt(const char* s) {
    if (!s) return 0;
    while (*s == ' ' || *s == '\t') ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    uint32_t value = 0;  // unsigned, so that overflow wraps instead of being undefined
    for (; IsDigit(*s); ++s) value = value * 10u + static_cast<uint32_t>(*s - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

static const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }
static uint8_t* Bytes(void* p) { return static_cast<uint8_t*>(p); }

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters: bytes 34
// 12 (hex) give 0x1234.
uint16_t LoadU16LE(const void* p) {
    const uint8_t* b = Bytes(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t LoadU32LE(const void* p) {
    const uint8_t* b = Bytes(p);
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

uint16_t LoadU16BE(const void* p) {
    const uint8_t* b = Bytes(p);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

uint32_t LoadU32BE(const void* p) {
    const uint8_t* b = Bytes(p);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}

void StoreU16LE(void* p, uint16_t value) {
    uint8_t* b = Bytes(p);
    b[0] = static_cast<uint8_t>(value);
    b[1] = static_cast<uint8_t>(value >> 8);
}

void StoreU32LE(void* p, uint32_t value) {
    uint8_t* b = Bytes(p);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The machine's order, written through memcpy so that unaligned places are fine.
static void StoreNative16(void* p, uint16_t value) { std::memcpy(p, &value, 2); }
static void StoreNative32(void* p, uint32_t value) { std::memcpy(p, &value, 4); }

// The value is fully loaded before anything is stored, so source and destination may be the same
// place; the one-argument forms below rely on this.
void FromBE16(const void* source, void* destination) { StoreNative16(destination, LoadU16BE(source)); }
void FromBE32(const void* source, void* destination) { StoreNative32(destination, LoadU32BE(source)); }
void FromLE16(const void* source, void* destination) { StoreNative16(destination, LoadU16LE(source)); }
void FromLE32(const void* source, void* destination) { StoreNative32(destination, LoadU32LE(source)); }
void FromBE16(void* p) { FromBE16(p, p); }
void FromBE32(void* p) { FromBE32(p, p); }
void FromLE16(void* p) { FromLE16(p, p); }
void FromLE32(void* p) { FromLE32(p, p); }

// --- UTF-8 -------------------------------------------------------------------

uint32_t Utf8Decode(const char* text, int* length) {
    // Unsigned bytes keep the range tests below right where plain char is signed.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned c = p[0];
    if (c == 0) {
        *length = 0;
        return 0;
    }
    *length = 1;
    if (c < 0x80) return c;
    int n;
    uint32_t v, least;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 1, v = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 2, v = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 3, v = c & 0x07, least = 0x10000;
    } else {
        // Continuation bytes, C0 and C1 (which could only begin overlong forms) and F5 upwards
        // cannot start a character. The length stays 1, as on every failure here, so a caller
        // resumes at the next byte.
        return Utf8Replacement;
    }
    for (int i = 1; i <= n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return Utf8Replacement;  // a terminator ends it here too
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        v = (v << 6) | (p[i] & 0x3F);
    }
    // Refuses a value that a shorter form could hold, one past the Unicode range, and surrogates.
    // E0 80 80 decodes to 0, below its least of 0x800.
    if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return Utf8Replacement;
    *length = n + 1;
    return v;
}

// Writes up to four bytes and no terminator, and returns how many. U+00E9 becomes C3 A9. A
// surrogate or a value above 0x10FFFF writes nothing and returns 0.
int Utf8Encode(uint32_t c, char* out) {
    auto* o = reinterpret_cast<unsigned char*>(out);
    if (c < 0x80) {
        o[0] = uint8_t(c);
        return 1;
    }
    if (c < 0x800) {
        o[0] = uint8_t(0xC0 | (c >> 6));
        o[1] = uint8_t(0x80 | (c & 0x3F));
        return 2;
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    if (c < 0x10000) {
        o[0] = uint8_t(0xE0 | (c >> 12));
        o[1] = uint8_t(0x80 | ((c >> 6) & 0x3F));
        o[2] = uint8_t(0x80 | (c & 0x3F));
        return 3;
    }
    o[0] = uint8_t(0xF0 | (c >> 18));
    o[1] = uint8_t(0x80 | ((c >> 12) & 0x3F));
    o[2] = uint8_t(0x80 | ((c >> 6) & 0x3F));
    o[3] = uint8_t(0x80 | (c & 0x3F));
    return 4;
}

size_t Utf8Length(const char* s) {
    size_t n = 0;
    for (int length; Utf8Decode(s, &length), length > 0; s += length) ++n;
    return n;
}

// Gives the byte offset where the last character starts, leaving the cut to the caller: 1 for "a"
// followed by a two-byte letter, 0 for an empty string.
size_t Utf8DropLast(const char* s) {
    size_t last = 0, at = 0;
    for (int length; Utf8Decode(s + at, &length), length > 0; at += size_t(length)) last = at;
    return last;
}

void Utf8CutToFit(char* s, size_t capacity) {
    if (capacity == 0) return;
    size_t at = 0;
    for (int length; Utf8Decode(s + at, &length), length > 0;) {
        // Stops before a character that would not fit whole beside the terminator. With capacity
        // 3, "a" and a two-byte letter need 4 bytes, so only "a" stays.
        if (at + size_t(length) > capacity - 1) break;
        at += size_t(length);
    }
    s[at] = 0;
}

namespace {

// Whether c is the upper-case letter of a pair whose lower case is c + 1, in the
// alternating runs of Latin Extended-A.
bool AlternatingUpper(uint32_t c) {
    if (c >= 0x100 && c <= 0x137) return c % 2 == 0;
    // The parity flips here because 0x138 is a lower-case letter with no partner in the run; 0x149
    // and 0x178 shift it again in the same way.
    if (c >= 0x139 && c <= 0x148) return c % 2 == 1;
    if (c >= 0x14A && c <= 0x177) return c % 2 == 0;
    if (c >= 0x179 && c <= 0x17E) return c % 2 == 1;
    return false;
}

}  // namespace

uint32_t CharUpper(uint32_t c) {
    if (c < 0x80) return uint8_t(AsciiUpper(char(c)));
    // 0xF7 is the division sign, and 0x20 below it stands the multiplication sign, not a capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    // The capital of this letter lies outside Latin-1; subtracting 0x20 would give 0xDF, the sharp
    // s.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17E && c != 0x138 && c != 0x149 && !AlternatingUpper(c) && AlternatingUpper(c - 1))
        return c - 1;
    // 0x3C2, the final sigma, is left alone because 0x3A2, where its capital would be, is
    // unassigned.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

uint32_t CharLower(uint32_t c) {
    if (c < 0x80) return uint8_t(AsciiLower(char(c)));
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x178) return 0xFF;
    // Needs no range test, since AlternatingUpper is false outside its runs: 0x141 gives 0x142.
    if (AlternatingUpper(c)) return c + 1;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

namespace {

// The ASCII of U+00A0..U+017F and U+0400..U+045F, in code-point order.
const char* const FoldTable[] = {
    " ", "!", "c", "L", "*", "Y", "|", "S", "\"", "(c)", "a", "\"",
    "-", "-", "(r)", "-", "o", "+-", "2", "3", "'", "u", "P", ".",
    ",", "1", "o", "\"", "1/4", "1/2", "3/4", "?", "A", "A", "A", "A",
    "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U",
    "U", "Y", "Th", "ss", "a", "a", "a", "a", "a", "a", "ae", "c",
    "e", "e", "e", "e", "i", "i", "i", "i", "d", "n", "o", "o",
    "o", "o", "o", "/", "o", "u", "u", "u", "u", "y", "th", "y",
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c",
    "C", "c", "D", "d", "D", "d", "E", "e", "E", "e", "E", "e",
    "E", "e", "E", "e", "G", "g", "G", "g", "G", "g", "G", "g",
    "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L",
    "l", "L", "l", "L", "l", "L", "l", "N", "n", "N", "n", "N",
    "n", "'n", "N", "n", "O", "o", "O", "o", "O", "o", "OE", "oe",
    "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u",
    "U", "u", "U", "u", "U", "u", "U", "u", "W", "w", "Y", "y",
    "Y", "Z", "z", "Z", "z", "Z", "z", "s", "E", "E", "Dj", "G",
    "Ye", "Dz", "I", "Yi", "J", "Lj", "Nj", "C", "K", "I", "U", "Dz",
    "A", "B", "V", "G", "D", "E", "Zh", "Z", "I", "Y", "K", "L",
    "M", "N", "O", "P", "R", "S", "T", "U", "F", "Kh", "Ts", "Ch",
    "Sh", "Shch", "", "Y", "", "E", "Yu", "Ya", "a", "b", "v", "g",
    "d", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y",
    "", "e", "yu", "ya", "e", "e", "dj", "g", "ye", "dz", "i", "yi",
    "j", "lj", "nj", "c", "k", "i", "u", "dz",
};

const char* FoldOf(uint32_t c) {
    if (c >= 0xA0 && c <= 0x17F) return FoldTable[c - 0xA0];
    // The Cyrillic part follows the 224 Latin entries, so U+0416 reads entry 224 + 22, "Zh". The
    // table's order and length must stay in step with both ranges.
    if (c >= 0x400 && c <= 0x45F) return FoldTable[(0x180 - 0xA0) + (c - 0x400)];
    return "?";
}

}  // namespace

void AsciiFold(const char* text, char* out, size_t capacity) {
    if (capacity == 0) return;
    size_t n = 0;
    for (int length; *text; text += length) {
        const uint32_t c = Utf8Decode(text, &length);
        char one[2] = {static_cast<char>(c), 0};
        const char* piece = c < 0x80 ? one : FoldOf(c);
        const size_t m = StrLength(piece);
        // A piece goes in whole or the text ends before it: "Shch" needs five free bytes, counting
        // the terminator.
        if (n + m + 1 > capacity) break;
        for (size_t i = 0; i < m; ++i) out[n++] = piece[i];
    }
    out[n] = 0;
}
