// Fuzzes WAV loading: any bytes as a sound file image, loaded into a slot and played.
#include <cstddef>
#include <cstdint>

#include "core/memory_pool.h"
#include "platform/headless/headless_host.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    static bool ready = PoolOpen();
    (void)ready;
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

    // Not owned, so the image is exactly the fuzzer's buffer and any read past it is caught.
    if (SoundLoad(0, data, static_cast<uint32_t>(size), false) && SoundIsLoaded(0)) {
        SoundPlay(0, SoundLoop, 100, 0);
        SoundUpdate();
    }
    SoundShutdown();
    HostSetCurrent(nullptr);
    return 0;
}
