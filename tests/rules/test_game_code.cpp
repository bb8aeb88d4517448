// Game codes: made and read back for every mode, forgiving how they are typed, and refusing anything else.
#include "rules/game_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Turns seeds into codes with GameCodeMake, reads them back with GameCodeRead, and then gives the
// reader altered text. The first test covers both ends of the seed range in four modes. The second
// works through one shared code buffer in order: the look-alike loop stops at the first code
// holding a 0 or 1, and the slip loop then corrupts that same code, so moving either block changes
// what the other tests.
TEST(GameCode, EveryModeAndSeedComesBack) {
    const GameMode modes[] = {GameModeEasy, GameModeMedium, GameModeHard, GameModeRelaxing};
    for (GameMode mode : modes) {
        for (uint32_t seed : {0u, 1u, 31328u, 31329u, 123456789u, GameSeedCount - 1}) {
            char code[GameCodeSize];
            ASSERT_TRUE(GameCodeMake(mode, seed, code));
            ASSERT_EQ(11u, std::strlen(code));
            // Indexing the string by the mode works while the four modes keep the values 0 to 3 in
            // this order.
            EXPECT_EQ("EMHR"[mode], code[0]);
            EXPECT_EQ('-', code[1]);
            EXPECT_EQ('-', code[6]);
            GameMode readMode = GameModeEasy;
            uint32_t readSeed = 0;
            // The length passed covers the whole buffer, so the reader also meets the terminator
            // after the 11 characters and must accept it.
            ASSERT_EQ(GameCodeOk, GameCodeRead(code, sizeof code, &readMode, &readSeed)) << code;
            EXPECT_EQ(mode, readMode);
            EXPECT_EQ(seed, readSeed);
        }
    }
    char code[GameCodeSize];
    EXPECT_FALSE(GameCodeMake(GameModeExample, 5, code));
    // GameSeedCount is an exclusive bound: one less was accepted above.
    EXPECT_FALSE(GameCodeMake(GameModeEasy, GameSeedCount, code));
}

TEST(GameCode, ReadingForgivesHowItWasTypedAndRefusesTheRest) {
    char code[GameCodeSize];
    ASSERT_TRUE(GameCodeMake(GameModeHard, 876543210u, code));
    std::string loose = code;
    for (char& c : loose) c = static_cast<char>(std::tolower(c));
    loose.erase(std::remove(loose.begin(), loose.end(), '-'), loose.end());
    // Without its dashes the code has nine characters, so the space falls after the mode letter
    // and the first four symbols.
    loose = "  " + loose.substr(0, 5) + " " + loose.substr(5) + "\n";
    GameMode mode;
    uint32_t seed = 0;
    EXPECT_EQ(GameCodeOk, GameCodeRead(loose.c_str(), loose.size(), &mode, &seed)) << loose;
    EXPECT_EQ(876543210u, seed);

    // Look-alikes: a code with 0 and 1 in it read with O and I.
    for (uint32_t s = 0; s < 2000; ++s) {
        ASSERT_TRUE(GameCodeMake(GameModeEasy, s, code));
        std::string alike = code;
        // The search starts after the mode letter and first dash, and codes without a 0 or 1 prove
        // nothing here.
        if (alike.find_first_of("01", 2) == std::string::npos) continue;
        for (size_t i = 2; i < alike.size(); ++i) alike[i] = alike[i] == '0' ? 'O' : alike[i] == '1' ? 'l' : alike[i];
        ASSERT_EQ(GameCodeOk, GameCodeRead(alike.c_str(), alike.size(), &mode, &seed)) << alike;
        ASSERT_EQ(s, seed);
        break;
    }

    // One character changed is caught nearly always; anything not a code is refused.
    int caught = 0, tried = 0;
    for (size_t i = 2; i < 11; ++i) {
        if (i == 6) continue;
        for (char c : std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ")) {
            std::string slip = code;
            if (slip[i] == c) continue;
            slip[i] = c;
            ++tried;
            caught += GameCodeRead(slip.c_str(), slip.size(), &mode, &seed) != GameCodeOk;
        }
    }
    // If each symbol comes from the 32 tried, eight positions with 31 wrong choices make 248
    // slips; 95 percent rounds down to 235, so at least 236 must be caught.
    EXPECT_GT(caught, tried * 95 / 100);
    for (const char* bad : {"", "E", "E-1234-567", "E-1234-56789", "X-7Q4K-2M9X", "E-7Q4U-2M9X", "E-7Q4K-2M9X-1",
                            "\xff\xfe", "E-7Q4K-2M9X\xff"}) {
        EXPECT_EQ(GameCodeNotACode, GameCodeRead(bad, std::strlen(bad), &mode, &seed)) << bad;
    }
    EXPECT_EQ(GameCodeNotACode, GameCodeRead(nullptr, 5, &mode, &seed));
    // Only `length` bytes are read: the same code cut short is not one.
    ASSERT_TRUE(GameCodeMake(GameModeEasy, 42, code));
    // Eight bytes end one symbol into the second group.
    EXPECT_EQ(GameCodeNotACode, GameCodeRead(code, 8, &mode, &seed));
}

}  // namespace
