// The settings store: keys ignoring ASCII case, the saved layout, and the forgiving scanner.
#include "core/settings_store.h"

#include <gtest/gtest.h>

#include <string>

#include "core_temp_dir.h"

namespace {

class SettingsTest : public TempProgramDir {
protected:
    void SetUp() override {
        TempProgramDir::SetUp();
        SettingsClear();
    }
    void TearDown() override {
        SettingsClear();
        TempProgramDir::TearDown();
    }
    // Loads text as a settings file into an empty store.
    void LoadText(const std::string& text) {
        SettingsClear();
        WriteUserFile("config.xml", text);
        ASSERT_TRUE(SettingsLoad("config.xml", FileReadUser));
    }
};

TEST_F(SettingsTest, KeysIgnoreCaseAndTheLatestSpellingWins) {
    EXPECT_TRUE(SettingsSet("Sound", "1"));
    EXPECT_TRUE(SettingsSet("Display", "0"));
    EXPECT_TRUE(SettingsSet("SOUND", "3"));
    EXPECT_EQ(SettingsCount(), 2);
    EXPECT_STREQ(SettingsNameAt(0), "SOUND");
    EXPECT_STREQ(SettingsGet("sound"), "3");
    EXPECT_EQ(SettingsGet("Sounds"), nullptr);
    EXPECT_TRUE(SettingsValueIs("display", "0"));
    EXPECT_TRUE(SettingsSet("Effects", "Full"));
    EXPECT_TRUE(SettingsValueIs("EFFECTS", "fULL"));
    EXPECT_FALSE(SettingsValueIs("Missing", ""));
    EXPECT_FALSE(SettingsSet(nullptr, "x"));
    EXPECT_FALSE(SettingsSet("x", nullptr));
    // Setting a key from its own stored text is safe.
    EXPECT_TRUE(SettingsSet(SettingsNameAt(0), SettingsValueAt(0)));
    EXPECT_STREQ(SettingsGet("Sound"), "3");
}

TEST_F(SettingsTest, Integers) {
    SettingsSetInt("Level", -2147483647 - 1);
    EXPECT_STREQ(SettingsGet("level"), "-2147483648");
    EXPECT_EQ(SettingsGetInt("LEVEL"), INT32_MIN);
    struct Case {
        const char* value;
        int32_t parsed;
    } cases[] = {{"abc", 0}, {" -12x", -12}, {"\t42", 42}, {"+7", 7}};
    for (const Case& c : cases) {
        SettingsSet("n", c.value);
        EXPECT_EQ(SettingsGetInt("n"), c.parsed) << c.value;
    }
    EXPECT_EQ(SettingsGetInt("absent"), 0);
}

TEST_F(SettingsTest, FullStoreRefusesNewKeysOnly) {
    for (int i = 0; i < SettingsCapacity; ++i) ASSERT_TRUE(SettingsSetInt(("Key" + std::to_string(i)).c_str(), i));
    EXPECT_FALSE(SettingsSet("OneTooMany", "x"));
    EXPECT_EQ(SettingsGet("OneTooMany"), nullptr);
    EXPECT_TRUE(SettingsSet("key999", "changed"));  // an existing key still changes
    EXPECT_EQ(SettingsCount(), 1000);
    EXPECT_EQ(SettingsGetInt("Key0"), 0);
    EXPECT_STREQ(SettingsGet("Key999"), "changed");
    // Each of the thousand is found again under another case, and they stay in first-set order.
    for (int i = 0; i < SettingsCapacity - 1; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_STREQ(SettingsGet(("kEY" + n).c_str()), n.c_str());
        ASSERT_STREQ(SettingsNameAt(i), ("Key" + n).c_str());
    }
    // Clearing forgets every key: the next one set is the first again.
    SettingsClear();
    EXPECT_EQ(SettingsGet("Key5"), nullptr);
    EXPECT_TRUE(SettingsSet("key5", "again"));
    EXPECT_EQ(SettingsCount(), 1);
    EXPECT_STREQ(SettingsGet("KEY5"), "again");
}

TEST_F(SettingsTest, SavedLayoutAndRoundTrip) {
    SettingsSet("Display", "0");
    SettingsSet("PlayerName", "Ann Lee");
    SettingsSet("Empty", "");
    SettingsSet("InfoTip3", "2");
    ASSERT_TRUE(SettingsSave("config.xml", FileWriteUser));
    EXPECT_EQ(ReadUserFile("config.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<KorvexXML>\n"
              "\t<Display>0</Display>\n"
              "\t<PlayerName>Ann Lee</PlayerName>\n"
              "\t<Empty></Empty>\n"
              "\t<InfoTip3>2</InfoTip3>\n"
              "</KorvexXML>\n");
    SettingsClear();
    ASSERT_TRUE(SettingsLoad("config.xml", FileReadUser));
    // Every non-empty pair comes back in order; the empty value is lost.
    ASSERT_EQ(SettingsCount(), 3);
    EXPECT_STREQ(SettingsNameAt(0), "Display");
    EXPECT_STREQ(SettingsNameAt(1), "PlayerName");
    EXPECT_STREQ(SettingsValueAt(1), "Ann Lee");
    EXPECT_STREQ(SettingsNameAt(2), "InfoTip3");
}

TEST_F(SettingsTest, LoadingOverridesWithoutClearing) {
    SettingsSet("Sound", "1");
    SettingsSet("Effects", "0");
    WriteUserFile("config.xml", "<KorvexXML><sound>4</sound></KorvexXML>");
    ASSERT_TRUE(SettingsLoad("config.xml", FileReadUser));
    EXPECT_STREQ(SettingsGet("Sound"), "4");
    EXPECT_STREQ(SettingsGet("Effects"), "0");
    EXPECT_FALSE(SettingsLoad("missing.xml", FileReadUser));
    EXPECT_EQ(SettingsCount(), 2);
}

TEST_F(SettingsTest, ScannerForgivesWhatItDoesNotUnderstand) {
    struct Case {
        const char* file;
        const char* key;
        const char* value;  // null: the key is not stored
    } cases[] = {
        {"<a>  \t 5 \t </a>", "a", "5"},             // trimmed
        {"<a>two\r\nlines</a>", "a", "two  lines"},  // line breaks become spaces
        {"<a>caf\xE9</a>", "a", "caf"},              // non-ASCII becomes a space, then trimmed
        {"<a>x\xE9y</a>", "a", "x y"},
        {"<a>7</b>", "a", "7"},  // closing tags are never compared
        {"< spaced key >v</x>", "spaced key", "v"},
        {"<two words>text<", "two words", "text"},
        {"<a>   </a>", "a", nullptr},   // blank values are not stored
        {"<a>trailing", "a", nullptr},  // text after the last tag is dropped
        {"junk before <k>v<", "k", "v"},
        {"<a<b>v<", "a<b", "v"},  // '<' inside a tag is part of its name
        {"<\x01k\x7F>v<", "k\x7F", "v"},
        {"<k>v", "k", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadText(c.file);
        if (c.value) {
            EXPECT_STREQ(SettingsGet(c.key), c.value);
        } else {
            EXPECT_EQ(SettingsGet(c.key), nullptr);
        }
    }
    const char bytes[] = "\0\0<a>1<b>2<<<>>>\xFF\xFE<c>3</c>";
    LoadText(std::string(bytes, sizeof bytes - 1));
    EXPECT_STREQ(SettingsGet("a"), "1");
    EXPECT_STREQ(SettingsGet("b"), "2");
    EXPECT_STREQ(SettingsGet("c"), "3");
}

TEST_F(SettingsTest, OverlongTagsAndValuesAreCut) {
    std::string longName(300, 'k');
    std::string longValue(1000, 'v');
    std::string file = "<" + longName + ">" + longValue + "</x>";
    // A value that straddles the 32-byte chunks and a tag that ends in one.
    file += "<" + std::string(31, 'p') + ">" + std::string(40, 'q') + "<";
    LoadText(file);
    EXPECT_STREQ(SettingsGet(std::string(255, 'k').c_str()), std::string(255, 'v').c_str());
    EXPECT_STREQ(SettingsGet(std::string(31, 'p').c_str()), std::string(40, 'q').c_str());
    EXPECT_EQ(SettingsCount(), 2);
}

TEST_F(SettingsTest, MemoryScanMatchesTheFileScan) {
    std::string text = "<?xml?>\n<KorvexXML>\n\t<Sound>2</Sound>\n\t<Name>Bo</Name>\n</KorvexXML>\n";
    SettingsLoadMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_EQ(SettingsCount(), 2);
    EXPECT_STREQ(SettingsGet("sound"), "2");
    EXPECT_STREQ(SettingsGet("name"), "Bo");
    SettingsLoadMemory(nullptr, 0);
    EXPECT_EQ(SettingsCount(), 2);
}

}  // namespace
