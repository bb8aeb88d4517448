// The settings keys: defaults, reading the options back, the last name and the hint counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/option_values.h"
#include "core/settings_store.h"
#include "frontend/frontend.h"
#include "frontend/program_folder.h"
#include "rules/info_tips.h"

namespace {

// The options, the name and the start counter are globals shared by the whole test program, so
// every test here starts from the same known values and reaches the settings through config.xml.
class SettingsKeys : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The globals outlive a test. Without these resets a value loaded by one test could pass
        // for a default in the next.
        OptionValuesReset();
        PlayerName[0] = 0;
        StartCounter = 1;
    }

    // Returns the raw text of the file, so the tests can look for whole lines with their tab and
    // newline.
    std::string Config() const {
        std::vector<uint8_t> bytes = ReadData("config.xml");
        return std::string(bytes.begin(), bytes.end());
    }

    // Adds only the declaration and the root element. The body brings its own tabs and line ends
    // and is not escaped, which lets a test write damaged values.
    void WriteConfig(const std::string& body) const {
        WriteText("config.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvexXML>\n" + body + "</KorvexXML>\n");
    }
};

}  // namespace

TEST_F(SettingsKeys, FirstStartUsesTheDefaultsAndWritesThemBack) {
    LoadSettings();
    EXPECT_EQ(OptionValues[OptionDisplay], 0);
    EXPECT_EQ(OptionValues[OptionSound], 1);
    EXPECT_EQ(OptionValues[OptionEffects], 0);
    EXPECT_EQ(OptionValues[OptionGameHints], 2);
    EXPECT_EQ(OptionValues[OptionBadShapesGlow], 1);
    EXPECT_EQ(StartCounter, 1);
    ++StartCounter;
    SaveSettings();
    // The first file opens as it always has: the handheld's four, "Plays", then the rest.
    const std::string config = Config();
    EXPECT_EQ(config.substr(0, config.find("\t<MousePlacing>")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvexXML>\n"
              "\t<ScreenMode>Window Mode</ScreenMode>\n\t<SoundVolume>Normal</SoundVolume>\n"
              "\t<EffectsLevel>Full</EffectsLevel>\n\t<BadShapeGlow>Easy</BadShapeGlow>\n\t<Plays>2</Plays>\n"
              "\t<ShowHints>Reset Hints</ShowHints>\n");
    EXPECT_EQ(config.find("LastNameEntry"), std::string::npos);  // no name yet
}

TEST_F(SettingsKeys, ValuesAreMatchedIgnoringCaseAndUnknownOnesIgnored) {
    WriteConfig(
        "\t<ScreenMode>FULLSCREEN</ScreenMode>\n\t<SoundVolume>loud</SoundVolume>\n"
        "\t<EffectsLevel>Sparkly</EffectsLevel>\n\t<ShowHints>Off</ShowHints>\n"
        "\t<BadShapeGlow>never</BadShapeGlow>\n\t<Plays>-7</Plays>\n");
    // The default is 0. Starting from 1 shows that an unknown word keeps the old value instead of
    // restoring the default.
    OptionValues[OptionEffects] = 1;
    LoadSettings();
    EXPECT_EQ(OptionValues[OptionDisplay], 1);
    EXPECT_EQ(OptionValues[OptionSound], 0);
    EXPECT_EQ(OptionValues[OptionEffects], 1);  // unrecognised: unchanged
    EXPECT_EQ(OptionValues[OptionGameHints], 3);
    EXPECT_EQ(OptionValues[OptionBadShapesGlow], 2);
    EXPECT_EQ(StartCounter, 1);  // at least 1
}

TEST_F(SettingsKeys, DesktopOptionsTakeOnlyTheirOwnNamesAndRoundTrip) {
    struct Case {
        const char* placing;
        const char* preview;
        const char* marks;
        const char* scaling;  // null: a file from before the Scaling option
        int32_t want[4];      // MousePlacing, LandingPreview, BoxMarks, Scaling
    };
    const Case cases[] = {
        {"Tap Turns", "off", "ON", "Fill", {1, 1, 1, 1}},
        {"Click Places", "On", "Off", "Sharp", {0, 0, 0, 0}},
        {"", "", "", "", {0, 0, 0, 0}},                     // empty: the defaults, not an empty slot of the row
        {"Hold", "Maybe", "Yes", "Stretch", {0, 0, 0, 0}},  // unknown: the defaults
        {"tap turns", "0", "1", "FILL", {1, 0, 0, 1}},      // names ignore case; numbers are no names
        {"Tap Turns", "Off", "On", nullptr, {1, 1, 1, 0}},  // no key: Sharp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placing);
        WriteConfig(std::string("\t<MousePlacing>") + c.placing + "</MousePlacing>\n\t<LandingPreview>" + c.preview +
                    "</LandingPreview>\n\t<BoxMarks>" + c.marks + "</BoxMarks>\n" +
                    (c.scaling ? std::string("\t<Scaling>") + c.scaling + "</Scaling>\n" : std::string()));
        OptionValues[OptionMousePlacing] = OptionValues[OptionPreview] = OptionValues[OptionBoxMarks] = 1;
        OptionValues[OptionScaling] = 1;
        LoadSettings();
        EXPECT_EQ(OptionValues[OptionMousePlacing], c.want[0]);
        EXPECT_EQ(OptionValues[OptionPreview], c.want[1]);
        EXPECT_EQ(OptionValues[OptionBoxMarks], c.want[2]);
        EXPECT_EQ(OptionValues[OptionScaling], c.want[3]);
    }
    OptionValues[OptionMousePlacing] = 1;
    OptionValues[OptionPreview] = 1;
    OptionValues[OptionBoxMarks] = 1;
    OptionValues[OptionScaling] = 1;
    SaveSettings();
    const std::string config = Config();
    for (const char* line : {"\t<MousePlacing>Tap Turns</MousePlacing>\n", "\t<LandingPreview>Off</LandingPreview>\n",
                             "\t<BoxMarks>On</BoxMarks>\n", "\t<Scaling>Fill</Scaling>\n"})
        EXPECT_NE(config.find(line), std::string::npos) << line;
}

TEST_F(SettingsKeys, MusicVolumeIsItsOwnKeyAndAnOldFileKeepsItsDefault) {
    WriteConfig("\t<SoundVolume>Loud</SoundVolume>\n");  // a file from before the music
    OptionValues[OptionMusic] = 0;
    LoadSettings();
    EXPECT_EQ(OptionValues[OptionSound], 0);
    EXPECT_EQ(OptionValues[OptionMusic], 3) << "Quiet";
    WriteConfig("\t<SoundVolume>Off</SoundVolume>\n\t<MusicVolume>normal</MusicVolume>\n");
    LoadSettings();
    EXPECT_EQ(OptionValues[OptionSound], 4);
    EXPECT_EQ(OptionValues[OptionMusic], 1);
    SaveSettings();
    EXPECT_NE(Config().find("\t<MusicVolume>Normal</MusicVolume>\n"), std::string::npos);
}

TEST(OptionRecords, DefaultsAreValuesAndEveryValueReadsBack) {
    for (const OptionRecord& r : OptionRecords) {
        SCOPED_TRACE(r.key);
        const int count = OptionValueCount(r.id);
        ASSERT_GT(count, 0);
        EXPECT_GE(r.initial, 0);
        EXPECT_LT(r.initial, count);
        for (int v = 0; v < count; ++v) {
            // Names are matched ignoring case, the last match winning: a second spelling of a
            // name would take its place.
            SettingsClear();
            SettingsSet(r.key, OptionStoredName(r.id, v));
            OptionValues[r.id] = -1;
            OptionsReadStore();
            EXPECT_EQ(OptionValues[r.id], v) << OptionStoredName(r.id, v);
            EXPECT_STRNE(OptionValueText(r.id, v), "");
        }
        SettingsClear();
        OptionValues[r.id] = r.initial;
        OptionsReadStore();
        EXPECT_EQ(OptionValues[r.id], r.initial);
    }
}

TEST(OptionRecords, PlacesFitTheirPageAndNeverShareARow) {
    // The first page has three rows above "More Options"; the second nine above Back.
    const int rows[] = {0, 3, 9};
    bool taken[3][9] = {};
    for (const OptionRecord& r : OptionRecords)
        for (const OptionPlace& place : r.places) {
            if (place.page == OptionPageNone) continue;
            SCOPED_TRACE(r.key);
            ASSERT_GE(place.row, 0);
            ASSERT_LT(place.row, rows[place.page]);
            EXPECT_FALSE(taken[place.page][place.row]);
            taken[place.page][place.row] = true;
            EXPECT_LT(place.label, MsgCount);
        }
}

TEST_F(SettingsKeys, ConfigFileRoundTripsUnchanged) {
    // A file in the game's own layout (the options stored early, "Plays", the other options),
    // every option at its last value, then a name and a key the game does not know, which it keeps.
    auto line = [](const OptionRecord& r) {
        const int32_t v = OptionValueCount(r.id) - 1;
        return std::string("\t<") + r.key + ">" + OptionStoredName(r.id, v) + "</" + r.key + ">\n";
    };
    std::string body;
    for (const OptionRecord& r : OptionRecords)
        if (r.storedEarly) body += line(r);
    body += "\t<Plays>12</Plays>\n";
    for (const OptionRecord& r : OptionRecords)
        if (!r.storedEarly) body += line(r);
    body += "\t<LastNameEntry>Jo</LastNameEntry>\n\t<Mystery>42</Mystery>\n";
    WriteConfig(body);
    const std::string before = Config();
    LoadSettings();
    EXPECT_EQ(OptionValues[OptionDisplay], 1);
    EXPECT_EQ(OptionValues[OptionSound], 4);
    EXPECT_EQ(OptionValues[OptionBoxMarks], 1);
    SaveSettings();
    EXPECT_EQ(Config(), before);
}

TEST_F(SettingsKeys, LastNameSurvivesTheRoundTrip) {
    strcpy(PlayerName, "Jo (2nd) o'Neil.");
    StartCounter = 9;
    SaveSettings();
    // Emptied so that the name compared below can only come from the file.
    PlayerName[0] = 0;
    LoadSettings();
    EXPECT_STREQ(PlayerName, "Jo (2nd) o'Neil.");
    EXPECT_EQ(StartCounter, 9);

    // A hand-edited file with characters a name cannot hold keeps the rest of it.
    WriteConfig("\t<LastNameEntry>A>b=&c!</LastNameEntry>\n");
    LoadSettings();
    // The '>' and '=' are dropped, while a bare '&' that starts no entity stays.
    EXPECT_STREQ(PlayerName, "Ab&c!");
    WriteConfig("\t<LastNameEntry>abcdefghijklmnopqrstuvwxyz</LastNameEntry>\n");
    LoadSettings();
    // Of the 26 letters the first 20, a to t, are kept.
    EXPECT_STREQ(PlayerName, "abcdefghijklmnopqrst");
}

TEST(PlayerNameFilter, KeepsPrintableTextTheSettingsFileCanHold) {
    const struct {
        const char* name;
        const char* kept;
    } cases[] = {
        {"a<b>c&d\"e\x01\xE9 F-9();./'=\\!?@", "abc&d\"e F-9();./'!?@"},  // a lone \xE9 is no character
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},                                    // Zoë
        {"\xD0\x96\xD0\xBE\xD1\x80\xD0\xB0", "\xD0\x96\xD0\xBE\xD1\x80\xD0\xB0"},  // Жора
        {"a\xC2\x85" "b\xEF\xBF\xBD" "c\xC0\xAF", "abc"},                 // C1, U+FFFD, overlong
        {"\xE2\x82", ""},                                                // cut short
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},            // twenty characters
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
         "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
         "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    for (const auto& c : cases) {
        char name[PlayerNameBytes + 8] = {};
        std::strncpy(name, c.name, sizeof name - 1);
        FilterPlayerName(name);
        EXPECT_STREQ(name, c.kept) << c.name;
    }
}

TEST_F(SettingsKeys, HintCountsReadTheirLowSixteenBits) {
    ResetTips();
    RegisterGameTips();
    ASSERT_NE(InfoTips[10].text, nullptr);
    EXPECT_STREQ(InfoTips[1].text, "Press Escape key for in-game menu.");
    EXPECT_EQ(InfoTips[8].limit, 255);
    EXPECT_EQ(InfoTips[11].text, nullptr);
    WriteConfig("\t<InfoTip1>70000</InfoTip1>\n\t<InfoTip2>32768</InfoTip2>\n\t<InfoTip3>2</InfoTip3>\n");
    // The file has to be read before LoadTipCounts picks the counts up.
    LoadSettings();
    LoadTipCounts();
    // 70000 - 65536 = 4464. The next value, 32768, would be -32768 as a signed 16-bit number and
    // ends as 0.
    EXPECT_EQ(InfoTips[0].shown, 4464);
    EXPECT_EQ(InfoTips[1].shown, 0);
    EXPECT_EQ(InfoTips[2].shown, 2);
    InfoTips[3].shown = 1;
    SaveTipCounts();
    // Keys count from 1 and the table from 0, so entry 3 is saved as InfoTip4. InfoTip12 would
    // belong to entry 11, which has no text, and gets no key.
    EXPECT_EQ(SettingsGetInt("InfoTip4"), 1);
    EXPECT_EQ(SettingsGet("InfoTip12"), nullptr);
}

TEST_F(SettingsKeys, KeysTheGameDoesNotKnowCannotMakeTheFileGrow) {
    // The game's own keys, stray keys a flipped byte makes, and well-formed keys another
    // version may have written: five hundred of them, far more than are kept.
    std::string body = "\t<SoundVolume>Quiet</SoundVolume>\n\t<Plays>12</Plays>\n\t<InfoTip3>2</InfoTip3>\n";
    body += "\t<Sound Volume>Loud</Sound Volume>\n\t<Pla\x01ys>3</Pla\x01ys>\n\t<9Lives>yes</9Lives>\n";
    for (int i = 0; i < 500; ++i) body += "\t<Future" + std::to_string(i) + ">on</Future" + std::to_string(i) + ">\n";
    body += "\t<LastNameEntry>Kim</LastNameEntry>\n";
    WriteConfig(body);
    LoadSettings();
    SaveSettings();
    const std::string first = Config();
    EXPECT_EQ(OptionValues[OptionSound], 3);
    EXPECT_STREQ(PlayerName, "Kim") << "a known key after the unknown ones is kept";
    EXPECT_NE(first.find("<InfoTip3>2</InfoTip3>"), std::string::npos);
    EXPECT_NE(first.find("<Future0>on</Future0>"), std::string::npos) << "a few unknown keys are kept";
    EXPECT_EQ(first.find("<Future499>"), std::string::npos);
    for (const char* stray : {"Sound Volume", "Pla ys", "9Lives"}) EXPECT_EQ(first.find(stray), std::string::npos) << stray;
    EXPECT_LT(first.size(), 700u + SettingsUnknownLimit);
    // Load and save again: the same file, not a byte more.
    LoadSettings();
    SaveSettings();
    EXPECT_EQ(Config(), first);
}
