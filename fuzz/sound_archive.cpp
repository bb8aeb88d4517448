// Fuzzes the sound archive: any bytes as an archive image, then every entry it lists loaded into a slot.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/memory_pool.h"
#include "sound/sound.h"

// Set-up shared by the fuzz targets, which do not have tests/ on their include path.
#include "support/headless_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1u << 20) return 0;
    HeadlessSoundStart();
    static SoundArchive archive;

    uint8_t* block = static_cast<uint8_t*>(PoolAlloc(static_cast<uint32_t>(size), 0));
    if (block != nullptr) {
        std::memcpy(block, data, size);
        if (SoundArchiveTake(&archive, block, static_cast<uint32_t>(size))) {
            for (uint32_t i = 0; i < archive.count; ++i) {
                SoundArchiveLoad(&archive, static_cast<int>(i % SoundSlotCount), archive.names[i]);
            }
            SoundArchiveLoad(&archive, 0, "REMOVE.WAV");
        }
        SoundArchiveClose(&archive);
    }
    HeadlessSoundStop();
    return 0;
}
