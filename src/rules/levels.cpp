// Levels: progress, its events and the level they give.
#include "rules/levels.h"

#include "core/random.h"
#include "rules/board.h"
#include "rules/game_events.h"

namespace {
constexpr int32_t EventsPerStep = 5;  // progress rises when the count passes this
}  // namespace

void CountProgressEvents(int32_t n) {
    GameSession& g = Game;
    const int32_t events = g.progressEvents + n;
    if (events > EventsPerStep) {
        g.progressEvents = 0;  // the excess is dropped, not carried
        AddProgress(1);
    } else {
        g.progressEvents = static_cast<uint16_t>(events);
    }
}

void AddProgress(int32_t n) {
    GameSession& g = Game;
    const int64_t progress = static_cast<int64_t>(g.progress) + n;
    g.progress = progress > INT32_MAX ? INT32_MAX : progress < INT32_MIN ? INT32_MIN : static_cast<int32_t>(progress);
    const int32_t step = g.progress < 8 ? 0 : (g.progress - 8) / 4;
    const int16_t level = static_cast<int16_t>(Clamp(step, 1, 15));
    // The board's tiles follow the level; the fade hides the change.
    if (level != g.level && n > 0) GameEventNote(GameEventLevelUp, -1, -1, level);
    g.level = level;
}
