// Test support: a clean start for the sound module on a given host.
#pragma once

#include "core/clock.h"
#include "core/memory_pool.h"
#include "core/option_values.h"
#include "platform/host.h"
#include "sound/sound.h"

// Opens the memory pool, makes host current, sets the clock's base to 0, the
// options to their defaults and the sound device to its state at process start.
inline void SoundTestReset(Host* host) {
    PoolOpen();
    HostSetCurrent(host);
    ClockSetTickBase(0);
    OptionValuesReset();
    SoundState = SoundDevice{};
}
