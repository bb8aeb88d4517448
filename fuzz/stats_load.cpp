// Fuzz target: the statistics file's reader (the layout under the seal), and writing back
// whatever it accepts, which must read back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frontend/statistics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > StatsFileLimit) return 0;
    static PlayerStats read, again;
    if (StatsDecode(data, static_cast<uint32_t>(size), &read) != nullptr) return 0;
    for (const ModeStats& m : read.modes)
        if (m.finished > m.played || m.recentCount > StatsRecentScores) std::abort();
    if (read.dayCount < 0 || read.dayCount > StatsDaysKept) std::abort();
    static uint8_t image[StatsFileLimit];
    const uint32_t length = StatsEncode(read, image, sizeof image);
    if (length != size || std::memcmp(image, data, size) != 0) std::abort();  // the layout has one spelling
    if (StatsDecode(image, length, &again) != nullptr) std::abort();
    return 0;
}
