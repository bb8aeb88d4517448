// Presenting the 240 by 320 back buffer into frame buffers of three layouts,
// each beside a memcpy of the same bytes in the same run: laid out alike (one
// block), a wider row pitch (one copy per row), and a rotated screen (pixel by
// pixel). The goal: the block and the row copy within 1.5 times the memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "shell/display.h"

namespace {

constexpr int W = 240, H = 320;

struct Buffers {
    std::vector<uint16_t> back = std::vector<uint16_t>(W * H);
    std::vector<uint8_t> frame = std::vector<uint8_t>(1024 * 1024);
    Buffers() {
        for (size_t i = 0; i < back.size(); ++i) back[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    }
};

Buffers& Shared() {
    static Buffers b;
    return b;
}

void Report(benchmark::State& state) { state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * W * H * 2); }

}  // namespace

static void BM_Memcpy(benchmark::State& state) {
    Buffers& b = Shared();
    for (auto _ : state) {
        std::memcpy(b.frame.data(), b.back.data(), W * H * 2);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_Memcpy);

static void BM_PresentAlike(benchmark::State& state) {
    Buffers& b = Shared();
    for (auto _ : state) {
        PresentCopy(b.back.data(), W, H, b.frame.data(), 2, W * 2, 5);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_PresentAlike);

static void BM_PresentRowPitch(benchmark::State& state) {
    Buffers& b = Shared();
    for (auto _ : state) {
        PresentCopy(b.back.data(), W, H, b.frame.data(), 2, 512, 5);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_PresentRowPitch);

static void BM_PresentBottomUp(benchmark::State& state) {
    Buffers& b = Shared();
    for (auto _ : state) {
        PresentCopy(b.back.data(), W, H, b.frame.data() + (H - 1) * W * 2, 2, -W * 2, 5);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_PresentBottomUp);

// A landscape panel turned a quarter: x runs down the panel's columns.
static void BM_PresentRotated(benchmark::State& state) {
    Buffers& b = Shared();
    for (auto _ : state) {
        PresentCopy(b.back.data(), W, H, b.frame.data() + (W - 1) * H * 2, -H * 2, 2, 5);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_PresentRotated);
