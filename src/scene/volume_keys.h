// Volume keys: "-" and "+" (also on the numeric pad) step the Sound option one step quieter or louder, and with Shift the Music option.
#pragma once

#include <cstdint>

// Acts on a released key: for a volume key steps the Sound option (Off,
// Quiet, Lower, Normal, Loud), or the Music option when the modifiers hold
// Shift, and clicks at the new volume; true when the key was a volume key.
bool VolumeKeyStep(int32_t keyIndex, int16_t modifiers = 0);

// True for the volume keys ("-", "=" / "+", and the numeric pad's).
bool VolumeKeyIs(int32_t keyIndex);
