// Random numbers and math helpers: the process-wide Marsaglia-Zaman generator in single precision, and small integer and float helpers.
#pragma once

#include <cstdint>

// The generator's state: the universal generator of Marsaglia and Zaman, a
// 97-lag Fibonacci table combined with an arithmetic sequence, all in
// single-precision floats (408 bytes).
struct Rng {
    float u[97];  // lag table, each in [0, 1)
    float c;      // arithmetic-sequence value
    float cd;     // sequence step, 7654321 / 16777216
    float cm;     // sequence modulus, 16777213 / 16777216
    int32_t i97;  // first lag index, 0..96
    int32_t j97;  // second lag index, 0..96
};

// Seeds any state. The seed is reduced to 0..32000 first, so seeds that
// differ by a multiple of 32000 give the same sequence (-1 gives 31999).
// The same as RngSeedPair(rng, s, 32000 - s) with s the reduced seed.
void RngSeedPair(Rng* rng, int32_t ij, int32_t kl);
void RngSeed(Rng* rng, int32_t seed);
// The generator's own two-number seeding: ij in 0..RngSeedIjCount-1 and kl
// in 0..RngSeedKlCount-1 give RngSeedIjCount * RngSeedKlCount different
// sequences (RngSeed covers 32001 of them). Values outside are reduced into
// those ranges.
constexpr int32_t RngSeedIjCount = 31329;
constexpr int32_t RngSeedKlCount = 30082;
// One step of any state: a float in [0, 1), bit-exact for a given seed.
float RngNext(Rng* rng);
// RandomRange and RandomBelow on any state.
int32_t RngRange(Rng* rng, int32_t low, int32_t high);
uint32_t RngBelow(Rng* rng, uint32_t n);
// True when a state could have come from the generator: every lag value and
// the sequence value in [0, 1), the two constants exact and both indices
// 0..96, 65 apart as the generator keeps them. A state read from a file must
// pass this before it is used: a NaN or an index out of range would break
// every later draw.
bool RngStateValid(const Rng& rng);
// A state seeded by RngSeedPair, by value.
Rng RngSeededPair(int32_t ij, int32_t kl);

// The process-wide generator (seeded with 1 at process start).
Rng* RngCurrent();
// Seeds the process-wide generator.
void Seed(int32_t seed);
// The next value of the process-wide generator, in [0, 1).
float NextUniform();
// An integer in low..high inclusive: NextUniform() * (float(high - low) + 1) +
// float(low), truncated towards zero, and high when the float passes high.
// Truncation towards zero means a range that starts below 0 gives its low
// value almost never and 0 twice as often as the others: give such ranges as
// RandomRange(0, n) - k.
int32_t RandomRange(int32_t low, int32_t high);
// An integer in 0..n-1 (0 for n = 0): NextUniform() * float(n), truncated; a
// result equal to n becomes n - 1.
uint32_t RandomBelow(uint32_t n);

// The larger or smaller of two values; on a tie, a.
int32_t MaxOf(int32_t a, int32_t b);
int32_t MinOf(int32_t a, int32_t b);
int32_t AbsOf(int32_t a);
// high if x > high, else low if x < low, else x (so high wins when low > high).
int32_t Clamp(int32_t x, int32_t low, int32_t high);
// The straight-line distance, through the platform's double square root of
// dx*dx + dy*dy summed in 32-bit integers.
float Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// About 0.96 * max + 0.40 * min of |dx| and |dy|, with shifts and adds only:
// within a few percent of the true distance.
int32_t FastDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
