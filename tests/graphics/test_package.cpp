// Packages: dithering, stored and compressed pictures at both depths, names, and damaged files.
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/memory_pool.h"
#include "core/platform_services.h"
#include "graphics_fixture.h"
#include "support/whole_file.h"

namespace {

std::vector<uint8_t> Package(int width, int height, int bits, int compression, const std::vector<uint8_t>& data,
                             int64_t storedSize = -1) {
    const uint32_t size = storedSize < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(storedSize);
    std::vector<uint8_t> out = {'K', 'V', 'P', '1', 0, 0};
    out.push_back(static_cast<uint8_t>(width >> 8));
    out.push_back(static_cast<uint8_t>(width));
    out.push_back(static_cast<uint8_t>(height >> 8));
    out.push_back(static_cast<uint8_t>(height));
    out.push_back(static_cast<uint8_t>(bits));
    out.push_back(static_cast<uint8_t>(compression));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(size >> shift));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    uLongf length = compressBound(data.size());
    std::vector<uint8_t> out(length);
    compress(out.data(), &length, data.data(), data.size());
    out.resize(length);
    return out;
}

bool Load(const std::vector<uint8_t>& bytes, uint8_t flags = 16) {
    return PackageLoadFromMemory(10, bytes.data(), bytes.size(), flags);
}

using PackageTest = GraphicsTest;

TEST_F(PackageTest, DitherCarriesHalvedErrorToTheRight) {
    // White then black: the carried error, halved to 3, 1, 3, stays below one step.
    ASSERT_TRUE(Load(Package(2, 1, 24, 0, {255, 255, 255, 0, 0, 0})));
    EXPECT_EQ(PixelOf(10, 0, 0), 0xFFFF);
    EXPECT_EQ(PixelOf(10, 1, 0), 0x0000);
    // Eight pixels of red 4: the error builds to a full step and is spent again.
    std::vector<uint8_t> row;
    for (int i = 0; i < 8; ++i) row.insert(row.end(), {4, 0, 0});
    ASSERT_TRUE(Load(Package(8, 1, 24, 0, row)));
    const int steps[8] = {0, 0, 1, 0, 1, 0, 1, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PixelOf(10, i, 0) >> 11, steps[i]) << i;
}

TEST_F(PackageTest, KeyPixelsStayExactAndStopTheError) {
    uint8_t out[6];
    const uint8_t src[9] = {7, 3, 7, 128, 0, 168, 4, 0, 4};
    DitherRow(out, src, 3, 16);
    Colour c[3];
    std::memcpy(c, out, 6);
    EXPECT_EQ(c[1], ColourKey);
    EXPECT_EQ(c[2], ColourFromRGB(4, 0, 4));  // no error carried past the key
    // Depth 24 copies the bytes; other depths write nothing.
    uint8_t copy[9] = {};
    DitherRow(copy, src, 3, 24);
    EXPECT_EQ(0, std::memcmp(copy, src, 9));
    uint8_t none[4] = {9, 9, 9, 9};
    DitherRow(none, src, 1, 8);
    EXPECT_EQ(none[0], 9);
}

TEST_F(PackageTest, GreenErrorFollowsTheGreenBits) {
    // In 555 the green channel drops three bits, so its error is g AND 7.
    PixelFormatSet(1);
    SetColourKey(ColourKeyRed, ColourKeyGreen, ColourKeyBlue);
    std::vector<uint8_t> row;
    for (int i = 0; i < 4; ++i) row.insert(row.end(), {0, 4, 0});
    uint8_t out[8];
    DitherRow(out, row.data(), 4, 16);
    Colour c[4];
    std::memcpy(c, out, 8);
    EXPECT_EQ((c[2] >> 5) & 31, 1);  // 4, then 6, then 8: a step at the third pixel
}

TEST_F(PackageTest, SixteenBitStoredAndCompressed) {
    const std::vector<uint8_t> pixels = {0x34, 0x12, 0xCD, 0xAB, 0x01, 0x00, 0xFF, 0xFF};
    ASSERT_TRUE(Load(Package(2, 2, 16, 0, pixels)));
    EXPECT_EQ(0, std::memcmp(ImagePixels(10), pixels.data(), 8));
    EXPECT_EQ(ImageSlotAt(10)->originX, 0);
    EXPECT_TRUE(ImageHasKey(10));
    ASSERT_TRUE(Load(Package(2, 2, 16, 1, Deflate(pixels))));
    EXPECT_EQ(0, std::memcmp(ImagePixels(10), pixels.data(), 8));
}

TEST_F(PackageTest, TwentyFourBitCompressedAndDepthFlags) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 12; ++i) rgb.insert(rgb.end(), {255, 0, 0});
    ASSERT_TRUE(Load(Package(4, 3, 24, 1, Deflate(rgb))));
    EXPECT_EQ(PixelOf(10, 3, 2), ColourRed);
    ASSERT_TRUE(Load(Package(4, 3, 24, 3, Deflate(rgb)), PackageForce24));
    EXPECT_EQ(ImageBytesPerPixel(10), 3);
    EXPECT_EQ(ImagePixels(10)[33], 255);
    ASSERT_TRUE(Load(Package(4, 3, 24, 1, Deflate(rgb)), PackageForce16 | PackageForce24));
    EXPECT_EQ(ImageBytesPerPixel(10), 2);
    // An even compression byte is refused after the slot has been made.
    EXPECT_FALSE(Load(Package(4, 3, 24, 2, Deflate(rgb))));
    EXPECT_TRUE(ImageIsValid(10));
    EXPECT_EQ(PixelOf(10, 0, 0), 0);
}

TEST_F(PackageTest, DamagedFilesLoadWhatTheyHold) {
    // A stored picture cut short: the rows that are missing stay black.
    std::vector<uint8_t> rgb(2 * 3 * 3, 255);
    std::vector<uint8_t> file = Package(3, 3, 24, 0, rgb);
    file.resize(file.size() - 1);  // the last pixel of row 1 is incomplete
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(PixelOf(10, 0, 1), ColourWhite);
    EXPECT_EQ(PixelOf(10, 0, 2), 0);
    ASSERT_NE(PackageLoadProblem(), nullptr) << "a picture read only in part says so";
    EXPECT_STREQ(PackageLoadProblem(),
                 "it is cut short: rows 1 to 2 of its 3 by 3 picture could not be read and stay black");
    ASSERT_TRUE(Load(Package(3, 3, 24, 0, std::vector<uint8_t>(27, 255))));
    EXPECT_EQ(PackageLoadProblem(), nullptr) << "a whole picture says nothing";
    // A stored size larger than the buffer is read only as far as the buffer reaches.
    std::vector<uint8_t> big(64, 0xAA);
    ASSERT_TRUE(Load(Package(2, 2, 16, 0, big)));
    EXPECT_EQ(ImagePixelBytes(10), 8);
    ASSERT_TRUE(Load(Package(2, 2, 16, 1, big, 0xFFFFFFFFll)));
    ASSERT_TRUE(Load(Package(2, 2, 24, 1, big, 100000)));
    // A stream that does not inflate leaves the picture loaded, not a failure.
    ASSERT_TRUE(Load(Package(2, 2, 24, 1, {1, 2, 3, 4, 5})));
    ASSERT_NE(PackageLoadProblem(), nullptr);
    EXPECT_STREQ(
        PackageLoadProblem(),
        "its compressed pixels are damaged: rows 0 to 1 of its 2 by 2 picture could not be read and stay black");
    // Sizes that cannot be a slot are refused.
    EXPECT_FALSE(Load(Package(0, 5, 16, 0, {})));
    EXPECT_FALSE(Load(Package(5, 5, 3, 0, {})));
    EXPECT_FALSE(Load({'K', 'V'}));
    EXPECT_STREQ(PackageLoadProblem(), "shorter than a package header");
}

TEST_F(PackageTest, LargeAndIncompressibleStreamsInflate) {
    // Four random bits a byte: about half the size packed, still more than 64 KB.
    std::vector<uint8_t> noise(200000);
    uint32_t x = 1;
    for (auto& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 28);
    std::vector<uint8_t> packed = Deflate(noise);
    ASSERT_GT(packed.size(), 65536u);
    ASSERT_LT(packed.size(), noise.size());
    ASSERT_TRUE(Load(Package(500, 200, 16, 1, packed)));
    EXPECT_EQ(0, std::memcmp(ImagePixels(10), noise.data(), noise.size()));
    // Full noise packs to more than the picture holds; it still loads.
    for (auto& b : noise) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    packed = Deflate(noise);
    ASSERT_GT(packed.size(), noise.size());
    ASSERT_TRUE(Load(Package(500, 200, 16, 1, packed)));
    EXPECT_EQ(0, std::memcmp(ImagePixels(10), noise.data(), noise.size()));
}

TEST_F(PackageTest, PicturesLargerThanTheGameDrawsOrTheirBytesGiveAreRefusedBeforeAllocating) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* problem;  // null: it loads
    };
    const std::vector<uint8_t> zeros(8, 0);
    // A picture of one colour packs to about a thousandth of its size; that still loads.
    const std::vector<uint8_t> flat = Deflate(std::vector<uint8_t>(3u * 1024 * 1024, 0x40));
    const Case cases[] = {
        {"24 bytes declaring 32767 by 32767", Package(32767, 32767, 24, 1, zeros),
         "its picture is larger than the game draws"},
        {"an 8191 by 8191 picture", Package(8191, 8191, 16, 1, zeros), "its picture is larger than the game draws"},
        {"4097 pixels wide", Package(4097, 1, 24, 0, std::vector<uint8_t>(3 * 4097, 1)),
         "its picture is larger than the game draws"},
        {"4096 by 4096 from 8 bytes", Package(4096, 4096, 24, 1, zeros),
         "its picture is larger than its bytes could give"},
        {"a stored 1000 by 1000 from 100 bytes", Package(1000, 1000, 24, 0, std::vector<uint8_t>(100, 1)),
         "its picture is larger than its bytes could give"},
        {"a size field promising more than the file has", Package(1024, 1024, 16, 1, zeros, 1 << 20),
         "its picture is larger than its bytes could give"},
        {"1024 by 1024 of one colour", Package(1024, 1024, 24, 1, flat), nullptr},
        {"4096 by 1", Package(4096, 1, 16, 0, std::vector<uint8_t>(2 * 4096, 1)), nullptr},
    };
    for (const Case& c : cases) {
        const uint64_t blocksBefore = PoolBlockCount();
        const bool loaded = Load(c.file);
        EXPECT_EQ(loaded, c.problem == nullptr) << c.what;
        if (c.problem) {
            EXPECT_STREQ(PackageLoadProblem(), c.problem) << c.what;
            EXPECT_EQ(PoolBlockCount(), blocksBefore) << c.what << ": refused before anything was allocated";
        }
    }
    EXPECT_EQ(PixelOf(10, 3, 0), PixelOf(10, 4000, 0)) << "the last picture loaded";
}

class PackageFileTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("zk_package_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "data");
        ModuleDirectorySet(dir.c_str());
        FileResetPrefixes();
    }
    void TearDown() override {
        ModuleDirectorySet("");
        std::filesystem::remove_all(dir);
        PackageTest::TearDown();
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(WriteWholeFile((dir / name).string(), bytes)) << name;
    }
    std::filesystem::path dir;
};

TEST_F(PackageFileTest, NamesAreLowerCasedAndNeedTheExtension) {
    Write("data/pic.kvp", Package(1, 1, 16, 0, {0x21, 0x43}));
    Write("data/pic.bin", Package(1, 1, 16, 0, {0x21, 0x43}));
    EXPECT_TRUE(PackageLoad(10, "DATA/Pic.KVP", 16));
    EXPECT_EQ(PixelOf(10, 0, 0), 0x4321);
    EXPECT_EQ(FileOpenCount(), 0);
    EXPECT_FALSE(PackageLoad(11, "data/pic.bin", 16));
    EXPECT_EQ(FileOpenCount(), 0);
    EXPECT_FALSE(ImageIsValid(11));
    EXPECT_FALSE(PackageLoad(10, "data/missing.kvp", 16));
    EXPECT_FALSE(PackageLoad(10, "", 16));
    EXPECT_FALSE(PackageLoad(Images.capacity, "data/pic.kvp", 16));
}

}  // namespace
