// Fuzzes WAV loading: any bytes as a sound file image, loaded into a slot and played.
#include <cstddef>
#include <cstdint>

#include "sound/sound.h"

// Set-up shared by the fuzz targets, which do not have tests/ on their include path.
#include "support/headless_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1u << 20) return 0;
    HeadlessSoundStart();

    // Not owned, so the image is exactly the fuzzer's buffer and any read past it is caught.
    if (SoundLoad(0, data, static_cast<uint32_t>(size), false) && SoundIsLoaded(0)) {
        SoundPlay(0, SoundLoop, 100, 0);
        SoundUpdate();
    }
    HeadlessSoundStop();
    return 0;
}
