// Fuzz target: PackageLoad's reader on any bytes, through the in-memory entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "graphics/image_table.h"
#include "graphics/package.h"
#include "graphics/pixel_format.h"
#include "support/graphics_setup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!GraphicsStart({.width = 0, .imageSlots = 16, .fonts = 0})) {
        std::fprintf(stderr, "fuzz_package_load: cannot make the image table\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Keep the pictures at 4,096 pixels or fewer (64 by 64, or any other shape of that area):
    // every path of the reader is there at that size, and a larger picture only spends the
    // fuzzer's time converting and dithering rows of nothing. The loader itself takes any size
    // a slot can have.
    if (size >= 10) {
        const uint32_t w = static_cast<uint32_t>(data[6]) << 8 | data[7];
        const uint32_t h = static_cast<uint32_t>(data[8]) << 8 | data[9];
        if (static_cast<uint64_t>(w) * h > (1u << 12)) return 0;
    }
    // The first reserved byte is ignored by the loader; it picks the package flags here.
    static const uint8_t flagChoices[4] = {16, PackageForce16, PackageForce24, PackageForce16 | PackageForce24};
    const uint8_t flags = size > 4 ? flagChoices[data[4] & 3] : 16;
    PackageLoadFromMemory(10, data, size, flags);
    ImageRelease(10);
    return 0;
}
