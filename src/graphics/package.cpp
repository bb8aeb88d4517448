// Resource packages: the ".kvp" reader, 24-bit dithering and in-place zlib inflation.
#include "graphics/package.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/clock.h"
#include "core/files.h"
#include "core/game_files.h"
#include "core/memory_pool.h"
#include "graphics/image_table.h"

namespace {

// The shared decompression scratch buffer.
uint8_t* scratch = nullptr;
uint32_t scratchSize = 0;

constexpr uint32_t ScratchMinimum = 32768;
constexpr uint32_t ScratchKeepLimit = 65536;

// What the last package load noticed: why it failed, or what of a picture it
// could not read although it loaded. Null when nothing went wrong.
const char* problem = nullptr;
int zlibResult = Z_OK;       // of the last inflation
uint64_t pixelBytesHad = 0;  // bytes of the picture the last load could fill
char problemText[200];

// Where package bytes come from: an open file of the file layer, or a block of memory.
struct PackageSource {
    FileHandle file;
    const uint8_t* bytes;
    size_t length;
    size_t position;
    bool cutShort = false;  // a read found fewer bytes than it asked for

    uint32_t Read(void* buffer, uint32_t count) {
        if (count == 0) return 0;
        uint32_t got;
        if (bytes == nullptr) {
            const int32_t n = FileRead(file, buffer, static_cast<int32_t>(count));
            got = n > 0 ? static_cast<uint32_t>(n) : 0;
        } else {
            const size_t left = length - position;
            const size_t n = count < left ? count : left;
            if (n) std::memcpy(buffer, bytes + position, n);
            position += n;
            got = static_cast<uint32_t>(n);
        }
        if (got < count) cutShort = true;
        return got;
    }
    uint8_t Byte() {
        uint8_t b = 0;
        Read(&b, 1);
        return b;
    }
    // Bytes left to read.
    uint64_t Remaining() const {
        if (bytes != nullptr) return length - position;
        const int32_t left = FileSize(file) - FilePosition(file);
        return left > 0 ? static_cast<uint64_t>(left) : 0;
    }
    uint16_t U16BE() {
        const uint16_t hi = Byte();
        return static_cast<uint16_t>((hi << 8) | Byte());
    }
    uint32_t U32BE() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return v;
    }
};

// Reads a zlib stream of `size` bytes and inflates it into dst (room for expanded bytes). A
// stream that fits the picture's buffer is read into it and inflated in place; a longer one
// (tiny or noisy pictures compress to more than they hold) goes through a block of its own,
// but only as far as the source really has bytes, so a wild size allocates nothing large.
void InflateFromSource(PackageSource& src, uint8_t* dst, uint32_t size, uint32_t expanded) {
    const uint64_t available = src.Remaining();
    const uint32_t stored = size < available ? size : static_cast<uint32_t>(available);
    if (stored < size) src.cutShort = true;
    if (stored == 0) return;
    if (stored <= expanded) {
        const uint32_t got = src.Read(dst, stored);
        if (got) InflateInPlace(dst, got, expanded);
        return;
    }
    uint8_t* block = static_cast<uint8_t*>(PoolAlloc(stored, 0));
    if (!block) return;
    const uint32_t got = src.Read(block, stored);
    uLongf outLength = expanded;
    zlibResult = uncompress(dst, &outLength, block, got);
    pixelBytesHad = outLength;
    PoolFree(block);
}

bool Fail(const char* why) {
    problem = why;
    return false;
}

// A picture that loads although part of it could not be read says which rows
// of it stay black (or, with every row there, that its stream is damaged).
void NoteDamage(const PackageSource& src, int width, int height, uint32_t rowBytes) {
    if (!src.cutShort && zlibResult == Z_OK) return;
    const char* what = zlibResult != Z_OK && !src.cutShort ? "its compressed pixels are damaged" : "it is cut short";
    const uint64_t whole = uint64_t{rowBytes} * static_cast<uint64_t>(height);
    if (rowBytes == 0 || pixelBytesHad >= whole) {
        std::snprintf(problemText, sizeof problemText, "%s: its %d by %d picture may be wrong", what, width, height);
    } else {
        const uint64_t first = pixelBytesHad / rowBytes;
        std::snprintf(problemText, sizeof problemText,
                      "%s: rows %llu to %d of its %d by %d picture could not be read and stay black", what,
                      static_cast<unsigned long long>(first), height - 1, width, height);
    }
    problem = problemText;
}

// Reads the package body into the slot; the layout is the magic, two reserved bytes, width,
// height, bits, compression and the stored size, all big-endian.
bool ReadPackage(PackageSource& src, uint32_t slot, uint8_t flags, bool headerOnly = false) {
    uint8_t magic[4];
    src.Read(magic, 4);  // read but not compared: older tools wrote other tags
    src.Byte();
    src.Byte();
    const int width = src.U16BE();
    const int height = src.U16BE();
    const int bits = src.Byte();
    const int compression = src.Byte();
    const uint32_t size = src.U32BE();
    if (src.cutShort) return Fail("shorter than a package header");
    // A picture's size is bounded by what the engine draws and by what the file can hold,
    // before a byte is allocated: a few bytes must never cost gigabytes. The bytes that
    // count are those the file really has for the pixels (a stored 24-bit picture is read
    // row by row, whatever its size field says).
    if (width > PackageSideLimit || height > PackageSideLimit) return Fail("its picture is larger than the game draws");
    const uint64_t fileBytesPerPixel = bits == 24 ? 3 : (static_cast<uint8_t>(bits) + 1) / 8;
    const uint64_t pictureBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * fileBytesPerPixel;
    const uint64_t remaining = src.Remaining();
    const uint64_t held = bits == 24 && compression == 0 ? remaining : (size < remaining ? size : remaining);
    if (pictureBytes > held * PackageExpansionLimit + 64) return Fail("its picture is larger than its bytes could give");
    if (headerOnly) return true;
    zlibResult = Z_OK;
    pixelBytesHad = 0;

    int depth = Images.pixelDepth;
    if (flags & PackageForce16)
        depth = 16;
    else if (flags & PackageForce24)
        depth = 24;

    if (bits == 24) {
        if (!ImageCreate(slot, width, height, depth)) return Fail("its picture size cannot be made");
        ImageSlot& s = *ImageSlotAt(slot);
        const uint32_t rowBytes = static_cast<uint32_t>(width) * 3;
        const uint32_t expanded = rowBytes * static_cast<uint32_t>(height);
        uint8_t* buffer;
        bool whole;
        if (compression != 0) {
            if ((compression & 1) == 0) return Fail("an unknown compression");
            if (static_cast<uint64_t>(width) * 3 * height > 0xFFFFFFFFull) return Fail("a picture too large");
            buffer = static_cast<uint8_t*>(PoolAlloc(expanded, PoolKeep | PoolZeroFill));
            if (!buffer) return Fail("not enough memory for its picture");
            InflateFromSource(src, buffer, size, expanded);
            whole = true;
        } else {
            buffer = static_cast<uint8_t*>(PoolAlloc(rowBytes, PoolKeep | PoolZeroFill));
            if (!buffer) return Fail("not enough memory for its picture");
            whole = false;
        }
        const size_t outRow = static_cast<size_t>(width) * s.bytesPerPixel;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = buffer;
            if (whole) {
                row = buffer + static_cast<size_t>(y) * rowBytes;
            } else {
                // A short file leaves the rest of the picture black, not repeats of the last row.
                const uint32_t got = src.Read(buffer, rowBytes);
                pixelBytesHad += got;
                if (got < rowBytes) std::memset(buffer + got, 0, rowBytes - got);
            }
            uint8_t* out = s.pixels + static_cast<size_t>(y) * outRow;
            if (depth == 16 || depth == 24) DitherRow(out, row, width, depth);
        }
        PoolFree(buffer);
        NoteDamage(src, width, height, rowBytes);
        return true;
    }

    if (!ImageCreate(slot, width, height, bits)) return Fail("its picture size cannot be made");
    ImageSlot& s = *ImageSlotAt(slot);
    const uint32_t room = static_cast<uint32_t>(s.pixelBytes);
    if (compression != 0 && bits == 16)
        InflateFromSource(src, s.pixels, size, room);
    else {
        if (size < room) src.cutShort = true;
        pixelBytesHad = src.Read(s.pixels, size < room ? size : room);  // never more than the plane holds
    }
    NoteDamage(src, width, height, static_cast<uint32_t>(width) * static_cast<uint32_t>(bits / 8));
    return true;
}

}  // namespace

namespace {

// Opens the package `name` as shipped data and reads it (or only its header): the file's
// checks of PackageLoad, then ReadPackage.
bool OpenAndRead(uint32_t slot, const char* name, uint8_t flags, bool headerOnly) {
    problem = nullptr;
    if (!ImageSlotAt(slot) || name == nullptr || name[0] == 0) return Fail("no such image slot or no name");
    char lower[256];
    size_t n = 0;
    for (; name[n] && n < sizeof(lower) - 1; ++n) {
        const char c = name[n];
        lower[n] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    lower[n] = 0;
    errno = 0;
    const FileHandle file = FileOpen(lower, FileReadData);
    if (!file) {
        problem = FileFailedWithError(errno ? errno : ENOENT).reason;
        return false;
    }
    bool result = false;
    if (!std::strstr(lower, ".kvp")) {
        problem = "not a package name";
    } else if (static_cast<uint32_t>(FileSize(file)) > GameFilePackageLimit) {
        // Refused before a byte is read: no picture of the game comes near it.
        problem = "far larger than a package of the game";
    } else {
        PackageSource src{file, nullptr, 0, 0};
        result = ReadPackage(src, slot, flags, headerOnly);
    }
    FileClose(file);
    // A refused package ends the start-up, whose one line gives the reason; one
    // that loads in part is said here.
    if (result && problem) FileReport(lower, problem, "the game starts anyway");
    return result;
}

}  // namespace

bool PackageLoad(uint32_t slot, const char* name, uint8_t flags) { return OpenAndRead(slot, name, flags, false); }

bool PackageCheck(const char* name) { return OpenAndRead(0, name, 0, true); }

const char* PackageLoadProblem() { return problem; }

bool PackageLoadFromMemory(uint32_t slot, const uint8_t* bytes, size_t length, uint8_t flags) {
    problem = nullptr;
    if (!ImageSlotAt(slot) || bytes == nullptr) return Fail("no such image slot or no bytes");
    PackageSource src{nullptr, bytes, length, 0};
    return ReadPackage(src, slot, flags);
}

namespace {

// One row to 16 bits with the error carried along it; `pack` is the layout's packing, inlined
// for the common layouts. The error stays within 0..15, so plain ints hold it.
template <typename Pack>
void DitherRow16(uint8_t* dst, const uint8_t* src, int count, int greenMask, Pack pack) {
    const Colour key = ColourKey;
    int er = 0, eg = 0, eb = 0;
    for (int i = 0; i < count; ++i, src += 3, dst += 2) {
        const uint8_t r = src[0], g = src[1], b = src[2];
        Colour c = pack(r, g, b);
        if (c == key) {
            er = eg = eb = 0;
        } else {
            er /= 2;
            eg /= 2;
            eb /= 2;
            const uint8_t r2 = static_cast<uint8_t>(r + er > 255 ? 255 : r + er);
            const uint8_t g2 = static_cast<uint8_t>(g + eg > 255 ? 255 : g + eg);
            const uint8_t b2 = static_cast<uint8_t>(b + eb > 255 ? 255 : b + eb);
            c = pack(r2, g2, b2);
            er += r2 & 7;
            eb += b2 & 7;
            eg += g2 & greenMask;
        }
        std::memcpy(dst, &c, 2);
    }
}

}  // namespace

void DitherRow(uint8_t* dst, const uint8_t* src, int count, int depth) {
    if (depth == 24) {
        std::memcpy(dst, src, static_cast<size_t>(count) * 3);
        return;
    }
    if (depth != 16) return;
    const PixelFormat& f = CurrentPixelFormat;
    const int greenMask = f.greenBits == 5 ? 7 : 3;
    switch (f.family) {
    case PixelFamily565:
        DitherRow16(dst, src, count, greenMask, [](uint8_t r, uint8_t g, uint8_t b) { return PackRGB565(r, g, b); });
        break;
    case PixelFamily555:
        DitherRow16(dst, src, count, greenMask, [](uint8_t r, uint8_t g, uint8_t b) { return PackRGB555(r, g, b); });
        break;
    default:
        DitherRow16(dst, src, count, greenMask, f.PackRGB);
        break;
    }
}

void InflateInPlace(uint8_t* buffer, uint32_t stored, uint32_t expanded) {
    EnterShared(0);
    if (scratch && scratchSize < stored) PackageScratchRelease();
    if (!scratch) {
        const uint32_t size = stored > ScratchMinimum ? stored : ScratchMinimum;
        scratch = static_cast<uint8_t*>(PoolAlloc(size, PoolKeep));
        if (!scratch) {
            LeaveShared(0);
            return;
        }
        scratchSize = size;
    }
    std::memcpy(scratch, buffer, stored);
    uLongf outLength = expanded;
    // A damaged stream is not refused: what zlib managed to write stays, and
    // the result is kept only for the load's message.
    zlibResult = uncompress(buffer, &outLength, scratch, stored);
    pixelBytesHad = outLength;
    if (scratchSize > ScratchKeepLimit) PackageScratchRelease();
    LeaveShared(0);
}

void PackageScratchRelease() {
    if (scratch) PoolFree(scratch);
    scratch = nullptr;
    scratchSize = 0;
}
