// Fuzzes the sound archive: any bytes as an archive image, then every entry it lists loaded into a slot.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/memory_pool.h"
#include "platform/headless/headless_host.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1u << 20) return 0;
    static bool ready = PoolOpen();
    (void)ready;
    static SoundArchive archive;
    // One host for many runs; a fresh one once its record of audio calls grows long.
    static HeadlessHost* host = new HeadlessHost;
    if (host->AudioEvents().size() > 100000) {
        delete host;
        host = new HeadlessHost;
    }
    HostSetCurrent(host);
    SoundState = SoundDevice{};
    SoundConfigure(2, 16, 22050);
    SoundStart();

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
    SoundShutdown();
    HostSetCurrent(nullptr);
    return 0;
}
