// Strings and bytes: the engine's own text routines and unaligned byte-order access.
#include "core/text_bytes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

size_t StrLength(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

char* StrCopy(char* destination, const char* source) {
    size_t i = 0;
    do {
        destination[i] = source[i];
    } while (source[i++]);
    return destination;
}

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

static bool SameChar(char a, char b, bool exact) { return exact ? a == b : AsciiLower(a) == AsciiLower(b); }

bool StrEqual(const char* a, const char* b, bool exact) {
    size_t i = 0;
    for (; a[i] && b[i]; ++i) {
        if (!SameChar(a[i], b[i], exact)) return false;
    }
    return a[i] == b[i];
}

const char* StrFind(const char* s, const char* pattern, bool exact) {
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
    if (c == '\0') return;
    size_t skip = 0;
    while (s[skip] == c) ++skip;
    if (skip) std::memmove(s, s + skip, StrLength(s + skip) + 1);
}

void StrTrimRight(char* s, char c) {
    if (c == '\0') return;
    size_t n = StrLength(s);
    while (n > 0 && s[n - 1] == c) --n;
    s[n] = '\0';
}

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
    if (prefixLength == 0 || length == 0) return true;
    if (prefixLength + length + 1 > capacity) return false;
    std::memmove(destination + prefixLength, destination, length + 1);
    std::memcpy(destination, prefix, prefixLength);
    return true;
}

bool StrReplaceAll(char* s, size_t capacity, const char* search, const char* replacement) {
    constexpr size_t WorkCapacity = 10000;
    size_t searchLength = StrLength(search);
    if (searchLength == 0) return true;
    size_t replacementLength = StrLength(replacement);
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
    return static_cast<size_t>(n) >= capacity ? static_cast<int>(capacity - 1) : n;
}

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

uint16_t LoadU16LE(const void* p) {
    const uint8_t* b = Bytes(p);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t LoadU32LE(const void* p) {
    const uint8_t* b = Bytes(p);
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

void FromBE16(const void* source, void* destination) { StoreNative16(destination, LoadU16BE(source)); }
void FromBE32(const void* source, void* destination) { StoreNative32(destination, LoadU32BE(source)); }
void FromLE16(const void* source, void* destination) { StoreNative16(destination, LoadU16LE(source)); }
void FromLE32(const void* source, void* destination) { StoreNative32(destination, LoadU32LE(source)); }
void FromBE16(void* p) { FromBE16(p, p); }
void FromBE32(void* p) { FromBE32(p, p); }
void FromLE16(void* p) { FromLE16(p, p); }
void FromLE32(void* p) { FromLE32(p, p); }
