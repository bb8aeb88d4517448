// The memory pool: reserved sizes, zero fill, growth of the record table, frees and the shutdown sweep.
#include "core/memory_pool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/platform_services.h"

namespace {

// Hands out memory full of 0xAA and remembers the size of the last request, so
// zero filling and the reserved margin can be seen.
class ScribblingPlatform : public PlatformServices {
public:
    // The size is noted before the failure check, so a refused request is recorded too. failNext
    // clears itself, so one setting fails exactly one request.
    void* Allocate(size_t size) override {
        lastSize = size;
        if (failNext) {
            failNext = false;
            return nullptr;
        }
        void* p = std::malloc(size);
        if (p) std::memset(p, 0xAA, size);
        return p;
    }
    size_t lastSize = 0;
    bool failNext = false;
};

// The pool's block count outlives a single test, so the fixture checks that it is zero on both
// sides of each one. A failed check in SetUp skips the test body.
class MemoryPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformInstall(&platform);
        ASSERT_EQ(PoolBlockCount(), 0u);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it has to be replaced
        // before the fixture is destroyed.
        PlatformInstall(nullptr);
        EXPECT_EQ(PoolBlockCount(), 0u) << "a test left blocks behind";
    }
    ScribblingPlatform platform;
};

TEST_F(MemoryPoolTest, ReservesFourToSevenBytesBeyondTheLength) {
    // The length is rounded up to a multiple of 4 and 4 more bytes are added: 4 gives 8, 5 gives 8
    // + 4 = 12, and 1001 gives 1004 + 4 = 1008.
    struct Case {
        uint32_t length, reserved;
    } cases[] = {{1, 8}, {3, 8}, {4, 8}, {5, 12}, {8, 12}, {1001, 1008}};
    for (const Case& c : cases) {
        void* block = PoolAlloc(c.length, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(platform.lastSize, c.reserved) << c.length;
        EXPECT_EQ(PoolBlockSize(block), c.length);
        EXPECT_EQ(PoolBlockReserved(block), c.reserved);
        PoolFree(block);
    }
    // A zero length yields no block at all; a leftover record would also trip the count check in
    // TearDown.
    EXPECT_EQ(PoolAlloc(0, 0), nullptr);
}

TEST_F(MemoryPoolTest, ZeroFillCoversTheLength) {
    auto* plain = static_cast<uint8_t*>(PoolAlloc(10, 0));
    auto* zeroed = static_cast<uint8_t*>(PoolAlloc(10, PoolZeroFill));
    ASSERT_TRUE(plain && zeroed);
    EXPECT_EQ(plain[0], 0xAA);  // the platform's memory as it came
    for (int i = 0; i < 10; ++i) EXPECT_EQ(zeroed[i], 0) << i;
    PoolFree(plain);
    PoolFree(zeroed);
}

TEST_F(MemoryPoolTest, FailedAllocationLeavesNoRecord) {
    platform.failNext = true;
    EXPECT_EQ(PoolAlloc(16, 0), nullptr);
    EXPECT_EQ(PoolBlockCount(), 0u);
}

TEST_F(MemoryPoolTest, FreeTwiceAndUnknownPointersAreIgnored) {
    void* a = PoolAlloc(16, 0);
    void* b = PoolAlloc(16, 0);
    int local = 0;
    PoolFree(a);
    PoolFree(a);
    PoolFree(&local);
    PoolFree(nullptr);
    // Only b is left: neither the second free of a nor the two unknown pointers may lower the
    // count again.
    EXPECT_EQ(PoolBlockCount(), 1u);
    EXPECT_EQ(PoolBlockSize(a), 0u);
    EXPECT_EQ(PoolBlockSize(&local), 0u);
    EXPECT_EQ(PoolBlockSize(b), 16u);
    PoolFree(b);
}

// The capacity goes 3000, 3600, 4320, 5184, each 1.2 times the one before. Block 3000 (i == 2999)
// still fits and the next one forces the growth; 4321 blocks are just enough to force the third.
TEST_F(MemoryPoolTest, RecordTableGrowsByOnePointTwoKeepingEveryBlock) {
    std::vector<uint8_t*> blocks;
    for (uint32_t i = 0; i < 4321; ++i) {
        // Lengths cycle through 1 to 13 and the first byte holds the low byte of i, so a record
        // paired with the wrong block or lost contents can be noticed.
        auto* block = static_cast<uint8_t*>(PoolAlloc(i % 13 + 1, 0));
        ASSERT_NE(block, nullptr);
        block[0] = static_cast<uint8_t>(i);
        blocks.push_back(block);
        if (i == 2999) {
            EXPECT_EQ(PoolRecordCapacity(), 3000u);
        } else if (i == 3000) {
            EXPECT_EQ(PoolRecordCapacity(), 3600u);
        } else if (i == 3600) {
            EXPECT_EQ(PoolRecordCapacity(), 4320u);
        }
    }
    EXPECT_EQ(PoolRecordCapacity(), 5184u);
    for (uint32_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(PoolBlockSize(blocks[i]), i % 13 + 1) << i;
        ASSERT_EQ(blocks[i][0], static_cast<uint8_t>(i));
    }
    // Freeing from the front moves later records around; each stays findable.
    for (uint32_t i = 0; i < blocks.size(); i += 2) PoolFree(blocks[i]);
    for (uint32_t i = 1; i < blocks.size(); i += 2) ASSERT_EQ(PoolBlockSize(blocks[i]), i % 13 + 1) << i;
    for (uint32_t i = 1; i < blocks.size(); i += 2) PoolFree(blocks[i]);
}

TEST_F(MemoryPoolTest, SweepFreesAllButKeptBlocks) {
    std::vector<void*> kept;
    for (int i = 0; i < 30; ++i) {
        // The flags rotate by thirds, so of 30 blocks 10 are kept and the sweep must free the
        // other 20, zero-filled or not.
        void* block = PoolAlloc(8, (i % 3 == 0) ? PoolKeep : (i % 3 == 1 ? PoolZeroFill : 0));
        if (i % 3 == 0) kept.push_back(block);
    }
    PoolReleaseAll();
    EXPECT_EQ(PoolBlockCount(), kept.size());
    for (void* block : kept) EXPECT_EQ(PoolBlockSize(block), 8u);
    PoolClose();  // kept blocks stay known, so their owners can still free them
    for (void* block : kept) PoolFree(block);
    EXPECT_EQ(PoolBlockCount(), 0u);
    // With no blocks left, closing gives up the record table as well, hence the capacity of 0.
    PoolClose();
    EXPECT_EQ(PoolRecordCapacity(), 0u);
}

TEST_F(MemoryPoolTest, FillAndCopyUseTheLowByte) {
    uint8_t a[6] = {};
    uint8_t b[6] = {};
    // Only 0x34 of 0x1234 is used, and the count of 5 leaves a[5] as a guard that must stay 0.
    MemFill(a, 0x1234, 5);
    EXPECT_EQ(a[4], 0x34);
    EXPECT_EQ(a[5], 0);
    MemCopy(b, a, 6);
    EXPECT_EQ(std::memcmp(a, b, 6), 0);
}

}  // namespace
