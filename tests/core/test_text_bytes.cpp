// Strings with ASCII-only case rules, bounded editing, number parsing, UTF-16 widening, and byte order.
#include "core/text_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Exercises the text and byte helpers on small local buffers, many of them sized right at a limit,
// so that an error of one byte changes a result. The tests share no state and can run in any
// order. Within a test the order matters: the editing helpers work in place, so a later check
// often starts from the text an earlier call left behind.
TEST(Strings, EqualAndFindIgnoreOnlyAsciiCase) {
    EXPECT_TRUE(StrEqual("Key", "KEY", false));
    EXPECT_FALSE(StrEqual("Key", "KEY", true));
    EXPECT_FALSE(StrEqual("Key", "Keys", false));
    EXPECT_FALSE(StrEqual("Keys", "Key", true));
    EXPECT_FALSE(StrEqual("\xE9", "\xC9", false));  // no case outside ASCII
    const char* name = "sounds.kar";
    EXPECT_EQ(StrFind(name, ".KAR", false), name + 6);
    EXPECT_EQ(StrFind(name, ".KAR", true), nullptr);
    EXPECT_EQ(StrFind(name, "", true), name);
    EXPECT_STREQ(StrFind("aab", "ab", true), "ab");
    // After "aa" matches at 0 and the third character fails, the search must retry from index 1;
    // going on from the mismatch would miss the match.
    EXPECT_STREQ(StrFind("aaab", "aab", true), "aab");
    EXPECT_EQ(StrFind("ab", "abc", true), nullptr);
}

TEST(Strings, CaseAndClassesStopAtAscii) {
    for (int c = 0; c < 256; ++c) {
        // Where char is signed, values from 128 up turn negative here, so the helpers must cope
        // with those too.
        char ch = static_cast<char>(c);
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool digit = c >= '0' && c <= '9';
        ASSERT_EQ(IsAlpha(ch), letter) << c;
        ASSERT_EQ(IsDigit(ch), digit) << c;
        if (!letter) {
            ASSERT_EQ(AsciiUpper(ch), ch) << c;
        }
    }
}

TEST(Strings, Trimming) {
    char a[] = " \tx\t ";
    StrTrim(a);
    EXPECT_STREQ(a, "x");
    char b[] = "\t \t a b \t \t";
    StrTrim(b);
    EXPECT_STREQ(b, "a b");
    char c[] = "   ";
    StrTrim(c);
    EXPECT_STREQ(c, "");
    char d[] = "--x--";
    StrTrimLeft(d, '-');
    EXPECT_STREQ(d, "x--");
    StrTrimRight(d, '-');
    EXPECT_STREQ(d, "x");
}

TEST(Strings, StrToInt) {
    // One sign at most is taken, so "--1" stops at the second minus and gives 0; the last two rows
    // are the ends of the int32_t range.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"  -42abc", -42},
                 {"abc", 0},
                 {"", 0},
                 {"\t+7", 7},
                 {" -12x", -12},
                 {"--1", 0},
                 {"12 3", 12},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    EXPECT_EQ(StrToInt(nullptr), 0);
}

TEST(Strings, CopyBounded) {
    char b[4];
    // Four bytes hold three characters and the terminator; false reports the cut, yet the
    // shortened text is kept.
    EXPECT_FALSE(StrCopyBounded(b, sizeof b, "abcdef"));
    EXPECT_STREQ(b, "abc");
    EXPECT_TRUE(StrCopyBounded(b, sizeof b, "abc"));
}

TEST(Strings, PrependAndFormatRespectCapacity) {
    char path[12] = "file.txt";
    // Three characters plus eight plus the terminator fill the 12 bytes exactly.
    EXPECT_TRUE(StrPrepend(path, sizeof path, "ab/"));
    EXPECT_STREQ(path, "ab/file.txt");
    EXPECT_FALSE(StrPrepend(path, sizeof path, "c/"));  // 13 bytes would not fit
    EXPECT_STREQ(path, "ab/file.txt");
    char empty[4] = "";
    EXPECT_TRUE(StrPrepend(empty, sizeof empty, "x"));
    EXPECT_STREQ(empty, "");

    char small[6];
    // The result counts the characters stored, 5, not the 8 of the full "123-long" that snprintf
    // would return.
    EXPECT_EQ(StrFormat(small, sizeof small, "%d-%s", 123, "long"), 5);
    EXPECT_STREQ(small, "123-l");
    EXPECT_EQ(StrFormat(small, sizeof small, "%d", 7), 1);
}

TEST(Strings, ReplaceAll) {
    char path[32] = "data\\sub\\file";
    EXPECT_TRUE(StrReplaceAll(path, sizeof path, "\\", "/"));
    EXPECT_STREQ(path, "data/sub/file");
    char overlap[16] = "aaaa";
    EXPECT_TRUE(StrReplaceAll(overlap, sizeof overlap, "aa", "b"));
    EXPECT_STREQ(overlap, "bb");
    char grow[8] = "x.x";
    EXPECT_FALSE(StrReplaceAll(grow, sizeof grow, "x", "long"));  // would need 10 bytes
    EXPECT_STREQ(grow, "x.x");
    EXPECT_TRUE(StrReplaceAll(grow, sizeof grow, "", "y"));
    EXPECT_STREQ(grow, "x.x");
    std::string big(6000, 'a');
    std::string room(20000, '\0');
    std::memcpy(room.data(), big.c_str(), big.size() + 1);
    // The 12000-byte result would fit the 20000 bytes of room, so only the work area can cause
    // this refusal.
    EXPECT_FALSE(StrReplaceAll(room.data(), room.size(), "a", "bb"));  // past the 9999-byte work area
    EXPECT_EQ(StrLength(room.c_str()), 6000u);
}

TEST(Bytes, UnalignedLoadsAndStores) {
    uint8_t buffer[9] = {};
    StoreU32LE(buffer + 1, 0x12345678u);
    EXPECT_EQ(std::memcmp(buffer + 1, "\x78\x56\x34\x12", 4), 0);
    EXPECT_EQ(LoadU32LE(buffer + 1), 0x12345678u);
    EXPECT_EQ(LoadU32BE(buffer + 1), 0x78563412u);
    StoreU16LE(buffer + 5, 0xBEEF);
    EXPECT_EQ(LoadU16LE(buffer + 5), 0xBEEF);
    EXPECT_EQ(LoadU16BE(buffer + 5), 0xEFBE);

    uint8_t be[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    uint32_t out32;
    FromBE32(be, &out32);
    EXPECT_EQ(out32, 0x12345678u);
    // Unlike FromBE32 above, this converts in place: bytes 34 56 become the host's own 0x3456.
    FromBE16(be + 1);
    uint16_t in16;
    std::memcpy(&in16, be + 1, 2);
    EXPECT_EQ(in16, 0x3456);
    uint32_t le = 0x11223344u;
    // The value stays the same only on a little-endian host.
    FromLE32(&le);
    EXPECT_EQ(le, 0x11223344u);
}

}  // namespace
