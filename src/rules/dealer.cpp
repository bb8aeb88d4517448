// Dealer: the choice of dispenser and the drawing of a new shape.
#include "rules/dealer.h"

#include "rules/fits.h"
#include "rules/levels.h"
#include "core/random.h"

namespace {

constexpr int BalancedTries = 100;  // draws under the balance rule before only the repeat rule remains
constexpr int32_t BombScore = 600;  // from this score every box has the full bomb chance

// Whether the drawn pattern must be drawn again under the constraints: it
// repeats a shape on offer, or the mean pattern number of three or more
// shapes on offer leaves the middle half of 0..cap.
bool Unbalanced(int32_t pattern, int32_t cap) {
    const GameSession& g = Game;
    bool retry = false;
    int32_t count = 1;
    int32_t sum = pattern;
    if (g.held.present) {
        ++count;
        sum += g.held.pattern;
        if (g.held.pattern == pattern) retry = true;
    }
    for (const Shape& d : g.dispensers) {
        if (!d.present) continue;
        ++count;
        sum += d.pattern;
        if (d.pattern == pattern) retry = true;
    }
    if (count > 2) {
        const int32_t average = sum / count;
        if (average < static_cast<int32_t>(cap * 0.26) || average > static_cast<int32_t>(cap * 0.76)) retry = true;
    }
    return retry;
}

// Whether the next box becomes a bomb; rare at a low score. Draws from the
// generator in the same order whatever the outcome.
bool DrawBomb() {
    const int32_t score = Game.score;
    if (GameRandomBelow(150) != 1) return false;
    if (score >= BombScore) return true;
    const uint32_t bound = static_cast<uint32_t>((BombScore - score) / 2);
    const uint32_t draw = GameRandomBelow(bound);
    // A bound of 0 (score 599) makes no bomb.
    return bound != 0 && draw < 2;
}

}  // namespace

void GenerateShape(Shape* target, int32_t cap, bool constrained) {
    GameSession& g = Game;
    if (cap > 70) cap = 70;
    if (cap < 0) cap = 0;
    const int32_t colourTop = MinOf(5, (g.level + 2) / 3 + 3);

    int32_t colour = 0;
    int32_t pattern = 0;
    int tries = 0;
    bool retry;
    do {
        colour = GameRandomRange(0, colourTop);
        if (colour > 2 && GameRandomRange(0, 2) == 0) colour -= 3;  // colours 3..5 are rarer
        pattern = GameRandomRange(0, cap);
        // A redraw never repeats the shape it replaces (unless only one pattern exists).
        retry = cap > 0 && target->present && target->pattern == pattern;
        if (constrained && tries < BalancedTries) {
            ++tries;
            if (Unbalanced(pattern, cap)) retry = true;
        }
    } while (retry);

    target->colour = static_cast<int8_t>(colour);
    target->present = 1;
    target->fade = 20;
    target->turnProgress = 100;
    target->fits = -1;
    target->pattern = static_cast<int8_t>(pattern);

    bool bombMade = false;
    for (int y = 0; y < ShapeGrid; ++y) {
        for (int x = 0; x < ShapeGrid; ++x) {
            int8_t cell = ShapePatterns[pattern][ShapeIndex(x, y)];
            if (cell != 0 && !g.relaxing && !bombMade && DrawBomb()) {
                cell = CellBomb;
                bombMade = true;
            }
            target->cells[ShapeIndex(x, y)] = cell;
        }
    }

    const int32_t turns = GameRandomRange(0, 3);
    for (int i = 0; i < turns; ++i) ShapeRotateClockwise(target);
    ShapeUpdateExtents(target);
}

bool DealShape(int* dealt) {
    GameSession& g = Game;
    // Relaxing keeps at most five shapes out, the held one included.
    if (g.relaxing && CountShapesPresent() > 4) return false;
    g.newShapeRequested = false;

    int k = 2;  // the middle dispenser unless one is preferred
    if (g.preferredDispenser >= 0) {
        if (g.preferredDispenser < DispenserCount) k = g.preferredDispenser;
        g.preferredDispenser = -1;
    }
    if (g.dispensers[k].present) {
        k = -1;
        for (int i = 0; i < DispenserCount; ++i) {
            if (g.dispensers[i].present) continue;
            if (k < 0 || GameRandomRange(0, 3) == 0) k = i;
        }
        if (k < 0) return false;
    }

    // Redraw a few times while the new shape still fits somewhere.
    Shape& target = g.dispensers[k];
    for (int counter = g.relaxing ? 0 : 3; counter < 8; ++counter) {
        GenerateShape(&target, g.progress, true);
        if (CountFits(target) == 0) break;
    }

    UpdateFitFlags();
    CountProgressEvents(1);
    if (dealt) *dealt = k;
    return true;
}
