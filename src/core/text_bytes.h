// Strings and bytes: zero-terminated 8-bit text with ASCII-only case rules, and unaligned little- and big-endian numbers.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Strings. Text is one byte per character; only 'A'..'Z', 'a'..'z' and
// '0'..'9' are letters and digits, and no byte of 0x80 or above is ever
// case-converted. Buffers belong to the caller, who sizes them; the routines
// that take a capacity never write more than capacity bytes.
// ---------------------------------------------------------------------------

// Bytes before the terminator.
size_t StrLength(const char* s);
// Copies source with its terminator; destination must have room. Returns destination.
char* StrCopy(char* destination, const char* source);
// Copies at most capacity - 1 bytes of source and always terminates (nothing
// is written when capacity is 0). True when the whole of source fitted.
bool StrCopyBounded(char* destination, size_t capacity, const char* source);
// True when a and b are equal up to their terminators; with exact false,
// ASCII letters compare equal to the other case.
bool StrEqual(const char* a, const char* b, bool exact);
// The first place in s where pattern occurs (ASCII case ignored unless exact),
// or null. An empty pattern is found at s itself.
const char* StrFind(const char* s, const char* pattern, bool exact);
char* StrFind(char* s, const char* pattern, bool exact);
// 'a'..'z' to 'A'..'Z' and back; every other byte unchanged.
char AsciiUpper(char c);
char AsciiLower(char c);
// ASCII letters, '0'..'9', or either; false for 127 and every byte of 0x80 or above.
bool IsAlpha(char c);
bool IsDigit(char c);
// Remove every leading or trailing byte equal to c.
void StrTrimLeft(char* s, char c);
void StrTrimRight(char* s, char c);
// Removes leading and trailing spaces, then tabs, again until nothing changes.
void StrTrim(char* s);
// Inserts prefix in front of destination, a buffer of capacity bytes. Does
// nothing (true) when either text is empty; false, destination unchanged, when
// the result and its terminator would not fit.
bool StrPrepend(char* destination, size_t capacity, const char* prefix);
// Replaces every occurrence of search in s (a buffer of capacity bytes),
// scanning left to right without overlaps. The result is built in a
// 10000-byte work area first: false, s unchanged, when it would be longer than
// 9999 bytes or not fit in capacity. An empty search replaces nothing (true).
bool StrReplaceAll(char* s, size_t capacity, const char* search, const char* replacement);
// printf-style formatting into a buffer of capacity bytes, cut to fit and
// always terminated (when capacity > 0). Returns the count of bytes written,
// terminator excluded.
int StrFormat(char* buffer, size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Skips leading spaces and tabs, takes one optional '+' or '-', then decimal
// digits up to the first other byte; 0 when there are none. Wraps silently on
// overflow. A null s gives 0.
int32_t StrToInt(const char* s);

// ---------------------------------------------------------------------------
// UTF-8. The game's texts and the names players type are UTF-8; the routines
// take any bytes: what is not well-formed reads as U+FFFD, one byte at a time.
// ---------------------------------------------------------------------------

constexpr uint32_t Utf8Replacement = 0xFFFD;
// The character at p, and in *length the bytes it takes (1 to 4; 0 at the
// terminator, whose character is 0). A byte that does not begin a well-formed
// sequence (a stray continuation, an overlong form, a surrogate, a value past
// U+10FFFF, a sequence cut short) is U+FFFD of length 1.
uint32_t Utf8Decode(const char* p, int* length);
// Writes the character as UTF-8 into out (at least 4 bytes, not terminated) and
// returns its length; 0 for a surrogate or a value past U+10FFFF.
int Utf8Encode(uint32_t c, char* out);
// How many characters the text holds (each ill-formed byte counts as one).
size_t Utf8Length(const char* s);
// The byte length of s without its last character (each ill-formed byte counts as one).
size_t Utf8DropLast(const char* s);
// Cuts s (a buffer of at least capacity bytes holding a terminated text) to at most
// capacity - 1 bytes without splitting a character.
void Utf8CutToFit(char* s, size_t capacity);
// The text in plain ASCII, for what can show nothing else: accented Latin letters
// without their accents (ß as ss, Ł as L), Cyrillic letters in Latin letters
// (Ж as Zh), anything else beyond ASCII as '?'. Written into out (capacity
// bytes, always terminated when capacity > 0), cut at a whole character.
void AsciiFold(const char* text, char* out, size_t capacity);
// The upper- or lower-case letter of a Latin-1, Latin Extended-A, Greek or Cyrillic
// letter (ASCII as AsciiUpper); any other character unchanged.
uint32_t CharUpper(uint32_t c);
uint32_t CharLower(uint32_t c);

// ---------------------------------------------------------------------------
// Byte order. p may be unaligned; the numbers are read and written byte by byte.
// ---------------------------------------------------------------------------
uint16_t LoadU16LE(const void* p);
uint32_t LoadU32LE(const void* p);
uint16_t LoadU16BE(const void* p);
uint32_t LoadU32BE(const void* p);
void StoreU16LE(void* p, uint16_t value);
void StoreU32LE(void* p, uint32_t value);
// Convert a number stored in the named order to the machine's order, in place
// or from source into destination (which may be the same place).
void FromBE16(void* p);
void FromBE32(void* p);
void FromBE16(const void* source, void* destination);
void FromBE32(const void* source, void* destination);
void FromLE16(void* p);
void FromLE32(void* p);
void FromLE16(const void* source, void* destination);
void FromLE32(const void* source, void* destination);
