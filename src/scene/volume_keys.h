// Volume keys: "-" and "+" (also on the numeric pad) step the Sound option one step quieter or louder.
#pragma once

#include <cstdint>

// Acts on a released key: for a volume key steps the Sound option (Off,
// Quiet, Lower, Normal, Loud) and clicks at the new volume; true when the
// key was a volume key.
bool VolumeKeyStep(int32_t keyIndex);

// True for the volume keys ("-", "=" / "+", and the numeric pad's).
bool VolumeKeyIs(int32_t keyIndex);
