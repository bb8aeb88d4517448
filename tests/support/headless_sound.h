// Fuzzing support: the sound device opened on a headless host, afresh for every run of a sound loader.
#pragma once

#include "core/memory_pool.h"
#include "platform/headless/headless_host.h"
#include "sound/sound.h"

// Opens the memory pool once, makes the headless host current and starts a fresh sound device on it
// (stereo, 16 bits, 22050 Hz). One host serves many runs; a fresh one replaces it once its record of
// audio calls grows long.
inline void HeadlessSoundStart() {
    static bool ready = PoolOpen();
    (void)ready;
    static HeadlessHost* host = new HeadlessHost;
    if (host->AudioEvents().size() > 100000) {
        delete host;
        host = new HeadlessHost;
    }
    HostSetCurrent(host);
    SoundState = SoundDevice{};
    SoundConfigure(2, 16, 22050);
    SoundStart();
}

// Shuts the sound device down and leaves no host current.
inline void HeadlessSoundStop() {
    SoundShutdown();
    HostSetCurrent(nullptr);
}
