// The high-score table: insertion order, invented entries, the scores file and hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/memory_pool.h"
#include "frontend/frontend.h"
#include "frontend/program_folder.h"
#include "core/random.h"

namespace {

// Builds an entry in the order the table expects: HighScoresBeginEntry first, then id, texts and
// values, then HighScoresInsert. The pending entry sits at index HighScores.size, one past the
// visible rows, which is why the id is written there directly. Only text 0, value 0 and the id
// vary between calls, so two calls with the same arguments give identical entries.
void AddEntry(const char* name, int32_t score, int32_t id = 1) {
    HighScoresBeginEntry();
    HighScores.entries[HighScores.size].id = id;
    const char* texts[HighScoreTexts] = {name, "", "", "", ""};
    HighScoresSetTexts(texts);
    const int32_t values[HighScoreValues] = {score, 3, 40, 50, 6};
    HighScoresSetValues(values);
    HighScoresInsert();
}

// The size is set before the clear, so the clear works on the table at its new size. Tests that
// load or read an image call this first, so that what they find afterwards came from the bytes and
// not from earlier entries.
void ResetTable(int size = 30) {
    HighScoresSetSize(size);
    HighScoresClear();
}

// EXPECT is used rather than ASSERT because ASSERT returns without a value and so cannot stand in
// a function that returns one. The 1234 is the variation word that ImageFollowsTheFileLayout reads
// back.
std::vector<uint8_t> TableImage() {
    std::vector<uint8_t> image(HighScoresImageSize());
    EXPECT_EQ(HighScoresWriteImage(image.data(), image.size(), 1234), image.size());
    return image;
}

// Writes scores-file images field by field, scrambling texts with the key the game uses.
struct ImageBuilder {
    std::vector<uint8_t> bytes;
    uint8_t key;

    explicit ImageBuilder(uint8_t scrambleKey) : key(scrambleKey) {}
    // Copies the characters as they are, with no scramble and no terminating zero; the four-letter
    // marks are written this way.
    ImageBuilder& Raw(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    ImageBuilder& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    // Low byte first whatever the host's byte order: 321 is 0x141 and becomes 41 01 00 00.
    ImageBuilder& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    // Each byte is stored as character + key + its position, cut to eight bits, and the position
    // restarts with each text. With key 0x5B "tag" becomes CF BD C4, and its terminator, at
    // position 3, becomes 5E rather than 0. With terminated false the text has no end, which is
    // how a text running past the image is made.
    ImageBuilder& Text(const std::string& s, bool terminated = true) {
        for (size_t k = 0; k < s.size() + (terminated ? 1 : 0); ++k)
            bytes.push_back(uint8_t((k < s.size() ? uint8_t(s[k]) : 0) + key + k));
        return *this;
    }
    // With the default product the header takes 32 bytes, so the first entry starts at offset 32.
    // The count and extraHeader are written as given and need not match what follows.
    ImageBuilder& Header(uint32_t count, const std::string& product = "ZENTILE1", uint8_t version = 1,
                         uint32_t extraHeader = 0) {
        Raw("KGLS").U32(7).Byte(version).Text(product).Byte(1).Raw("KHSB").Byte(0).U32(count).U32(extraHeader);
        // At most 8 filler bytes are written, so a header can claim 0xFFFFFFFF extra bytes without
        // the test building gigabytes.
        for (uint32_t i = 0; i < extraHeader && i < 8; ++i) Byte(0xEE);
        return *this;
    }
    // The defaults describe a well-formed entry, so a case names just the fields it bends.
    // Designated initialisers must follow the declaration order, so moving a field here can break
    // the calls to Add.
    struct Entry {
        int32_t id = 5;
        std::string name = "Ann";
        int32_t score = 100;
        int texts = 5;
        int values = 5;
        uint32_t dataLength = 0;
        uint32_t extra = 0;
    };
    // Text 0 is the name and value 0 the score; the others are numbered so that a check can tell
    // them apart: text 4 is "t4" and value 4 is 14. The texts and values counts are honoured in
    // full, while dataLength writes at most 16 bytes and extra writes none beyond its own length
    // field.
    ImageBuilder& Add(const Entry& e) {
        U32(uint32_t(e.id)).U32(0).Text("tag").Byte(uint8_t(e.texts));
        for (int t = 0; t < e.texts; ++t) Text(t == 0 ? e.name : "t" + std::to_string(t));
        Byte(uint8_t(e.values));
        for (int v = 0; v < e.values; ++v) U32(uint32_t(v == 0 ? e.score : 10 + v));
        Byte(1).U32(e.dataLength);
        for (uint32_t i = 0; i < e.dataLength && i < 16; ++i) Byte(uint8_t(i));
        U32(e.extra);
        return *this;
    }
    // 4 + 16 + 4 = 24 bytes, the same distance from the end at which ImageFollowsTheFileLayout
    // looks for "BING".
    ImageBuilder& Tail() { return Raw("BING").Raw(std::string(16, 'x')).Raw("BONG"); }
};

// The first byte of the text scramble of every scores file the game has written: files already
// on players' machines are read with it, so it never changes.
constexpr uint8_t ScoresScrambleKey = 0x5B;

}  // namespace

TEST(HighScoreTable, InsertKeepsScoresSortedAndEqualScoresBelow) {
    ResetTable(5);
    AddEntry("first", 300, 1);
    AddEntry("second", 500, 2);
    AddEntry("third", 300, 3);
    EXPECT_STREQ(HighScoreText(0, 0), "second");
    EXPECT_STREQ(HighScoreText(1, 0), "first");
    EXPECT_STREQ(HighScoreText(2, 0), "third");  // an equal score goes below the one already there
    EXPECT_EQ(HighScoreValue(3, 0), 0);          // empty entries read as 0 and ""
    EXPECT_STREQ(HighScoreText(3, 0), "");
    EXPECT_STREQ(HighScores.entries[0].tag, HighScores.entries[1].tag);  // every entry gets the common tag
    EXPECT_NE(HighScores.entries[0].tag[0], 0);
}

TEST(HighScoreTable, FullTableTakesOnlyScoresAboveTheLast) {
    ResetTable(5);
    // Each score beats those before it, so the rows end up as 500 down to 100. The ids differ
    // throughout, so the entry with 100 below is turned away for its score and not as a duplicate.
    for (int i = 0; i < 5; ++i) AddEntry("x", 100 * (i + 1), i + 1);
    AddEntry("equal", 100, 10);
    EXPECT_STREQ(HighScoreText(4, 0), "x");
    EXPECT_EQ(HighScoreValue(4, 0), 100);
    AddEntry("above", 101, 11);
    EXPECT_STREQ(HighScoreText(4, 0), "above");
    EXPECT_EQ(HighScoreValue(4, 0), 101);
}

TEST(HighScoreTable, ExactDuplicateIsDropped) {
    ResetTable(5);
    AddEntry("same", 200, 9);
    AddEntry("same", 200, 9);
    EXPECT_EQ(HighScoreValue(1, 0), 0);
    AddEntry("same", 200, 8);  // another id is another game
    EXPECT_EQ(HighScoreValue(1, 0), 200);
}

TEST(HighScoreTable, OutOfRangeReadsAreEmpty) {
    ResetTable(30);
    AddEntry("a", 10);
    // Entry 30 is the slot where AddEntry prepares its entry, so an index equal to the size must
    // read as empty too. Field 5 is one past the last text and value.
    for (auto [entry, field] : {std::pair{-1, 0}, {30, 0}, {0, -1}, {0, 5}, {200, 0}}) {
        EXPECT_EQ(HighScoreValue(entry, field), 0);
        EXPECT_STREQ(HighScoreText(entry, field), "");
    }
    // Sizes are held between 5 and 200: 2 becomes 5 and 1000 becomes 200.
    HighScoresSetSize(2);
    EXPECT_EQ(HighScores.size, 5);
    HighScoresSetSize(1000);
    EXPECT_EQ(HighScores.size, 200);
}

TEST(HighScoreTable, DefaultsAreSortedMultiplesOfTen) {
    // A fixed seed makes the invented entries the same on every run, so a failure can be repeated.
    Seed(77);
    ResetTable(30);
    HighScoresFillDefaults(250, 600);
    // Higher than the 600 limit, so the first row passes the order check.
    int32_t previous = 1 << 30;
    for (int i = 0; i < 30; ++i) {
        const int32_t s = HighScoreValue(i, 0);
        EXPECT_EQ(s % 10, 0);
        EXPECT_GE(s, 250);
        EXPECT_LE(s, 600);
        EXPECT_LE(s, previous);
        EXPECT_NE(HighScoreText(i, 0)[0], 0);
        EXPECT_EQ(HighScores.entries[i].id, 0);
        previous = s;
    }
    // A range too narrow for 30 different entries still ends.
    ResetTable(30);
    // 250 is the one multiple of ten in this range, so distinct scores cannot fill the rows. What
    // matters is that the call returns; only the top row is checked.
    HighScoresFillDefaults(250, 250);
    EXPECT_EQ(HighScoreValue(0, 0), 250);
}

TEST(HighScoreTable, ImageFollowsTheFileLayout) {
    ResetTable(5);
    AddEntry("Bo", 70, 321);
    std::vector<uint8_t> image = TableImage();
    const uint8_t key = ScoresScrambleKey;
    ASSERT_EQ(std::string(image.begin(), image.begin() + 4), "KGLS");
    EXPECT_EQ(image[4] | image[5] << 8, 1234);  // the variation word
    EXPECT_EQ(image[8], 1);
    std::string product;
    // The product follows 4 bytes of mark, 4 of variation word and 1 of version.
    size_t p = 9;
    for (size_t k = 0;; ++k, ++p) {
        // Undoes the scramble: the stored byte less the key and the position, cut back to one
        // byte. The loop stops with p on the terminator, so p is stepped once more before the next
        // field is read.
        char c = char(image[p] - key - k);
        if (!c) break;
        product += c;
    }
    EXPECT_EQ(product, "ZENTILE1");
    ++p;
    EXPECT_EQ(image[p], 1);
    EXPECT_EQ(std::string(image.begin() + p + 1, image.begin() + p + 5), "KHSB");
    EXPECT_EQ(image[p + 5], 0);
    EXPECT_EQ(image[p + 6], 5);  // entry count: the table size, empty entries included
    EXPECT_EQ(image[p + 10], 0);
    // Skips 1 byte, the 4 of "KHSB", 1 more byte, the 4-byte count and the 4-byte extra length.
    p += 14;
    EXPECT_EQ(image[p] | image[p + 1] << 8, 321);  // the first entry's id
    EXPECT_EQ(std::string(image.end() - 24, image.end() - 20), "BING");
    EXPECT_EQ(std::string(image.end() - 4, image.end()), "BONG");
}

class HighScoresFile : public ProgramFolderTest {};

TEST_F(HighScoresFile, SaveAndLoadGiveTheSameTable) {
    ResetTable(30);
    AddEntry("Zoe", 900, 17);
    // Markup characters and a byte above 0x7F must come back unchanged. This entry and the next
    // share the score 450, so the load also has to keep the order of equal scores.
    AddEntry("<b>&\xE9 ~{}x", 450, 18);
    AddEntry("twenty characters!!!", 450, 19);
    // AddEntry gives no data, so a block is attached by hand to the top row, which is Zoe's with
    // 900. The length is stored separately and has to match the block.
    HighScores.entries[0].data = static_cast<uint8_t*>(PoolAlloc(3, PoolZeroFill));
    memcpy(HighScores.entries[0].data, "abc", 3);
    HighScores.entries[0].dataLength = 3;
    HighScoresSave("scores.khs");
    EXPECT_TRUE(FileCheckDigest("scores.khs"));

    // Empties the table, so the checks below can pass only on what the file holds.
    ResetTable(30);
    ASSERT_TRUE(HighScoresLoad("scores.khs"));
    EXPECT_STREQ(HighScoreText(0, 0), "Zoe");
    EXPECT_STREQ(HighScoreText(1, 0), "<b>&\xE9 ~{}x");
    EXPECT_STREQ(HighScoreText(2, 0), "twenty characters!!!");
    EXPECT_EQ(HighScoreValue(2, 0), 450);
    EXPECT_EQ(HighScoreValue(2, 4), 6);
    EXPECT_EQ(HighScores.entries[1].id, 18);
    ASSERT_EQ(HighScores.entries[0].dataLength, 3u);
    EXPECT_EQ(memcmp(HighScores.entries[0].data, "abc", 3), 0);
    EXPECT_EQ(HighScoreValue(3, 0), 0);
}

// A name beyond ASCII: its ASCII form in text 0, which older versions show, the whole name
// in text 3; the table shows text 3 only while it still folds to text 0.
TEST_F(HighScoresFile, NamesBeyondAsciiKeepAnAsciiFormForOlderVersions) {
    // A plain ASCII name leaves the full form empty; a character with no ASCII form, such as the
    // euro sign, becomes "?". The last literal is split after \x9F because the "e" that follows
    // would otherwise be read as another hex digit.
    const struct {
        const char* name;
        const char* ascii;
        const char* full;
    } cases[] = {
        {"Pat O'Neil", "Pat O'Neil", ""},
        {"J\xC3\xBCrgen", "Jurgen", "J\xC3\xBCrgen"},
        {"\xC5\x81ukasz", "Lukasz", "\xC5\x81ukasz"},
        {"\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F", "Zhenya", "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F"},
        {"Stra\xC3\x9F" "e \xE2\x82\xAC", "Strasse ?", "Stra\xC3\x9F" "e \xE2\x82\xAC"},
    };
    ResetTable(30);
    // Falls by one per name, from 900 to 896, so row i of the table holds cases[i].
    int32_t score = 900;
    for (const auto& c : cases) {
        char ascii[HighScoreTextLength], full[HighScoreTextLength];
        HighScoreNameTexts(c.name, ascii, full);
        EXPECT_STREQ(ascii, c.ascii);
        EXPECT_STREQ(full, c.full);
        HighScoresBeginEntry();
        const char* texts[HighScoreTexts] = {ascii, "Easy", "", full, ""};
        HighScoresSetTexts(texts);
        const int32_t values[HighScoreValues] = {score--, 1, 1, 1, 1};
        HighScoresSetValues(values);
        HighScoresInsert();
    }
    HighScoresSave("scores.khs");
    ResetTable(30);
    ASSERT_TRUE(HighScoresLoad("scores.khs"));
    // For the ASCII name text 3 is empty and the name comes from text 0; for the others it comes
    // from text 3.
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(HighScoreName(i), cases[i].name);
    // A text 3 that is not the name of text 0 (another program's, or an edit) is not shown.
    strcpy(HighScores.entries[1].texts[3], "Someone else");
    EXPECT_STREQ(HighScoreName(1), "Jurgen");
}

TEST_F(HighScoresFile, DamagedOrMissingFileIsRefused) {
    EXPECT_FALSE(HighScoresLoad("scores.khs"));
    ResetTable(30);
    HighScoresFillDefaults(250, 600);
    HighScoresSave("scores.khs");
    std::vector<uint8_t> bytes = ReadData("scores.khs");
    // The first byte, one inside the first entry, which starts at 32, and the last byte of the
    // file.
    for (size_t at : {size_t(0), size_t(40), bytes.size() - 1}) {
        // Starts from the sound bytes each time, so each round tests one flipped bit and not the
        // damage of earlier rounds as well.
        std::vector<uint8_t> damaged = bytes;
        damaged[at] ^= 0x10;
        WriteData("scores.khs", damaged);
        ResetTable(30);
        EXPECT_FALSE(HighScoresLoad("scores.khs")) << "byte " << at;
        EXPECT_EQ(HighScoreValue(0, 0), 0);
    }
}

TEST_F(HighScoresFile, TenEntriesLoadAsTenFollowedByEmptyOnes) {
    ImageBuilder b(ScoresScrambleKey);
    b.Header(10);
    for (int i = 0; i < 10; ++i) b.Add({.id = i + 1, .name = "p" + std::to_string(i), .score = 1000 - i});
    b.Tail();
    WriteData("scores.khs", b.bytes);
    // The builder makes the image without a digest, and the load refuses a file whose digest does
    // not match.
    ASSERT_TRUE(FileAppendDigest("scores.khs"));
    ResetTable(30);
    ASSERT_TRUE(HighScoresLoad("scores.khs"));
    EXPECT_STREQ(HighScoreText(9, 0), "p9");
    EXPECT_EQ(HighScoreValue(9, 0), 991);
    EXPECT_STREQ(HighScoreText(10, 0), "");
    EXPECT_EQ(HighScoreValue(29, 0), 0);
}

// Images that carry a valid trailer but do not hold what they claim: each is either cut
// to what the table holds or refused, and never read past its end.
TEST(HighScoresImage, HostileImagesAreCutOrRefused) {
    const uint8_t key = ScoresScrambleKey;
    // check runs after a refusal as well: the first case holds two good entries before the missing
    // ones, and neither may be left in the table.
    struct Case {
        const char* what;
        std::function<void(ImageBuilder&)> build;
        bool loads;
        std::function<void()> check;
    };
    const std::string longName(300, 'n');
    const Case cases[] = {
        {"count beyond the entries present", [](ImageBuilder& b) { b.Header(1000).Add({}).Add({}).Tail(); }, false,
         [] { EXPECT_EQ(HighScoreValue(0, 0), 0); }},
        {"more entries than the table holds",
         [](ImageBuilder& b) {
             b.Header(40);
             // Scores run from 0 to 390 in rising order. A table of 30 keeps the highest, so its
             // last row is 390 - 29 * 10 = 100.
             for (int i = 0; i < 40; ++i) b.Add({.id = i + 1, .score = 10 * i});
             b.Tail();
         },
         true,
         [] {
             EXPECT_EQ(HighScoreValue(0, 0), 390);
             EXPECT_EQ(HighScoreValue(29, 0), 100);
         }},
        {"nine texts and nine values",
         [](ImageBuilder& b) {
             // The surplus texts and values must be stepped over in full, or the second entry
             // would be read from the wrong place; finding "Bea" in row 1 shows that it was not.
             b.Header(2).Add({.texts = 9, .values = 9}).Add({.id = 6, .name = "Bea", .score = 50}).Tail();
         },
         true,
         [] {
             EXPECT_STREQ(HighScoreText(0, 4), "t4");
             EXPECT_EQ(HighScoreValue(0, 4), 14);
             EXPECT_STREQ(HighScoreText(1, 0), "Bea");
         }},
        {"two values", [](ImageBuilder& b) { b.Header(1).Add({.values = 2}).Tail(); }, true,
         [] {
             // Value 1 was written as 10 + 1; the values the entry lacks read as 0.
             EXPECT_EQ(HighScoreValue(0, 1), 11);
             EXPECT_EQ(HighScoreValue(0, 2), 0);
         }},
        {"a text longer than 255", [&](ImageBuilder& b) { b.Header(1).Add({.name = longName}).Tail(); }, true,
         [&] { EXPECT_EQ(std::string(HighScoreText(0, 0)), longName.substr(0, 255)); }},
        {"an empty entry is skipped", [](ImageBuilder& b) { b.Header(1).Add({.id = HighScoreUnset}).Tail(); }, true,
         [] { EXPECT_EQ(HighScoreValue(0, 0), 0); }},
        {"a text running off the end",
         [](ImageBuilder& b) { b.Header(1).U32(5).U32(0).Text("tag").Byte(5).Text("unending", false); }, false, [] {}},
        {"data longer than the image", [](ImageBuilder& b) { b.Header(1).Add({.dataLength = 0xFFFFFFF0u}).Tail(); },
         false, [] {}},
        {"extra length beyond the image", [](ImageBuilder& b) { b.Header(1).Add({.extra = 0x7FFFFFFF}).Tail(); }, false,
         [] {}},
        {"extra header beyond the image", [](ImageBuilder& b) { b.Header(1, "ZENTILE1", 1, 0xFFFFFFFF).Tail(); }, false,
         [] {}},
        {"another version", [](ImageBuilder& b) { b.Header(1, "ZENTILE1", 2).Add({}).Tail(); }, false, [] {}},
        {"another product", [](ImageBuilder& b) { b.Header(1, "ZeNtIlE1").Add({}).Tail(); }, false, [] {}},
        {"only a header", [](ImageBuilder& b) { b.Raw("KGLS"); }, false, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageBuilder b(key);
        c.build(b);
        ResetTable(30);
        // An exact-size heap copy, so that AddressSanitizer sees any read past the end.
        std::vector<uint8_t> exact(b.bytes);
        // The image goes straight to the reader, with no file or digest in between, so the
        // reader's own bounds checks have to catch each false length.
        EXPECT_EQ(HighScoresReadImage(exact.data(), exact.size()), c.loads);
        c.check();
    }
}
