// Resource packages: ".kvp" picture files (stored or zlib-compressed, 24 or 16 bits) loaded into image slots.
#pragma once

#include <cstddef>
#include <cstdint>

// The widest and tallest picture a package may hold: far above any the game draws (its
// largest sheet is 432 by 278), far below what would take gigabytes to make.
constexpr int PackageSideLimit = 4096;
// The most a zlib stream expands: deflate gives at most 1032 bytes for one (plus the stream's
// header and check value). A picture larger than that many times the bytes its file holds
// for it cannot come from them and is refused before anything is allocated.
constexpr uint32_t PackageExpansionLimit = 1032;

// Package flags.
enum : uint8_t {
    PackageForce16 = 4,  // convert 24-bit pictures to 16 bits (wins over PackageForce24)
    PackageForce24 = 8,  // keep 24-bit pictures at 24 bits
};

// Reads the package `name` (lower-cased, opened as shipped data) into the slot. False when the
// slot is out of range, the name is empty or lacks ".kvp", the file cannot be opened, the slot
// cannot be created, a 24-bit picture has an even non-zero compression byte, or a buffer cannot
// be allocated; and, before anything is allocated, when the picture is wider or taller than
// PackageSideLimit or larger than PackageExpansionLimit times the pixel bytes the file holds.
// A short or damaged file loads what it holds; the rest of the picture stays black.
// The file is checked before anything is read: a FIFO, device or folder in its place, or a
// file larger than GameFilePackageLimit, is refused at once. A picture that loads only in
// part (cut short, or damaged compressed pixels) is said in one line on standard error naming
// the file; why a load failed is left to the caller (PackageLoadProblem).
bool PackageLoad(uint32_t slot, const char* name, uint8_t flags);
// Whether PackageLoad would take the package `name` as far as its file and header say: the
// same checks of the file, and of the picture's size against its bytes, without reading the
// pixels. False (why in PackageLoadProblem) when it would be refused.
bool PackageCheck(const char* name);
// Why the last load or check failed, or what of its picture it could not read; null when it was whole.
const char* PackageLoadProblem();

// The same reading from a package already in memory (length bytes); never reads outside it.
bool PackageLoadFromMemory(uint32_t slot, const uint8_t* bytes, size_t length, uint8_t flags);

// Writes count pixels from a row of 8-bit r, g, b triples: depth 24 copies them, depth 16 packs
// them with error diffusion (key pixels written exactly, without error), other depths write nothing.
void DitherRow(uint8_t* dst, const uint8_t* src, int count, int depth);

// Replaces the first stored bytes of buffer by their zlib expansion (room for expanded bytes),
// through the shared scratch buffer. A stream that does not inflate leaves what zlib wrote.
void InflateInPlace(uint8_t* buffer, uint32_t stored, uint32_t expanded);

// Gives the scratch buffer back to the pool (tests and shutdown).
void PackageScratchRelease();
