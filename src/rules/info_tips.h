// Info tips: the table of 32 hint records, their show counts and limits, and the Game Hints option.
#pragma once

#include <cstdint>

constexpr int InfoTipCount = 32;
constexpr int16_t InfoTipDefaultLimit = 3;

struct InfoTip {
    char* text = nullptr;                 // owned copy; null for a record never registered
    int16_t shown = 0;                    // how often the hint has been shown
    int16_t limit = InfoTipDefaultLimit;  // how often it may be shown at most
    bool blocked = false;                 // the hint may not be requested
    bool pending = false;                 // requested and waiting to be shown
    bool doneThisGame = false;            // may not be requested again in this game
};

// The hint records.
extern InfoTip InfoTips[InfoTipCount];

// For n below 32: resets record n (shown 0, limit 3, flags false), stores a
// copy of text (none for null) and the limit. Larger n are ignored.
void RegisterTip(int n, const char* text, int16_t limit);
// For n below 32: marks the record pending if it has text, is not blocked,
// not done this game and has been shown fewer times than its limit.
void RequestTip(int n);
// True when RequestTip(n) would mark record n pending.
bool TipRequestable(int n);
// Every record: shown 0, not done this game.
void ResetTips();
// Every record: shown = limit, not pending, so no hint can be requested.
void MarkAllTipsShown();
// Every record: not done this game. Called when a game starts.
void NewGameTips();
// Applies the Game Hints option: "Show All" resets the counts, "Reset Hints"
// resets them once and becomes "Auto Hints", "Off" marks every hint shown.
void ApplyHintsOption();
