/*
 * Keeps an unowned pointer to the current host and supplies default waits built on the virtual
 * Sleep.
 */
#include "platform/host.h"

#include <ctime>

namespace {
Host* currentHost = nullptr;
}

Host* HostCurrent() { return currentHost; }
void HostSetCurrent(Host* host) { currentHost = host; }

void Host::SleepUntil(uint32_t tick) {
    // Read as signed, the wrapped difference stays small: tick 5 at count 4294967290 gives 11, a
    // past tick a negative.
    const int32_t ahead = static_cast<int32_t>(tick - TickCount());
    if (ahead > 0 && ahead < 300000) Sleep(static_cast<uint32_t>(ahead));
}

void Host::MessageWait(uint32_t ms) { Sleep(ms); }

int64_t Host::UtcSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

int64_t HostUtcSeconds() { return currentHost ? currentHost->UtcSeconds() : static_cast<int64_t>(std::time(nullptr)); }
