// Environment: the variables of the process's environment, for the few choices the player's session makes (the language).
#pragma once

// The value of an environment variable, or null when it is not set. The text belongs to the
// environment and stays valid until the environment changes.
const char* EnvironmentGet(const char* name);
