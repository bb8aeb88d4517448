// Option values: the five process-wide option indices that the Options screen sets and the game reads.
#pragma once

#include <cstdint>

enum OptionId : int {
    OptionDisplay = 0,        // 0 "Window Mode", 1 "Fullscreen"
    OptionSound = 1,          // 0 "Loud", 1 "Normal", 2 "Lower", 3 "Quiet", 4 "Off"
    OptionEffects = 2,        // 0 "Full", 1 "Reduced"
    OptionGameHints = 3,      // 0 "Show All", 1 "Auto Hints", 2 "Reset Hints", 3 "Off"
    OptionBadShapesGlow = 4,  // 0 "Yes", 1 "Easy", 2 "Never"
    OptionCount = 5,
};

// Each option's index into its row of value names. Loading the settings
// file sets them (only to indices that name a value); everyone else reads them.
extern int32_t OptionValues[OptionCount];

// Puts every option back to its value before the settings are loaded.
void OptionValuesReset();
