// Option values: the process-wide option indices that the Options screens set and the game reads.
#pragma once

#include <cstdint>

enum OptionId : int {
    OptionDisplay = 0,        // 0 "Window Mode", 1 "Fullscreen"
    OptionSound = 1,          // 0 "Loud", 1 "Normal", 2 "Lower", 3 "Quiet", 4 "Off"
    OptionEffects = 2,        // 0 "Full", 1 "Reduced"
    OptionGameHints = 3,      // 0 "Show All", 1 "Auto Hints", 2 "Reset Hints", 3 "Off"
    OptionBadShapesGlow = 4,  // 0 "Yes", 1 "Easy", 2 "Never"
    // The desktop's options, on the second options page.
    OptionMousePlacing = 5,  // 0 "Click Places" (a mouse click places), 1 "Tap Turns" (the handheld's rule)
    OptionPreview = 6,       // 0 "On" (the landing preview), 1 "Off"
    OptionBoxMarks = 7,      // 0 "Off", 1 "On" (each box colour carries its own mark)
    OptionCount = 8,
    OptionHandheldCount = 5,  // the first five: the handheld's own options
};

// Each option's index into its row of value names. Loading the settings
// file sets them (only to indices that name a value); everyone else reads them.
extern int32_t OptionValues[OptionCount];

// Puts every option back to its value before the settings are loaded.
void OptionValuesReset();

// The Sound option one step louder (Off, Quiet, Lower, Normal, Loud) or
// quieter; it stays put at either end. Returns whether it changed.
bool OptionSoundStep(bool louder);

inline bool OptionMouseClickPlaces() { return OptionValues[OptionMousePlacing] == 0; }
inline bool OptionPreviewOn() { return OptionValues[OptionPreview] == 0; }
inline bool OptionBoxMarksOn() { return OptionValues[OptionBoxMarks] == 1; }
