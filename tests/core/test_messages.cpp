// The message table, compiled catalogues read from any bytes, plural rules, and the choice of language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text_bytes.h"

namespace {

// A compiled catalogue as msgfmt writes one: originals sorted, little-endian.
std::vector<uint8_t> Mo(std::map<std::string, std::string> entries) {
    const uint32_t n = uint32_t(entries.size());
    // The layout is a 28-byte header, two tables of 8 bytes per entry, then the strings. With two
    // entries the tables end at 28 + 32 = 60, where the first string goes. Header words that are
    // not stored below stay zero, the revision at byte 4 among them.
    std::vector<uint8_t> out(28 + 16 * n);
    // The address is taken from out again at each call, because the inserts below may move the
    // buffer.
    auto word = [&](size_t at, uint32_t v) { StoreU32LE(out.data() + at, v); };
    word(0, 0x950412de);
    word(8, n);
    word(12, 28);
    word(16, 28 + 8 * n);
    uint32_t i = 0;
    // The map hands out its keys in byte order, which gives the sorted originals that lookup
    // needs; the header's empty key comes first.
    for (const auto& [original, translation] : entries) {
        // The length leaves out the closing NUL but counts NULs inside the string, which is how
        // plural forms stay together in one entry.
        word(28 + 8 * i, uint32_t(original.size()));
        // The offset must be stored before the insert, while out.size() is still the place where
        // the string will begin.
        word(28 + 8 * i + 4, uint32_t(out.size()));
        out.insert(out.end(), original.begin(), original.end());
        out.push_back(0);
        word(28 + 8 * n + 8 * i, uint32_t(translation.size()));
        word(28 + 8 * n + 8 * i + 4, uint32_t(out.size()));
        out.insert(out.end(), translation.begin(), translation.end());
        out.push_back(0);
        ++i;
    }
    return out;
}

// For 22 the last digit is 2 and 22 >= 20, so the form is 1; for 12 the last digit is also 2, but
// 12 is neither below 10 nor at least 20, so the form is 2.
const std::string Polish = "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                           "n%100>=20) ? 1 : 2);\n";

// The loaded catalogue is process-wide state, so it is dropped after each test; otherwise tests
// that expect English would depend on the order of running.
class Catalogues : public ::testing::Test {
  protected:
    void TearDown() override { CatalogueClear(); }
    // Returns null when the catalogue is taken, otherwise the reason for refusing it.
    const char* Use(const std::vector<uint8_t>& bytes) { return CatalogueUse(bytes.data(), bytes.size()); }
};

TEST(MessageTable, KeysAreUniqueAndPluralsKeepTheirConversions) {
    std::set<std::string> keys;
    for (int id = 0; id < MsgCount; ++id) {
        const MsgEntry& e = MsgTable()[id];
        ASSERT_NE(e.english, nullptr);
        EXPECT_NE(e.english[0], 0) << "entry " << id << " has no English: an empty msgid is the header";
        // Context, byte 4 and English text form the lookup key of an entry with a context, so the
        // same English may appear twice if the contexts differ. A null context counts as an empty
        // one here.
        const std::string key = std::string(e.context ? e.context : "") + "\x04" + e.english;
        EXPECT_TRUE(keys.insert(key).second) << "entry " << id << " repeats " << e.english;
        char a[16], b[16];
        // The signature lists the conversions of a format: "d" for a single %d, empty for plain
        // text.
        ASSERT_TRUE(CatalogueFormatSignature(e.english, a, sizeof a)) << e.english;
        if (e.plural) {
            ASSERT_TRUE(CatalogueFormatSignature(e.plural, b, sizeof b));
            // The caller formats whichever form the count selects with the same arguments, so both
            // forms must take the same conversions.
            EXPECT_STREQ(a, b) << e.english;
        }
    }
    EXPECT_STREQ(MsgText(MsgPlayGame), "Play Game");
    // The count only selects the form; the %d is still in the returned text for the caller to
    // fill.
    EXPECT_STREQ(MsgPlural(MsgUndoTooSoon, 32), "Only one Undo every %d seconds.");
    EXPECT_STREQ(MsgPlural(MsgUndoTooSoon, 1), "Only one Undo every %d second.");
    // MsgCount is one past the last entry, and such an id gives empty text rather than null.
    EXPECT_STREQ(MsgText(MsgCount), "");
}

TEST_F(Catalogues, TranslationsReplaceEnglishByContextAndKeepTheRest) {
    ASSERT_EQ(Use(Mo({{"", "Language: de\n"},
                      {"Play Game", "Spielen"},
                      {"sound value\x04Off", "Aus"},
                      {"Score: %d", "Punkte: %d"}})),
              nullptr);
    EXPECT_TRUE(CatalogueLoaded());
    EXPECT_STREQ(MsgText(MsgPlayGame), "Spielen");
    EXPECT_STREQ(MsgText(MsgValueSoundOff), "Aus");
    EXPECT_STREQ(MsgText(MsgValueHintsOff), "Off") << "another context is another entry";
    EXPECT_STREQ(MsgText(MsgStatScore), "Punkte: %d");
    EXPECT_STREQ(MsgText(MsgExit), "Exit");
    // Four entries went in, but the header under the empty original is not counted as a
    // translation.
    EXPECT_EQ(CatalogueTranslatedCount(), 3);
    CatalogueClear();
    EXPECT_STREQ(MsgText(MsgPlayGame), "Play Game");
}

TEST_F(Catalogues, ATranslationWithOtherConversionsIsNotUsed) {
    // Each bad entry is dropped on its own while the catalogue is still taken. The callers pass
    // one integer: %s would read it as a pointer, a second %d would read an argument that was not
    // passed, and %n would write through it.
    ASSERT_EQ(Use(Mo({{"Score: %d", "Punkte: %s"},
                      {"Level Reached: %d", "Level %d %d"},
                      {"Boxes Cleared: %d", "Kisten: %n"},
                      {"Shapes Placed: %d", "Teile: %5d"}})),
              nullptr);
    EXPECT_STREQ(MsgText(MsgStatScore), "Score: %d");
    EXPECT_STREQ(MsgText(MsgStatLevelReached), "Level Reached: %d");
    EXPECT_STREQ(MsgText(MsgStatBoxesCleared), "Boxes Cleared: %d");
    EXPECT_STREQ(MsgText(MsgStatShapesPlaced), "Teile: %5d") << "a width is fine";
}

TEST_F(Catalogues, PluralFormsFollowTheCataloguesRule) {
    // The NUL is added as a separate character because a string built from a literal stops at the
    // first NUL. A plural original is singular, NUL, plural; its translation holds the forms in
    // the order of the rule's results.
    const std::string english = std::string("Only one Undo every %d second.") + '\0' + "Only one Undo every %d seconds.";
    const std::string polish = std::string("Jedno cofnięcie na %d sekundę.") + '\0' + "Jedno cofnięcie na %d sekundy." +
                               '\0' + "Jedno cofnięcie na %d sekund.";
    ASSERT_EQ(Use(Mo({{"", Polish}, {english, polish}})), nullptr);
    const struct {
        int n;
        const char* text;
    } cases[] = {{1, "Jedno cofnięcie na %d sekundę."}, {2, "Jedno cofnięcie na %d sekundy."},
                 {5, "Jedno cofnięcie na %d sekund."},  {12, "Jedno cofnięcie na %d sekund."},
                 {22, "Jedno cofnięcie na %d sekundy."}, {32, "Jedno cofnięcie na %d sekundy."}};
    for (const auto& c : cases) EXPECT_STREQ(MsgPlural(MsgUndoTooSoon, c.n), c.text) << c.n;
    // A plural entry missing a form stays English.
    CatalogueClear();
    // The header promises three forms and the entry has one. The catalogue is accepted, but this
    // message falls back to the English plural for 5.
    ASSERT_EQ(Use(Mo({{"", Polish}, {english, "jedna %d"}})), nullptr);
    EXPECT_STREQ(MsgPlural(MsgUndoTooSoon, 5), "Only one Undo every %d seconds.");
}

TEST(PluralRules, EvaluateAsC) {
    // Traced for the long rule: 21 ends in 1 and is not 11, giving 0; 11 fails both tests, giving
    // 2; 104 ends in 4 and 104 % 100 is below 10, giving 1. Subtraction groups from the left, so 2
    // - 1 - 1 is 0 and not 2. Dividing by zero must not trap: with both n/0 and n%0 taken as 0,
    // the sum is 1.
    const struct {
        const char* rule;
        uint32_t n, expected;
    } cases[] = {
        {"n != 1", 1, 0},
        {"n != 1", 0, 1},
        {"n > 1", 0, 0},
        {"n > 1", 2, 1},
        {"(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", 3, 1},
        {"(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", 7, 2},
        {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 21, 0},
        {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 11, 2},
        {"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2", 104, 1},
        {"!(n/0) + n%0", 5, 1},
        {"2 - 1 - 1", 0, 0},
        {"1 + 2 * 3", 0, 7},
    };
    for (const auto& c : cases) {
        // 99 is not an expected value, so a rule that reports success without storing a result is
        // noticed.
        uint32_t result = 99;
        ASSERT_TRUE(CataloguePluralRule(c.rule, c.n, &result)) << c.rule;
        EXPECT_EQ(result, c.expected) << c.rule << " for " << c.n;
    }
    uint32_t r;
    // These cover an empty rule, missing operands, an open parenthesis, an unknown name, a single
    // equals sign, a number beyond 32 bits and text left over after a complete expression.
    for (const char* bad : {"", "n +", "(n", "n ? 1", "x", "n = 1", "99999999999", "n 1"})
        EXPECT_FALSE(CataloguePluralRule(bad, 1, &r)) << bad;
    EXPECT_FALSE(CataloguePluralRule(std::string(5000, '(').c_str(), 1, &r)) << "depth is bounded";
    // A chain of negations before n is well formed, so its refusal comes from the limit on nesting
    // and not from the grammar.
    EXPECT_FALSE(CataloguePluralRule(std::string(5000, '!').append("n").c_str(), 1, &r));
    // 400 additions in a row need no nested parentheses, so this reaches a limit on the length of
    // a rule.
    std::string wide = "n";
    for (int i = 0; i < 400; ++i) wide += "+n";
    EXPECT_FALSE(CataloguePluralRule(wide.c_str(), 1, &r)) << "size is bounded";
}

TEST_F(Catalogues, DamagedCataloguesAreRefusedWithAReasonAndEnglishStays) {
    // Sorted, the originals are the header, "Exit" and "Play Game". Their table starts at byte 28
    // and the translations' table at 52, which the offsets used below rely on.
    const std::vector<uint8_t> good = Mo({{"", Polish}, {"Play Game", "Graj"}, {"Exit", "Koniec"}});
    ASSERT_EQ(Use(good), nullptr);
    ASSERT_STREQ(MsgText(MsgPlayGame), "Graj");

    // Works on a copy, so each case differs from the good catalogue by its own change alone.
    auto damaged = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 20),
        damaged([](auto& b) { b[0] ^= 1; }),                        // magic
        damaged([](auto& b) { StoreU32LE(b.data() + 4, 5u << 16); }),  // revision
        damaged([](auto& b) { StoreU32LE(b.data() + 8, 0xFFFFFFF0u); }),   // count
        damaged([](auto& b) { StoreU32LE(b.data() + 12, uint32_t(b.size())); }),  // table offset
        damaged([](auto& b) { StoreU32LE(b.data() + 28 + 4, 0xFFFFFFFFu); }),     // string offset
        damaged([](auto& b) { StoreU32LE(b.data() + 28, 0x7FFFFFFFu); }),         // string length
        damaged([](auto& b) { b.back() = 'x'; }),                                 // no terminator
        Mo({{"", "Plural-Forms: nplurals=3; plural=n+;\n"}}),
        Mo({{"", "Plural-Forms: nplurals=0; plural=0;\n"}}),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // A good catalogue is loaded before each bad one to show that a refusal also drops what
        // was in use, instead of leaving the old translations active.
        ASSERT_EQ(Use(good), nullptr);
        const char* why = Use(cases[i]);
        EXPECT_NE(why, nullptr) << "case " << i;
        EXPECT_FALSE(CatalogueLoaded()) << "case " << i;
        EXPECT_STREQ(MsgText(MsgPlayGame), "Play Game") << "case " << i;
    }
    // Originals out of order cannot be searched.
    std::vector<uint8_t> swapped = good;
    // Exchanges the 8-byte length and offset records of the second and third originals, at bytes
    // 36 and 44. Every string stays in bounds, so the order is the one thing wrong.
    for (int k = 0; k < 8; ++k) std::swap(swapped[28 + 8 + k], swapped[28 + 16 + k]);
    EXPECT_STREQ(Use(swapped), "its entries are not in order");
}

TEST_F(Catalogues, AnyBytesAreSafe) {
    // Every byte of a good catalogue changed to each of a few values: refused or taken, never
    // more than that (the sanitizer build watches the reads).
    const std::vector<uint8_t> good = Mo({{"", Polish}, {"Play Game", "Graj %d"}, {"Exit", "Wyjdź"}, {"Score: %d", "Wynik: %d"}});
    for (size_t i = 0; i < good.size(); ++i)
        for (uint8_t v : {0x00, 0x01, 0x7F, 0xFF}) {
            std::vector<uint8_t> bytes = good;
            bytes[i] = v;
            // The result is ignored because either outcome is allowed; the checks below hold for
            // both.
            Use(bytes);
            // Whatever is taken keeps the English conversions: none, and one %d.
            char none[8], one[8];
            ASSERT_TRUE(CatalogueFormatSignature(MsgText(MsgPlayGame), none, sizeof none));
            ASSERT_TRUE(CatalogueFormatSignature(MsgText(MsgStatScore), one, sizeof one));
            EXPECT_STREQ(none, "") << "byte " << i;
            EXPECT_STREQ(one, "d") << "byte " << i;
            char out[256];
            // Formats with the text in use, so a conversion that slipped past the check would act
            // on a real argument.
            StrFormat(out, sizeof out, MsgText(MsgStatScore), 7);
            (void)MsgPlural(MsgUndoTooSoon, 22);
        }
}

TEST(Languages, TheEnvironmentChoosesAsGettextDoes) {
    const std::string huge(4096, 'd');
    const std::string hugeList = std::string(4000, ':') + "de";
    // The first non-empty value of lcAll, lcMessages and lang is the locale. If there is none, or
    // it is C or POSIX, the result is English and language is not read. Otherwise the entries of
    // language are tried in order, then the locale: "xx:pl_PL" skips xx and gives pl. C or POSIX
    // inside the list ends the search at English, so "C:de" does not reach de.
    const struct {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},
        {"de", nullptr, nullptr, nullptr, "en"},  // no locale is C, where LANGUAGE is not read
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, nullptr, "", "en"},
        {nullptr, nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
        {"fr", nullptr, nullptr, "C", "en"},
        {"fr:de", nullptr, nullptr, "de_DE.UTF-8", "fr"},
        {"xx:pl_PL", nullptr, nullptr, "de_DE", "pl"},
        {"xx_YY.UTF-8@euro", nullptr, nullptr, "sv_SE", "sv"},
        {nullptr, nullptr, nullptr, "xx_YY.UTF-8@euro", "en"},
        {nullptr, nullptr, nullptr, "de_AT.ISO-8859-1@euro", "de"},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt_BR"},
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "pt_BR"},
        {nullptr, nullptr, nullptr, "pt", "pt_BR"},
        {"en_GB:de", nullptr, nullptr, "de_DE", "en"},
        {"", nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, "cs_CZ.UTF-8", "de_DE", "fr_FR", "cs"},
        {nullptr, "", "it_IT", "fr_FR", "it"},
        {"pt-BR:fr", nullptr, nullptr, "nl-NL", "pt_BR"},
        {"NL", nullptr, nullptr, "x", "nl"},
        {huge.c_str(), nullptr, nullptr, huge.c_str(), "en"},
        {hugeList.c_str(), nullptr, nullptr, "es_ES", "de"},
        {":::", nullptr, nullptr, "es_ES", "es"},
        {"C:de", nullptr, nullptr, "es_ES", "en"},
        {"xx:POSIX:de", nullptr, nullptr, "es_ES", "en"},
        {"\xff\xfe", nullptr, nullptr, "\xc3\xa9", "en"},
    };
    for (const auto& c : cases) {
        LanguageEnvironment e;
        e.language = c.language;
        e.lcAll = c.lcAll;
        e.lcMessages = c.lcMessages;
        e.lang = c.lang;
        const int chosen = LanguageFromEnvironment(e);
        // The range is asserted first because chosen indexes Languages below.
        ASSERT_GE(chosen, 0);
        ASSERT_LT(chosen, LanguageCount);
        // Messages show at most 40 characters, since two of the inputs are thousands long.
        EXPECT_STREQ(Languages[chosen].code, c.expected)
            << (c.language ? std::string(c.language).substr(0, 40) : "-") << " / "
            << (c.lang ? std::string(c.lang).substr(0, 40) : "-");
        LanguageSetEnvironment(e);
        EXPECT_STREQ(Languages[LanguageAutomatic()].code, c.expected) << "the stored copy chooses alike";
    }
}

}  // namespace
