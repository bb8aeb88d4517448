#include "core/option_values.h"

#include <array>

#include "core/settings_store.h"
#include "core/text_bytes.h"

namespace {

// The first page's Sound button only switches between Normal and Off; any other volume
// becomes Normal.
int32_t SoundNormalOrOff(int32_t value) { return value == 1 ? 4 : 1; }

// The second page's Volume button steps upwards, as a player expects: Off, Quiet, Lower,
// Normal, Loud, then Off again (the stored names run the other way, loudest first).
int32_t VolumeUpwards(int32_t value) { return value > 0 && value <= 4 ? value - 1 : 4; }

}  // namespace

constexpr OptionRecord OptionRecords[OptionCount] = {
    {.id = OptionDisplay,
     .key = "ScreenMode",
     .values = {"Window Mode", "Fullscreen"},
     .initial = 0,
     .texts = {MsgValueWindowMode, MsgValueFullscreen},
     .handheldRow = true,
     .storedEarly = true},
    {.id = OptionSound,
     .key = "SoundVolume",
     .values = {"Loud", "Normal", "Lower", "Quiet", "Off"},
     .initial = 1,
     .texts = {MsgValueLoud, MsgValueNormal, MsgValueLower, MsgValueQuiet, MsgValueSoundOff},
     .handheldRow = true,
     .storedEarly = true,
     .places = {{OptionPageFirst, 0, MsgOptionSound, SoundNormalOrOff},
                {OptionPageSecond, 3, MsgOptionVolume, VolumeUpwards}}},
    {.id = OptionEffects,
     .key = "EffectsLevel",
     .values = {"Full", "Reduced"},
     .initial = 0,
     .texts = {MsgValueFull, MsgValueReduced},
     .handheldRow = true,
     .storedEarly = true,
     .places = {{OptionPageFirst, 1, MsgOptionEffects}}},
    {.id = OptionGameHints,
     .key = "ShowHints",
     .values = {"Show All", "Auto Hints", "Reset Hints", "Off"},
     .initial = 2,
     .texts = {MsgValueShowAll, MsgValueAutoHints, MsgValueResetHints, MsgValueHintsOff},
     .handheldRow = true},
    {.id = OptionBadShapesGlow,
     .key = "BadShapeGlow",
     .values = {"Yes", "Easy", "Never"},
     .initial = 1,
     .texts = {MsgValueGlowYes, MsgValueGlowEasy, MsgValueGlowNever},
     .handheldRow = true,
     .storedEarly = true,
     .places = {{OptionPageFirst, 2, MsgOptionGlow}}},
    // "Click Places": a mouse click places; "Tap Turns": the handheld's rule, a tap on the held shape turns it.
    {.id = OptionMousePlacing,
     .key = "MousePlacing",
     .values = {"Click Places", "Tap Turns"},
     .initial = 0,
     .texts = {MsgValueClickPlaces, MsgValueTapTurns},
     .places = {{OptionPageSecond, 0, MsgOptionMouse}}},
    // The landing preview under the carried shape.
    {.id = OptionPreview,
     .key = "LandingPreview",
     .values = {"On", "Off"},
     .initial = 0,
     .texts = {MsgValuePreviewOn, MsgValuePreviewOff},
     .places = {{OptionPageSecond, 1, MsgOptionPreview}}},
    // Each box colour carries its own mark.
    {.id = OptionBoxMarks,
     .key = "BoxMarks",
     .values = {"Off", "On"},
     .initial = 0,
     .texts = {MsgValueMarksOff, MsgValueMarksOn},
     .places = {{OptionPageSecond, 2, MsgOptionBoxMarks}}},
    // The music's own volume, in the Sound option's steps and stepping upwards as Volume does; quiet unless asked.
    {.id = OptionMusic,
     .key = "MusicVolume",
     .values = {"Loud", "Normal", "Lower", "Quiet", "Off"},
     .initial = 3,
     .texts = {MsgValueLoud, MsgValueNormal, MsgValueLower, MsgValueQuiet, MsgValueSoundOff},
     .places = {{OptionPageSecond, 4, MsgOptionMusic, VolumeUpwards}}},
    // The language of the texts: the desktop's, or one chosen; stored by the catalogue's code,
    // in the order of the shipped languages.
    {.id = OptionLanguage,
     .key = "Language",
     .values = {"Automatic", "en", "de", "fr", "es", "it", "pt_BR", "nl", "pl", "cs", "sv", "ru"},
     .initial = 0,
     .texts = {MsgValueAutomatic, MsgLanguageEnglish, MsgLanguageGerman, MsgLanguageFrench, MsgLanguageSpanish,
               MsgLanguageItalian, MsgLanguagePortuguese, MsgLanguageDutch, MsgLanguagePolish, MsgLanguageCzech,
               MsgLanguageSwedish, MsgLanguageRussian},
     .places = {{OptionPageSecond, 5, MsgOptionLanguage}}},
    // How a window larger than the picture shows it: "Sharp", the largest whole-number scale,
    // letter-boxed; "Fill", that picture stretched smoothly to the largest size that fits.
    {.id = OptionScaling,
     .key = "Scaling",
     .values = {"Sharp", "Fill"},
     .initial = 0,
     .texts = {MsgValueSharp, MsgValueFill},
     .places = {{OptionPageSecond, 6, MsgOptionScaling}}},
};

namespace {

constexpr int CountValues(const OptionRecord& r) {
    int n = 0;
    while (n < OptionValueMax && r.values[n]) ++n;
    return n;
}

constexpr bool RecordsInOrder() {
    for (int i = 0; i < OptionCount; ++i)
        if (OptionRecords[i].id != i || OptionRecords[i].initial < 0 ||
            OptionRecords[i].initial >= CountValues(OptionRecords[i]))
            return false;
    // Every value has its text, and every place its label.
    for (const OptionRecord& r : OptionRecords) {
        for (int v = 0; v < CountValues(r); ++v)
            if (r.texts[v] >= MsgCount) return false;
        for (const OptionPlace& place : r.places)
            if (place.page != OptionPageNone && place.label >= MsgCount) return false;
    }
    return true;
}
static_assert(RecordsInOrder(),
              "one record per option, in id order, its default one of its values, its values and places with texts");

}  // namespace

namespace {

constexpr std::array<int32_t, OptionCount> InitialValues() {
    std::array<int32_t, OptionCount> values{};
    for (int i = 0; i < OptionCount; ++i) values[i] = OptionRecords[i].initial;
    return values;
}

}  // namespace

std::array<int32_t, OptionCount> OptionValues = InitialValues();

void OptionValuesReset() {
    for (int i = 0; i < OptionCount; ++i) OptionValues[i] = OptionRecords[i].initial;
}

int OptionValueCount(int option) {
    return option >= 0 && option < OptionCount ? CountValues(OptionRecords[option]) : 0;
}

namespace {

// The value a stored name or text is taken from: value itself when it is one of the option's,
// -1 for the empty slots of a handheld row, the first value for anything else.
int ValueIndex(const OptionRecord& r, int32_t value) {
    const int count = CountValues(r);
    if (value >= 0 && value < count) return value;
    return r.handheldRow && value >= count && value < OptionHandheldRow ? -1 : 0;
}

}  // namespace

const char* OptionStoredName(int option, int32_t value) {
    const OptionRecord& r = OptionRecords[option];
    const int i = ValueIndex(r, value);
    return i < 0 ? "" : r.values[i];
}

const char* OptionValueText(int option, int32_t value) {
    const OptionRecord& r = OptionRecords[option];
    const int i = ValueIndex(r, value);
    return i < 0 ? "" : r.texts[i] < MsgCount ? MsgText(r.texts[i]) : r.values[i];
}

int32_t OptionNextValue(int option, const OptionPlace& place) {
    const int32_t v = OptionValues[option];
    if (place.step) return place.step(v);
    return v + 1 >= OptionValueCount(option) ? 0 : v + 1;
}

void OptionsStoreDefaults() {
    for (const OptionRecord& r : OptionRecords)
        if (r.storedEarly) SettingsSet(r.key, r.values[r.initial]);
}

void OptionsReadStore() {
    for (const OptionRecord& r : OptionRecords) {
        int32_t& value = OptionValues[r.id];
        if (!r.handheldRow) value = r.initial;
        const char* text = SettingsGet(r.key);
        if (!text) continue;
        // Every matching name sets the option, so the last match wins; in a handheld row an
        // empty text matches the empty names at its end.
        const int names = r.handheldRow ? OptionHandheldRow : CountValues(r);
        for (int i = 0; i < names; ++i)
            if (StrEqual(text, r.values[i] ? r.values[i] : "", false)) value = i;
    }
}

void OptionsWriteStore() {
    for (const OptionRecord& r : OptionRecords) SettingsSet(r.key, OptionStoredName(r.id, OptionValues[r.id]));
}

namespace {

// A volume option (Loud 0 .. Off 4) one step louder or quieter, held at either end.
bool VolumeStep(int option, bool louder) {
    enum { Loud = 0, Off = 4 };
    int32_t& v = OptionValues[option];
    const int32_t now = v < Loud || v > Off ? OptionRecords[option].initial : v;
    const int32_t next = louder ? (now > Loud ? now - 1 : Loud) : (now < Off ? now + 1 : Off);
    const bool changed = next != v;
    v = next;
    return changed;
}

}  // namespace

bool OptionSoundStep(bool louder) { return VolumeStep(OptionSound, louder); }
bool OptionMusicStep(bool louder) { return VolumeStep(OptionMusic, louder); }
