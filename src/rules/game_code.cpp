// Game codes: mode, seed, version and check in a mode letter and eight base-32 characters.
#include "rules/game_code.h"

#include <initializer_list>

#include "rules/game_record.h"

namespace {

// A character's position is its value, 0 to 31 (A is 10, Z is 31), for writing and reading alike,
// so reordering the string would change the meaning of every code.
const char Alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
const char ModeLetters[] = "EMHR";  // GameModeEasy .. GameModeRelaxing
constexpr int SymbolCount = 8;
constexpr uint64_t SeedBits = 30, VersionBits = 3, CheckBits = 7;
static_assert(SeedBits + VersionBits + CheckBits == 5 * SymbolCount, "the code's characters hold its bits");
static_assert(GameSeedCount <= (uint64_t{1} << SeedBits), "every seed has a code");

// Keeps the low 3 bits, all the code has room for: a rules version of 9 would be written as 1.
uint32_t Version() { return GameRulesVersion & ((1u << VersionBits) - 1); }

// FNV-1a over the low byte of the mode, the seed's four bytes and the version.
uint32_t Check(uint32_t mode, uint32_t seed, uint32_t version) {
    uint32_t h = 2166136261u;
    for (uint32_t v : {mode, seed, seed >> 8, seed >> 16, seed >> 24, version}) h = (h ^ (v & 0xFF)) * 16777619u;
    // Folds the upper half into the lower first, so the 7 bits kept also depend on the high bits.
    return (h ^ (h >> 16)) & ((1u << CheckBits) - 1);
}

// The value of one code character, or -1.
int SymbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    for (int i = 0; i < 32; ++i)
        if (Alphabet[i] == c) return i;
    return -1;
}

}  // namespace

bool GameCodeMake(GameMode mode, uint32_t seed, char out[GameCodeSize]) {
    out[0] = 0;
    if (mode < GameModeEasy || mode > GameModeRelaxing || seed >= GameSeedCount) return false;
    const uint32_t version = Version();
    // From the top: seed in bits 10 to 39, version in bits 7 to 9, check in bits 0 to 6.
    // GameCodeRead takes them apart in the same layout.
    const uint64_t bits = (uint64_t{seed} << (VersionBits + CheckBits)) | (uint64_t{version} << CheckBits) |
                          Check(static_cast<uint32_t>(mode), seed, version);
    char symbols[SymbolCount];
    // Highest five bits first: symbol 0 is shifted by 35, symbol 7 by 0.
    for (int i = 0; i < SymbolCount; ++i) symbols[i] = Alphabet[(bits >> (5 * (SymbolCount - 1 - i))) & 31];
    out[0] = ModeLetters[mode];
    out[1] = '-';
    for (int i = 0; i < 4; ++i) out[2 + i] = symbols[i];
    out[6] = '-';
    for (int i = 0; i < 4; ++i) out[7 + i] = symbols[4 + i];
    out[11] = 0;
    return true;
}

GameCodeResult GameCodeRead(const char* text, size_t length, GameMode* mode, uint32_t* seed) {
    if (!text) return GameCodeNotACode;
    int modeIndex = -1;
    int symbols = 0;
    uint64_t bits = 0;
    for (size_t i = 0; i < length && text[i] != 0; ++i) {
        const char c = text[i];
        if (c == ' ' || c == '-' || c == '\t' || c == '\r' || c == '\n') continue;
        if (modeIndex < 0) {
            const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            for (int m = 0; m < 4; ++m)
                if (ModeLetters[m] == upper) modeIndex = m;
            // The first character that is not a separator must be the mode letter; later ones are
            // all symbols.
            if (modeIndex < 0) return GameCodeNotACode;
            continue;
        }
        const int v = SymbolValue(c);
        // Refusing a ninth symbol also keeps the value within 40 bits.
        if (v < 0 || symbols == SymbolCount) return GameCodeNotACode;
        bits = (bits << 5) | static_cast<uint64_t>(v);
        ++symbols;
    }
    if (modeIndex < 0 || symbols != SymbolCount) return GameCodeNotACode;
    const uint32_t check = static_cast<uint32_t>(bits & ((1u << CheckBits) - 1));
    const uint32_t version = static_cast<uint32_t>((bits >> CheckBits) & ((1u << VersionBits) - 1));
    const uint32_t value = static_cast<uint32_t>(bits >> (VersionBits + CheckBits));
    // The check is worked out with the version read from the code, not the current one, so an
    // intact code of other rules gets past here and is told apart below. The outputs are written
    // only after both tests.
    if (value >= GameSeedCount || Check(static_cast<uint32_t>(modeIndex), value, version) != check) return GameCodeNotACode;
    if (version != Version()) return GameCodeOtherVersion;
    *mode = static_cast<GameMode>(modeIndex);
    *seed = value;
    return GameCodeOk;
}
