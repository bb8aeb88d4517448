// The browser build's own inflate, checked against zlib's compressor.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/web/web_inflate.h"

namespace {

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw, int level, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy);
    std::vector<uint8_t> out(deflateBound(&z, raw.size()) + 16);
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Pixels like a sheet's: runs of one colour, gradients and noise, so that
// literals, short and long matches and far distances all occur.
std::vector<uint8_t> SheetLike(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const size_t region = (i / 4096) % 4;
        v[i] = region == 0 ? 0x1F : region == 1 ? uint8_t(i / 7) : region == 2 ? uint8_t(seed >> 24) : v[i - 3000];
    }
    return v;
}

TEST(WebInflate, DecodesWhatZlibWritesAtEveryLevelAndStrategy) {
    struct Case {
        int level;
        int strategy;
        size_t size;
    };
    const Case cases[] = {
        {0, Z_DEFAULT_STRATEGY, 70000},  // stored blocks, more than one
        {1, Z_DEFAULT_STRATEGY, 200000}, {6, Z_DEFAULT_STRATEGY, 200000},
        {9, Z_DEFAULT_STRATEGY, 200000}, {6, Z_FIXED, 50000},  // fixed codes only
        {6, Z_HUFFMAN_ONLY, 50000},      {6, Z_RLE, 50000},
        {6, Z_DEFAULT_STRATEGY, 1},      {6, Z_DEFAULT_STRATEGY, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> raw = SheetLike(c.size, 7u + static_cast<uint32_t>(c.level));
        const std::vector<uint8_t> packed = Compress(raw, c.level, c.strategy);
        std::vector<uint8_t> out(raw.size() + 1, 0xEE);
        size_t length = raw.size();
        ASSERT_EQ(WebInflate(out.data(), &length, packed.data(), packed.size()), WebInflateOk)
            << "level " << c.level << " strategy " << c.strategy << " size " << c.size;
        EXPECT_EQ(length, raw.size());
        EXPECT_TRUE(std::equal(raw.begin(), raw.end(), out.begin()));
        EXPECT_EQ(out[raw.size()], 0xEE) << "wrote past the output";
    }
}

TEST(WebInflate, RefusesWhatItCannotDecodeWithoutLeavingTheBuffers) {
    const std::vector<uint8_t> raw = SheetLike(30000, 3);
    const std::vector<uint8_t> packed = Compress(raw, 6);
    std::vector<uint8_t> out(raw.size());

    size_t length = raw.size() - 1;  // one byte short of the room it needs
    EXPECT_EQ(WebInflate(out.data(), &length, packed.data(), packed.size()), WebInflateNoRoom);
    EXPECT_EQ(length, raw.size() - 1);

    length = raw.size();
    EXPECT_EQ(WebInflate(out.data(), &length, packed.data(), packed.size() / 2), WebInflateTruncated);

    std::vector<uint8_t> badHeader = packed;
    badHeader[1] ^= 1;
    length = raw.size();
    EXPECT_EQ(WebInflate(out.data(), &length, badHeader.data(), badHeader.size()), WebInflateDamaged);

    std::vector<uint8_t> badCheck = packed;
    badCheck.back() ^= 0x40;
    length = raw.size();
    EXPECT_EQ(WebInflate(out.data(), &length, badCheck.data(), badCheck.size()), WebInflateDamaged);
    EXPECT_EQ(length, raw.size());  // all of it decoded; only the check value is wrong

    length = raw.size();
    EXPECT_NE(WebInflate(out.data(), &length, nullptr, 0), WebInflateOk);
}

// A stored block carries its length twice, the second time inverted. When the
// two disagree the block is damaged even if the data and the check value
// behind it happen to be whole: the length cannot be trusted.
TEST(WebInflate, RefusesAStoredBlockWhoseLengthsDisagree) {
    const std::vector<uint8_t> raw = SheetLike(500, 5);
    const std::vector<uint8_t> packed = Compress(raw, 0);
    ASSERT_EQ(packed[2] & 0x07, 0x01) << "expected one final stored block";
    std::vector<uint8_t> out(raw.size());
    for (size_t at : {size_t(5), size_t(6)}) {  // either byte of the inverted length
        std::vector<uint8_t> damaged = packed;
        damaged[at] ^= 0x10;
        size_t length = out.size();
        EXPECT_EQ(WebInflate(out.data(), &length, damaged.data(), damaged.size()), WebInflateDamaged)
            << "inverted length byte " << at;
    }
}

// Flipping any byte of a stream, or cutting it anywhere, gives a result and
// stays inside both buffers (the sanitizer build watches the accesses).
TEST(WebInflate, SurvivesEveryFlippedByteAndEveryCut) {
    const std::vector<uint8_t> raw = SheetLike(3000, 11);
    const std::vector<uint8_t> packed = Compress(raw, 9);
    std::vector<uint8_t> out(raw.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            std::vector<uint8_t> damaged = packed;
            damaged[i] ^= flip;
            size_t length = out.size();
            WebInflate(out.data(), &length, damaged.data(), damaged.size());
            EXPECT_LE(length, out.size());
        }
        size_t length = out.size();
        EXPECT_NE(WebInflate(out.data(), &length, packed.data(), i), WebInflateOk) << "cut at " << i;
    }
}

}  // namespace

// The shipped picture packages decode to what zlib makes of them.
TEST(WebInflate, DecodesTheShippedPackagesAsZlibDoes) {
    const char* dir = std::getenv("ZK_DATA_DIR");
    if (!dir) GTEST_SKIP() << "ZK_DATA_DIR not set";
    int compressed = 0;
    for (const char* name :
         {"zentile-pda.kvp", "textures-pda.kvp", "logo-pda.kvp", "font-pda.kvp", "desktop-pda.kvp"}) {
        std::ifstream in(std::string(dir) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(file.size(), 16u) << name;
        const size_t width = file[6] << 8 | file[7], height = file[8] << 8 | file[9], bits = file[10];
        const size_t stored = size_t(file[12]) << 24 | size_t(file[13]) << 16 | size_t(file[14]) << 8 | file[15];
        if (file[11] == 0) continue;
        ++compressed;
        const size_t expanded = width * height * bits / 8;
        std::vector<uint8_t> ours(expanded), theirs(expanded);
        size_t length = expanded;
        ASSERT_EQ(WebInflate(ours.data(), &length, file.data() + 16, stored), WebInflateOk) << name;
        uLongf theirLength = expanded;
        ASSERT_EQ(uncompress(theirs.data(), &theirLength, file.data() + 16, stored), Z_OK) << name;
        EXPECT_EQ(length, theirLength) << name;
        EXPECT_EQ(ours, theirs) << name;
    }
    EXPECT_GT(compressed, 0) << "no compressed package to decode";
}
