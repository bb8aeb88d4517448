// Test support: desktop platform services whose clock moves only when the program sleeps or a test sets it.
#pragma once

#include <cstdint>

#include "core/platform_services.h"

// The desktop services with a tick count held in `now`: Sleep adds to it, nothing else moves it.
class SettableClockPlatform : public DesktopPlatformServices {
public:
    uint32_t now = 5000;
    uint32_t TickCount() override { return now; }
    void Sleep(uint32_t ms) override { now += ms; }
};
