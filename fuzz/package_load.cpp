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
    // Any size: a picture larger than the engine draws or than its bytes could give is refused
    // before anything is allocated, so the huge sizes a few bytes can declare cost nothing.
    // The first reserved byte is ignored by the loader; it picks the package flags here.
    static const uint8_t flagChoices[4] = {16, PackageForce16, PackageForce24, PackageForce16 | PackageForce24};
    const uint8_t flags = size > 4 ? flagChoices[data[4] & 3] : 16;
    PackageLoadFromMemory(10, data, size, flags);
    ImageRelease(10);
    return 0;
}
