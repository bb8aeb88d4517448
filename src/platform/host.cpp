/*
 * Keeps the current host pointer, null until set, and default waits built on Sleep.
 */
#include "platform/host.h"

namespace {
Host* currentHost = nullptr;
}

Host* HostCurrent() { return currentHost; }
void HostSetCurrent(Host* host) { currentHost = host; }

void Host::SleepUntil(uint32_t tick) {
    // Passed ticks come out negative; tick 5 at count 0xFFFFFFFB gives 10.
    const int32_t ahead = static_cast<int32_t>(tick - TickCount());
    if (ahead > 0 && ahead < 300000) Sleep(static_cast<uint32_t>(ahead));
}

void Host::MessageWait(uint32_t ms) { Sleep(ms); }
