/*
 * Holds the current option values and restores them from a constant copy of their defaults.
 */
#include "core/option_values.h"

namespace {
constexpr int32_t OptionInitialValues[OptionCount] = {0, 1, 0, 2, 1, 0, 0, 0};
}

int32_t OptionValues[OptionCount] = {0, 1, 0, 2, 1, 0, 0, 0};

void OptionValuesReset() {
    for (int i = 0; i < OptionCount; ++i) OptionValues[i] = OptionInitialValues[i];
}

bool OptionSoundStep(bool louder) {
    enum { Loud = 0, Off = 4 };
    int32_t& v = OptionValues[OptionSound];
    // A value outside 0 to 4 counts as 1, so 9 stepped louder becomes 0.
    const int32_t now = v < Loud || v > Off ? 1 : v;
    const int32_t next = louder ? (now > Loud ? now - 1 : Loud) : (now < Off ? now + 1 : Off);
    const bool changed = next != v;
    v = next;
    return changed;
}
