// The settings file's keys: the options, the start counter, the last name and the hint counts.
#include "frontend/frontend.h"

#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/game_files.h"
#include "core/settings_store.h"
#include "core/text_bytes.h"
#include "core/option_values.h"
#include "rules/info_tips.h"
#include "core/language.h"
#include "core/messages.h"

char PlayerName[PlayerNameBytes] = "";
int32_t StartCounter = 1;
bool FirstRun = false;

namespace {

struct TipText {
    MsgId text;
    int limit;
};
const TipText TipTexts[11] = {
    {MsgTipGreat, 100},        {MsgTipEscapeMenu, 3},    {MsgTipRightButton, 2}, {MsgTipPickUp, 3},
    {MsgTipSolidLines, 2},     {MsgTipBackspaceUndo, 3}, {MsgTipPause, 3},       {MsgTipPlace, 2},
    {MsgTipNewHighScore, 255}, {MsgTipGoodScore, 255},   {MsgTipGlowing, 3},
};

// A character from the space on, but DEL and the C1 controls, the tag brackets, which would
// cut the name short in the settings file, and the two deleting characters of the line editor.
bool NameCharAllowed(uint32_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == Utf8Replacement) return false;
    return c >= 0x80 || !strchr("<>=\\", static_cast<int>(c));
}

// "InfoTip" and any int fit.
constexpr size_t TipKeyLength = 24;
void TipKey(char (&key)[TipKeyLength], int record) { snprintf(key, sizeof key, "InfoTip%d", record + 1); }

}  // namespace

void FilterPlayerName(char* name) {
    size_t out = 0;
    int kept = 0;
    for (size_t i = 0; name[i];) {
        int length;
        const uint32_t c = Utf8Decode(name + i, &length);
        // An ill-formed byte reads as U+FFFD and goes; a real U+FFFD would look like one.
        if (NameCharAllowed(c) && kept < PlayerNameMax) {
            std::memmove(name + out, name + i, static_cast<size_t>(length));
            out += static_cast<size_t>(length);
            ++kept;
        }
        i += static_cast<size_t>(length);
    }
    name[out] = 0;
}

void LoadSettings() {
    SettingsClear();
    OptionsStoreDefaults();
    SettingsSetInt("Plays", 1);
    const char* file = GameFileName(GameFileSettings);
    const FileResult loaded = SettingsLoad(file, FileReadUser, GameFileLimit(GameFileSettings));
    // A file that is there but cannot be read is kept for the player; the
    // defaults take its place. A missing one is simply a first start.
    if (!loaded.ok && !loaded.missing) FileSetAside(file, loaded.reason, "using the default settings");
    OptionsReadStore();

    if (const char* name = SettingsGet("LastNameEntry")) {
        StrCopyBounded(PlayerName, sizeof PlayerName, name);
        FilterPlayerName(PlayerName);
    }
    int32_t plays = SettingsGetInt("Plays");
    StartCounter = plays > 1 ? plays : 1;
}

bool SaveSettings() {
    OptionsWriteStore();
    SettingsSetInt("Plays", StartCounter);
    if (PlayerName[0]) SettingsSet("LastNameEntry", PlayerName);
    const FileResult saved = SettingsSave(GameFileName(GameFileSettings), FileWriteUser);
    if (!saved.ok) FileReport(GameFileName(GameFileSettings), saved.reason, "the settings were not saved");
    return saved.ok;
}

void RegisterGameTips() {
    for (int i = 0; i < 11; ++i) RegisterTip(i, MsgText(TipTexts[i].text), TipTexts[i].limit);
}

void RetextGameTips() {
    // Registering again resets a record; its counts are kept across the new text.
    for (int i = 0; i < 11; ++i) {
        const InfoTip kept = InfoTips[i];
        RegisterTip(i, MsgText(TipTexts[i].text), TipTexts[i].limit);
        InfoTips[i].shown = kept.shown;
        InfoTips[i].blocked = kept.blocked;
        InfoTips[i].pending = kept.pending;
        InfoTips[i].doneThisGame = kept.doneThisGame;
    }
}

void ApplyLanguageOption() {
    const int chosen = OptionLanguageChosen();
    LanguageUse(chosen >= 0 && chosen < LanguageCount ? chosen : LanguageAutomatic());
    if (InfoTips[0].text) RetextGameTips();
}

void LoadTipCounts() {
    char key[TipKeyLength];
    for (int i = 0; i < InfoTipCount; ++i) {
        if (!InfoTips[i].text) continue;
        TipKey(key, i);
        int16_t shown = static_cast<int16_t>(static_cast<uint16_t>(SettingsGetInt(key)));
        InfoTips[i].shown = shown < 0 ? 0 : shown;
    }
}

void SaveTipCounts() {
    char key[TipKeyLength];
    for (int i = 0; i < InfoTipCount; ++i) {
        if (!InfoTips[i].text) continue;
        TipKey(key, i);
        SettingsSetInt(key, InfoTips[i].shown);
    }
}
