// Environment: reading the process's environment variables.
#include "platform/environment.h"

#include <cstdlib>

const char* EnvironmentGet(const char* name) { return name ? std::getenv(name) : nullptr; }
