// Clock: NowMs and the sleeps, measured from the tick base taken at start-up.
#include "core/clock.h"

#include "core/platform_services.h"

namespace {
uint32_t tickBase = 0;
bool held = false;
uint32_t heldMs = 0;
constexpr uint32_t SleepLimitMs = 300000;  // longer requests are taken to be mistakes
}  // namespace

void ClockTakeTickBase() { tickBase = Platform().TickCount(); }

void ClockSetTickBase(uint32_t base) { tickBase = base; }

uint32_t ClockTickBase() { return tickBase; }

uint32_t NowMs() { return held ? heldMs : Platform().TickCount() - tickBase; }

void ClockHold(uint32_t ms) {
    held = true;
    heldMs = ms;
}

void ClockRelease() { held = false; }

bool ClockHeld() { return held; }

uint32_t NowSeconds() { return NowMs() / 1000u; }

void SleepMs(uint32_t ms) {
    if (ms >= SleepLimitMs) return;
    Platform().Sleep(ms);
}

void SleepUntilMs(uint32_t deadline) {
    const uint32_t ahead = deadline - NowMs();
    if (ahead == 0 || ahead >= SleepLimitMs) return;
    Platform().SleepUntil(deadline + tickBase);
}

void Wait(int32_t ms, const char*) {
    if (ms > 0) SleepMs(static_cast<uint32_t>(ms));
    Platform().IdleHook();
}
