#include "core/option_values.h"

int32_t OptionValues[OptionCount] = {0, 1, 0, 2, 1};

void OptionValuesReset() {
    static const int32_t initial[OptionCount] = {0, 1, 0, 2, 1};
    for (int i = 0; i < OptionCount; ++i) OptionValues[i] = initial[i];
}
