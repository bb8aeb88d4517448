// The settings file's keys: the options, the start counter, the last name and the hint counts.
#include "frontend/frontend.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

const char* ScanSettings(const uint8_t* data, uint32_t length, void*) {
    SettingsLoadMemory(data, length);
    return nullptr;  // the scanner takes any bytes: what it cannot read yields nothing
}

// The keys this game reads: its options, the start counter, the last name and the
// hint counts.
bool KnownKey(const char* name) {
    for (const OptionRecord& option : OptionRecords)
        if (StrEqual(name, option.key, false)) return true;
    if (StrEqual(name, "Plays", false) || StrEqual(name, "LastNameEntry", false)) return true;
    char key[TipKeyLength];
    for (int i = 0; i < InfoTipCount; ++i) {
        TipKey(key, i);
        if (StrEqual(name, key, false)) return true;
    }
    return false;
}

// A key another version of the game could have written: a letter, then letters,
// digits, '_', '.' or '-', at most 64 of them.
bool WellFormedKey(const char* name) {
    const size_t length = std::strlen(name);
    if (length == 0 || length > 64 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
    }
    return true;
}

// Keeps every key the game knows and, of the others, the well-formed ones up to
// SettingsUnknownLimit bytes of the file in all: a damaged file's stray keys are
// not written back, and no file can make the next one grow.
void DropUnknownKeys() {
    std::vector<std::pair<std::string, std::string>> kept;
    size_t unknownBytes = 0;
    bool dropped = false;
    for (int i = 0; i < SettingsCount(); ++i) {
        const char* name = SettingsNameAt(i);
        const char* value = SettingsValueAt(i);
        if (!KnownKey(name)) {
            const size_t bytes = 2 * std::strlen(name) + std::strlen(value) + 6;  // "\t<n>v</n>\n"
            if (!WellFormedKey(name) || unknownBytes + bytes > SettingsUnknownLimit) {
                dropped = true;
                continue;
            }
            unknownBytes += bytes;
        }
        kept.emplace_back(name, value);
    }
    if (!dropped) return;
    SettingsClear();
    for (const auto& [name, value] : kept) SettingsSet(name.c_str(), value.c_str());
}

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
    // A damaged file is kept aside and one that cannot be read is held back; either
    // way the defaults stay. A missing one is simply a first start.
    PlayerFileLoad(GameFileName(GameFileSettings), GameFileLimit(GameFileSettings), false, ScanSettings, nullptr,
                   "using the default settings");
    DropUnknownKeys();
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
    const std::string image = SettingsImage();
    return PlayerFileSave(GameFileName(GameFileSettings), image.data(), static_cast<uint32_t>(image.size()), false,
                          "the settings were not saved")
        .ok;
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
    StartUpLanguagePictures();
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
