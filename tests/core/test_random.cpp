// The generator against an independent integer model, its seeding, ranges, save stack, and the math helpers.
#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Every value the generator holds is a multiple of 2^-24 below 1, so its
// single-precision arithmetic is exact and the same generator can be run in
// integers counting units of 2^-24. This model takes the two classic seeds
// (ij, kl) directly.
struct IntegerModel {
    // The lag table in units of 2^-24; each entry stays in 0 to 2^24 - 1.
    int32_t u[97];
    // Also in units of 2^-24. The modulus cm is 2^24 - 3, and c stays in 0 to cm - 1.
    int32_t c = 362436, cd = 7654321, cm = 16777213;
    // The two indices start 64 apart and step down together, wrapping from 0 to 96, so their
    // distance modulo 97 does not change.
    int i97 = 96, j97 = 32;

    IntegerModel(int ij, int kl) {
        // Splits the seeds into four small starting values: 1802 gives i = 12 and j = 34, 9373
        // gives k = 56 and l = 78.
        int i = (ij / 177) % 177 + 2, j = ij % 177 + 2, k = (kl / 169) % 178 + 1, l = kl % 169;
        for (int32_t& entry : u) {
            entry = 0;
            // Builds 24 bits from the highest down. For the seeds 1802 and 9373 the first m is 115
            // and the first l is 79; 79 * 115 = 9085 leaves 61 modulo 64, so the top bit is set.
            for (int bit = 23; bit >= 0; --bit) {
                int m = (((i * j) % 179) * k) % 179;
                i = j;
                j = k;
                k = m;
                l = (53 * l + 1) % 169;
                if ((l * m) % 64 >= 32) entry |= 1 << bit;
            }
        }
    }

    int32_t Next() {
        int32_t uni = u[i97] - u[j97];
        // Both entries are below 2^24, so one addition is enough to bring a negative difference
        // back into range.
        if (uni < 0) uni += 1 << 24;
        // The difference is stored before c is taken off: the table feeds on its own values, not
        // on the returned ones.
        u[i97] = uni;
        i97 = i97 == 0 ? 96 : i97 - 1;
        j97 = j97 == 0 ? 96 : j97 - 1;
        c -= cd;
        // The first step gives 362436 - 7654321 = -7291885, which becomes 9485328 after adding cm.
        if (c < 0) c += cm;
        uni -= c;
        if (uni < 0) uni += 1 << 24;
        return uni;
    }
};

// Comparing bits is stricter than comparing floats: it tells 0 from -0 and lets equal NaNs match.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Integers below 2^24 fit a float exactly and ldexp changes only the exponent, so nothing is
// rounded.
float Unit(int32_t units) { return std::ldexp(static_cast<float>(units), -24); }

TEST(RandomModel, ReproducesThePublishedTestValues) {
    // The generator's authors give these for ij = 1802, kl = 9373: after 20000
    // draws, the next six times 2^24.
    IntegerModel model(1802, 9373);
    // This test checks the model alone, so that the comparisons with it below rest on known
    // values.
    for (int i = 0; i < 20000; ++i) model.Next();
    const int32_t expected[] = {6533892, 14220222, 7275067, 6172232, 8354498, 10633180};
    for (int32_t e : expected) EXPECT_EQ(model.Next(), e);
}

TEST(Random, SequenceMatchesTheModelBitForBit) {
    // Seed s uses ij = s and kl = 32000 - s.
    for (int32_t seed : {0, 1, 1802, 16000, 31999, 32000}) {
        SCOPED_TRACE(seed);
        IntegerModel model(seed, 32000 - seed);
        Rng rng;
        RngSeed(&rng, seed);
        // The table is compared before any draw, which separates a seeding error from an error in
        // the steps.
        for (int i = 0; i < 97; ++i) ASSERT_EQ(Bits(rng.u[i]), Bits(Unit(model.u[i]))) << i;
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(Bits(RngNext(&rng)), Bits(Unit(model.Next()))) << i;
    }
}

TEST(Random, TheTwoNumberSeedFollowsTheModelAndKeepsStatesValid) {
    // The generator's own seeding with ij and kl apart: RngSeed is the pair
    // (s, 32000 - s), and pairs outside their ranges are reduced into them.
    struct Case {
        // -1 is reduced as an unsigned 32-bit number: 4294967295 modulo 31329 is 12027. 40000
        // modulo 30082 is 9918.
        int32_t ij, kl, modelIj, modelKl;
    } cases[] = {{0, 0, 0, 0}, {31328, 30081, 31328, 30081}, {1802, 9373, 1802, 9373}, {-1, 40000, 12027, 9918}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ij);
        IntegerModel model(c.modelIj, c.modelKl);
        Rng rng = RngSeededPair(c.ij, c.kl);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(Bits(RngNext(&rng)), Bits(Unit(model.Next()))) << i;
            ASSERT_TRUE(RngStateValid(rng)) << i;
        }
    }
    Rng a = RngSeededPair(777, 32000 - 777), b;
    RngSeed(&b, 777);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // Draws on a state of its own are the process-wide draws, bit for bit.
    Seed(4242);
    Rng own;
    RngSeed(&own, 4242);
    for (int i = 0; i < 500; ++i) {
        // The two kinds of draw alternate on both sides, so a call that used up a different number
        // of draws would upset the comparisons after it.
        ASSERT_EQ(RandomRange(-5, 900), RngRange(&own, -5, 900));
        ASSERT_EQ(RandomBelow(40), RngBelow(&own, 40));
    }
}

TEST(Random, AStateTheGeneratorCannotReachIsNotValid) {
    const Rng good = RngSeededPair(5, 6);
    // The unspoiled state must pass, so that each refusal below is due to its single change.
    ASSERT_TRUE(RngStateValid(good));
    struct Case {
        const char* name;
        void (*spoil)(Rng&);
    } cases[] = {
        {"a NaN lag", [](Rng& r) { r.u[40] = std::numeric_limits<float>::quiet_NaN(); }},
        {"a lag of 1", [](Rng& r) { r.u[0] = 1.0f; }},
        {"a negative lag", [](Rng& r) { r.u[96] = -0.25f; }},
        {"an infinite sequence value", [](Rng& r) { r.c = std::numeric_limits<float>::infinity(); }},
        {"another step", [](Rng& r) { r.cd = 0.5f; }},
        {"another modulus", [](Rng& r) { r.cm = 1.0f; }},
        {"an index past the table", [](Rng& r) { r.i97 = 97; }},
        {"a negative index", [](Rng& r) { r.j97 = -1; }},
        {"indices not 64 apart", [](Rng& r) { r.j97 = 33; }},
    };
    for (const Case& c : cases) {
        Rng r = good;
        c.spoil(r);
        EXPECT_FALSE(RngStateValid(r)) << c.name;
    }
}

TEST(Random, SeedingSetsTheSequenceConstants) {
    Rng rng;
    RngSeed(&rng, 7);
    // These are the model's constants times 2^-24 as float bits: 362436, 7654321 and 16777213.
    EXPECT_EQ(Bits(rng.c), 0x3CB0F880u);
    EXPECT_EQ(Bits(rng.cd), 0x3EE99762u);
    EXPECT_EQ(Bits(rng.cm), 0x3F7FFFFDu);
    EXPECT_EQ(rng.i97, 96);
    EXPECT_EQ(rng.j97, 32);
}

TEST(Random, SeedsAreReducedToZeroTo32000) {
    struct Case {
        // Seeds move in steps of 32000 until they lie in 0 to 32000, both ends included. So 64000
        // stops at 32000 and does not go on to 0, while -32000 stops at 0.
        int32_t seed, same;
    } cases[] = {{-1, 31999}, {32001, 1}, {64000, 32000}, {-32000, 0}, {INT32_MIN, 4352}, {INT32_MAX, 27647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Rng a, b;
        RngSeed(&a, c.seed);
        RngSeed(&b, c.same);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
}

TEST(Random, ProcessGeneratorFollowsItsSeed) {
    Seed(1);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(NextUniform());
    // 32001 reduces to 1, so this must replay the sequence just recorded.
    Seed(32001);
    for (float f : first) EXPECT_EQ(Bits(NextUniform()), Bits(f));
    for (int i = 0; i < 10000; ++i) {
        float f = NextUniform();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST(Random, RangesStayInsideTheirBounds) {
    Seed(99);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(RandomRange(0, 0), 0);
        ASSERT_EQ(RandomRange(5, 5), 5);
        int32_t r = RandomRange(-3, 4);
        ASSERT_GE(r, -3);
        ASSERT_LE(r, 4);
        // A bound of 0 leaves no value below it; the answer is defined as 0.
        ASSERT_EQ(RandomBelow(0), 0u);
        ASSERT_LT(RandomBelow(7), 7u);
        ASSERT_LT(RandomBelow(0xFFFFFFFFu), 0xFFFFFFFFu);
    }
    // Ranges at the ends of the integers stay inside them.
    for (int i = 0; i < 2000; ++i) {
        // A float near INT32_MAX has a spacing of 128, so INT32_MAX - 10 would round to 2^31,
        // outside the type. The full range in the last check has 2^32 values, one more than 32
        // bits can count.
        ASSERT_GE(RandomRange(INT32_MAX - 10, INT32_MAX), INT32_MAX - 10);
        ASSERT_LE(RandomRange(INT32_MIN, INT32_MIN + 10), INT32_MIN + 10);
        ASSERT_GE(RandomRange(INT32_MIN, INT32_MAX), INT32_MIN);
    }
    // Every value of a small range turns up.
    bool seen[8] = {};
    // The seed is fixed, so whether all eight values turn up in 500 draws does not vary between
    // runs.
    for (int i = 0; i < 500; ++i) seen[RandomRange(2, 9) - 2] = true;
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(Random, RangeFormulaUsesSinglePrecision) {
    Seed(321);
    // A copy of the state predicts the coming draws without advancing the process-wide generator.
    Rng copy = *RngCurrent();
    for (int i = 0; i < 200; ++i) {
        float u = RngNext(&copy);
        // 13 is the number of values from 10 to 22. Product and sum are stored in a float
        // separately, so that each is rounded to single precision.
        float v = u * 13.0f;
        v = v + 10.0f;
        // The cap is needed: the largest draw, 1 - 2^-24, gives a sum that rounds up to 23.
        int32_t expected = v > 22.0f ? 22 : static_cast<int32_t>(v);
        ASSERT_EQ(RandomRange(10, 22), expected);
        float w = RngNext(&copy) * 6.0f;
        ASSERT_EQ(RandomBelow(6), static_cast<uint32_t>(w) == 6u ? 5u : static_cast<uint32_t>(w));
    }
}

TEST(MathHelpers, SmallHelpers) {
    // With the limits crossed, the upper one wins.
    EXPECT_EQ(Clamp(5, 10, 0), 0);
    EXPECT_EQ(Clamp(-4, 0, 9), 0);
    EXPECT_EQ(Clamp(4, 0, 9), 4);
    EXPECT_EQ(MaxOf(3, -2), 3);
    EXPECT_EQ(MinOf(3, -2), -2);
    EXPECT_EQ(AbsOf(-7), 7);
    EXPECT_FLOAT_EQ(Distance(0, 0, 3, -4), 5.0f);
}

TEST(MathHelpers, FastDistanceIsCloseToTheTrueDistance) {
    EXPECT_EQ(FastDistance(0, 0, 0, 0), 0);
    // 100, 0: 100 - 0 - 3 = 97.
    EXPECT_EQ(FastDistance(0, 0, 100, 0), 97);
    for (int dx = 0; dx <= 300; dx += 7) {
        for (int dy = 20; dy <= 300; dy += 11) {
            double truth = std::sqrt(double(dx * dx + dy * dy));
            // The estimate may be off by 6 percent plus 1: 7 at a true distance of 100.
            ASSERT_NEAR(FastDistance(dx, dy, 0, 0), truth, truth * 0.06 + 1) << dx << "," << dy;
            ASSERT_EQ(FastDistance(dx, dy, 0, 0), FastDistance(0, 0, -dx, -dy));
        }
    }
}

}  // namespace
