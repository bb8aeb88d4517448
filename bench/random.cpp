// The generator's step beside a loop that does almost nothing, to show what one draw costs.
#include <benchmark/benchmark.h>

#include "core/random.h"

static void BM_NextUniform(benchmark::State& state) {
    Seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(NextUniform());
}
BENCHMARK(BM_NextUniform);

static void BM_RngNextOwnState(benchmark::State& state) {
    Rng rng;
    RngSeed(&rng, 1);
    for (auto _ : state) benchmark::DoNotOptimize(RngNext(&rng));
}
BENCHMARK(BM_RngNextOwnState);

static void BM_RandomRange(benchmark::State& state) {
    Seed(1);
    for (auto _ : state) benchmark::DoNotOptimize(RandomRange(0, 70));
}
BENCHMARK(BM_RandomRange);

// The trivial loop: one float add per turn, kept from being folded away.
static void BM_TrivialLoop(benchmark::State& state) {
    float x = 0.25f;
    for (auto _ : state) {
        x += 0.5f;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_TrivialLoop);
