// Options: one record per option (its settings key, stored names, default, texts and place on the
// options pages), the process-wide values the Options screens set and the game reads, and their
// trip through the settings store.
//
// Adding an option is one record and its use:
//   1. its id in OptionId below, before OptionCount;
//   2. its record in OptionRecords (option_values.cpp), in id order: the settings key, the stored
//      names, the default, the texts of its values and, when it shows, its text, page and row
//      (the options screen lays out, steps and saves it from the record alone);
//      the texts are entries of the message table (core/messages.h), so that they translate;
//   3. its use: the code that reads OptionValues[id] (a small helper below reads best).
// Stored names are what config.xml keeps and must never change once shipped; what the button
// shows is label and value texts, which may change freely.
#pragma once

#include <array>
#include <cstdint>

#include "core/messages.h"

enum OptionId : int {
    OptionDisplay = 0,  // the handheld's own five first
    OptionSound = 1,
    OptionEffects = 2,
    OptionGameHints = 3,
    OptionBadShapesGlow = 4,
    OptionMousePlacing = 5,  // the desktop's, on the second options page
    OptionPreview = 6,
    OptionBoxMarks = 7,
    OptionMusic = 8,
    OptionLanguage = 9,  // Automatic (the desktop's language) or one of the shipped languages
    OptionScaling = 10,  // Sharp (whole-number scales) or Fill (stretched smoothly to the window)
    OptionCount = 11,
};

constexpr int OptionValueMax = 16;    // values an option may have
constexpr int OptionHandheldRow = 5;  // names in a row of the handheld's table, empty ones included

// Where an option's button is: a page of the options screen and a row on it.
enum OptionPage : uint8_t {
    OptionPageNone = 0,  // kept and saved, never shown
    OptionPageFirst,     // the handheld's page: rows below the title, "More Options" under them
    OptionPageSecond,    // the desktop's page behind "More Options"
};

struct OptionPlace {
    OptionPage page = OptionPageNone;
    int8_t row = 0;               // 0 at the top
    MsgId label = MsgCount;  // the button's text, with %s for the value ("Sound: %s")
    // The value a press moves to from value; null steps through all values in order, back to the
    // first after the last.
    int32_t (*step)(int32_t value) = nullptr;
};

struct OptionRecord {
    OptionId id;
    const char* key;  // settings key in config.xml
    // The stored names, in value order, null after the last. Matched ignoring case when read.
    const char* values[OptionValueMax];
    int32_t initial;  // the value before config.xml is read, and of a missing or unknown name
    // Texts the button shows for each value, in value order (MsgCount after the last): what
    // the player reads, in the language chosen, while config.xml keeps the stored names.
    MsgId texts[OptionValueMax] = {MsgCount, MsgCount, MsgCount, MsgCount, MsgCount, MsgCount, MsgCount, MsgCount,
                                   MsgCount, MsgCount, MsgCount, MsgCount, MsgCount, MsgCount, MsgCount, MsgCount};
    // Read as the handheld read its options: a text is compared with all OptionHandheldRow names
    // of the row (the empty ones beyond its values too), the last match wins, and a text that
    // matches none leaves the value as it was. Otherwise only the option's own names count and
    // anything else gives the default.
    bool handheldRow = false;
    // The default goes into the store before config.xml is read, so that a first file opens with
    // it (the handheld's four, ahead of "Plays"); the others are added at the first save.
    bool storedEarly = false;
    OptionPlace places[2] = {};  // where it shows; an option may show on both pages
};

extern const OptionRecord OptionRecords[OptionCount];

// Each option's value: an index into its record's values. Reading the settings sets them
// (only to indices that name a value); everyone else reads them.
extern std::array<int32_t, OptionCount> OptionValues;

// Puts every option back to its value before the settings are loaded.
void OptionValuesReset();

// How many values an option has.
int OptionValueCount(int option);
// The stored name of a value of an option: the first value's for a value out of range; a
// handheld row's empty slots store the empty text.
const char* OptionStoredName(int option, int32_t value);
// What the button shows for a value, out-of-range values as OptionStoredName.
const char* OptionValueText(int option, int32_t value);
// The value a press on the button at place moves the option to.
int32_t OptionNextValue(int option, const OptionPlace& place);

// Puts the defaults of the options stored early into the settings store (before config.xml is read).
void OptionsStoreDefaults();
// Sets every option from the settings store, by its record's rule.
void OptionsReadStore();
// Sets every option's key in the settings store to the stored name of its value.
void OptionsWriteStore();

// The Sound option one step louder (Off, Quiet, Lower, Normal, Loud) or
// quieter; it stays put at either end. Returns whether it changed.
bool OptionSoundStep(bool louder);
// The same for the Music option.
bool OptionMusicStep(bool louder);

inline bool OptionMouseClickPlaces() { return OptionValues[OptionMousePlacing] == 0; }
inline bool OptionPreviewOn() { return OptionValues[OptionPreview] == 0; }
// The language the option asks for: an index into the shipped languages (core/language.h), or -1
// for Automatic.
inline int OptionLanguageChosen() { return OptionValues[OptionLanguage] - 1; }
inline bool OptionBoxMarksOn() { return OptionValues[OptionBoxMarks] == 1; }
inline bool OptionScalingFills() { return OptionValues[OptionScaling] == 1; }
