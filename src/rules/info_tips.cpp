// Info tips: the hint records and the Game Hints option.
#include "rules/info_tips.h"

#include <cstring>

#include "core/option_values.h"

// Keeps the hint table and decides when a hint may be asked for. Registering fills a record, a
// request only sets its pending flag, and the resets and the option move the counts that
// TipRequestable compares.
InfoTip InfoTips[InfoTipCount];

void RegisterTip(int n, const char* text, int16_t limit) {
    if (n < 0 || n >= InfoTipCount) return;
    InfoTip& tip = InfoTips[n];
    // Frees the earlier copy before the reset below nulls the pointer, which would leak it. On a
    // first registration text is null and delete[] does nothing.
    delete[] tip.text;
    tip = InfoTip{};
    if (text) {
        const size_t length = std::strlen(text);
        tip.text = new char[length + 1];
        std::memcpy(tip.text, text, length + 1);
    }
    tip.limit = limit;
}

bool TipRequestable(int n) {
    if (n < 0 || n >= InfoTipCount) return false;
    const InfoTip& tip = InfoTips[n];
    return tip.text && !tip.blocked && !tip.doneThisGame && tip.shown < tip.limit;
}

void RequestTip(int n) {
    if (TipRequestable(n)) InfoTips[n].pending = true;
}

void ResetTips() {
    for (InfoTip& tip : InfoTips) {
        tip.shown = 0;
        tip.doneThisGame = false;
    }
}

void MarkAllTipsShown() {
    for (InfoTip& tip : InfoTips) {
        tip.shown = tip.limit;
        tip.pending = false;
    }
}

void NewGameTips() {
    for (InfoTip& tip : InfoTips) tip.doneThisGame = false;
}

void ApplyHintsOption() {
    enum { ShowAll = 0, AutoHints = 1, ResetHints = 2, HintsOff = 3 };
    switch (OptionValues[OptionGameHints]) {
    case ShowAll:
        ResetTips();
        break;
    case ResetHints:
        ResetTips();
        // Stored back so that the next call falls to the default case and leaves the counts alone.
        OptionValues[OptionGameHints] = AutoHints;
        break;
    case HintsOff:
        MarkAllTipsShown();
        break;
    default:
        break;
    }
}
