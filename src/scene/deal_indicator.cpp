// Deal indicator: a filling bar on the next dispenser, a red pulse when none is free.
#include "scene/deal_indicator.h"

#include "scene/game_scene.h"
#include "scene/keyboard_play.h"
#include "scene/scene_links.h"
#include "core/messages.h"

namespace {

constexpr int DealBarWidth = 29;  // inside a 35-pixel dispenser slot
constexpr int DealBarInset = 3;
constexpr int DealBarTop = 308;  // along the bottom of the slots
constexpr int DealBarHeight = 2;
constexpr uint32_t DealWarningMs = 2500;  // the warning's panel, once a game
constexpr int DealWarningTop = 55;


struct IndicatorState {
    bool panelShown = false;  // this game has shown the warning's panel
    uint32_t panelSince = 0;  // NowMs when it was put up
};
IndicatorState State;

int SlotLeft(int k) { return 21 + 41 * k; }

void Fill(int x1, int y1, int x2, int y2, Colour colour, uint8_t mode, int percent) {
    FillRect(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2),
             colour, mode, static_cast<int16_t>(percent));
}

// One dispenser's bar: a dark groove, the run part light (amber near the end).
void DrawBar(int k, int fill, bool late) {
    const int left = SlotLeft(k) + DealBarInset;
    Fill(left, DealBarTop, left + DealBarWidth - 1, DealBarTop + DealBarHeight - 1, ColourBlack, DrawTint, 50);
    if (fill <= 0) return;
    const Colour colour = late ? ColourFromRGB(255, 190, 60) : ColourFromRGB(170, 230, 255);
    Fill(left, DealBarTop, left + fill - 1, DealBarTop + DealBarHeight - 1, colour, DrawSolid, 0);
}

// Every slot's outline tinted red, stronger on the pulse's beat.
void DrawWarning(const GameSession& g) {
    const int left = g.timeLimit > 0 ? g.timeLeft : 0;
    // The pulse quickens from about 0.8 s to 0.2 s as the time limit ends.
    const uint32_t period = left > 3000 ? 800 : left > 1000 ? 400 : 200;
    const uint32_t phase = NowMs() % period;
    const int strength = phase < period / 2 ? 15 : 45;  // how much of the picture stays
    const Colour red = ColourFromRGB(255, 40, 30);
    for (int k = 0; k < DispenserCount; ++k) {
        const int x1 = SlotLeft(k), y1 = 276, x2 = x1 + 35, y2 = 311;
        Fill(x1, y1, x2, y1 + 1, red, DrawTint, strength);
        Fill(x1, y2 - 1, x2, y2, red, DrawTint, strength);
        Fill(x1, y1 + 2, x1 + 1, y2 - 2, red, DrawTint, strength);
        Fill(x2 - 1, y1 + 2, x2, y2 - 2, red, DrawTint, strength);
        DrawBar(k, DealIndicatorFill(DealBarWidth), true);
    }
}

}  // namespace

int DealIndicatorTarget() {
    const GameSession& g = Game;
    if (g.relaxing && CountShapesPresent() > 4) return DealIntoNone;
    const int preferred = g.preferredDispenser >= 0 && g.preferredDispenser < DispenserCount ? g.preferredDispenser : 2;
    if (!g.dispensers[preferred].present) return preferred;
    for (int k = 0; k < DispenserCount; ++k)
        if (!g.dispensers[k].present) return DealIntoAnyEmpty;
    return DealIntoNone;
}

int DealIndicatorFill(int width) {
    const GameSession& g = Game;
    if (g.timeLimit <= 0) return width;
    int32_t run = g.timeLimit - (g.timeLeft < 0 ? 0 : g.timeLeft);
    if (run < 0) run = 0;
    if (run > g.timeLimit) run = g.timeLimit;
    return static_cast<int>(static_cast<int64_t>(run) * width / g.timeLimit);
}

void DealIndicatorReset() { State = IndicatorState{}; }

bool DealIndicatorStillUntil(uint32_t now, uint32_t* at) {
    const GameSession& g = Game;
    auto earlier = [&](uint32_t t) {
        if (static_cast<int32_t>(t - *at) < 0) *at = t;
    };
    if (State.panelShown && now - State.panelSince < DealWarningMs) earlier(State.panelSince + DealWarningMs);
    if (!DispensersShown() || g.ended || g.timeLimit <= 0) return true;
    const int target = DealIndicatorTarget();
    if (target == DealIntoNone && g.relaxing) return true;
    if (target == DealIntoNone) {
        // The warning's beat turns every half period, and the period
        // shortens as the time limit comes to its end: the first instant
        // at which the beat's strength differs from now. A held limit keeps
        // its time left, and so its period.
        if (!State.panelShown && g.playerControlled) return false;
        const uint32_t end = g.timerStart + static_cast<uint32_t>(g.timeLimit);
        auto leftAt = [&](uint32_t t) { return g.limitHeld ? g.timeLeft : static_cast<int32_t>(end - t); };
        auto periodAt = [&](uint32_t t) -> uint32_t {
            const int32_t left = leftAt(t);
            return left > 3000 ? 800 : left > 1000 ? 400 : 200;
        };
        auto strength = [&](uint32_t t) { return t % periodAt(t) < periodAt(t) / 2; };
        const bool beat = strength(now);
        uint32_t t = now;
        for (int i = 0; i < 8; ++i) {
            const uint32_t period = periodAt(t);
            uint32_t next = t - t % (period / 2) + period / 2;
            const int32_t left = leftAt(t);
            if (!g.limitHeld)
                for (const int32_t edge : {3000, 1000})
                    if (left > edge && static_cast<int32_t>(end - edge - next) < 0) next = end - edge;
            if (strength(next) != beat) {
                earlier(next);
                break;
            }
            t = next;
        }
    }
    // A held limit keeps the bar where it is.
    if (g.limitHeld) return true;
    const int64_t limit = g.timeLimit;
    const int64_t run = static_cast<int32_t>(now - g.timerStart);
    if (run < 0 || run >= limit) return true;
    const int64_t fill = run * DealBarWidth / limit;
    int64_t next = ((fill + 1) * limit + DealBarWidth - 1) / DealBarWidth;
    if (next <= run) next = run + 1;
    if (next <= limit) earlier(g.timerStart + static_cast<uint32_t>(next));
    if (target != DealIntoNone && !((limit - run) * 4 < limit)) {
        int64_t late = limit - limit / 4 - 1;
        if (late <= run) late = run + 1;
        while ((limit - late) * 4 >= limit) ++late;
        earlier(g.timerStart + static_cast<uint32_t>(late));
    }
    return true;
}

bool DealWarningShowing() { return State.panelShown && NowMs() - State.panelSince < DealWarningMs; }

void DrawDealIndicator(bool hintShowing) {
    const GameSession& g = Game;
    if (!DispensersShown() || g.ended) return;
    const int target = DealIndicatorTarget();
    const int fill = DealIndicatorFill(DealBarWidth);
    const bool late = g.timeLimit > 0 && g.timeLeft * 4 < g.timeLimit;
    if (target >= 0) {
        DrawBar(target, fill, late);
    } else if (target == DealIntoAnyEmpty) {
        for (int k = 0; k < DispenserCount; ++k)
            if (!g.dispensers[k].present) DrawBar(k, fill, late);
    } else if (!g.relaxing) {
        DrawWarning(g);
        if (g.playerControlled && !State.panelShown && !hintShowing) {
            State.panelShown = true;
            State.panelSince = NowMs();
        }
    }
    if (DealWarningShowing()) {
        // Over the half of the board the pointer is not in, as the hints are.
        const char* text = MsgText(MsgDealWarning);
        const int columns = TextPanelColumns(text, 13);
        const int top = CarryInUpperHalf() ? 263 - TextPanelHeight(columns, text) : DealWarningTop;
        DrawTextPanel(columns, top, text);
    }
}
