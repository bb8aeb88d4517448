#include "platform/host.h"

namespace {
Host* currentHost = nullptr;
}

Host* HostCurrent() { return currentHost; }
void HostSetCurrent(Host* host) { currentHost = host; }
