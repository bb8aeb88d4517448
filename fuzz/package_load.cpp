// Fuzz target: PackageLoad's reader on any bytes, through the in-memory entry point.
#include <cstddef>
#include <cstdint>

#include "graphics/image_table.h"
#include "graphics/package.h"
#include "graphics/pixel_format.h"
#include "support/graphics_setup.h"

namespace {

bool Start() { return GraphicsStart({.width = 0, .imageSlots = 16, .fonts = 0}); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    if (!started) return 0;
    // Keep the pictures small enough for the fuzzer's memory limit: the loader itself takes
    // any size a slot can have.
    if (size >= 10) {
        const uint32_t w = static_cast<uint32_t>(data[6]) << 8 | data[7];
        const uint32_t h = static_cast<uint32_t>(data[8]) << 8 | data[9];
        if (static_cast<uint64_t>(w) * h > (1u << 20)) return 0;
    }
    // The first reserved byte is ignored by the loader; it picks the package flags here.
    static const uint8_t flagChoices[4] = {16, PackageForce16, PackageForce24, PackageForce16 | PackageForce24};
    const uint8_t flags = size > 4 ? flagChoices[data[4] & 3] : 16;
    PackageLoadFromMemory(10, data, size, flags);
    ImageRelease(10);
    return 0;
}
