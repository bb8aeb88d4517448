// The desktop host's conversion of the 240 by 320 5-6-5 back buffer into an
// XRGB window image: the whole picture at --scale 2 (a 480 by 640 window) and
// at full screen on 1920 by 1080 (scale 3, letter-boxed), beside a memcpy of
// the bytes written, and the clearing of the full-screen image.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/sdl/surface_blit.h"

namespace {

constexpr int W = 240, H = 320;
const BlitLayout Xrgb{4, 16, 8, 0, 0, 0, 0, 0};

std::vector<uint16_t>& Back() {
    static std::vector<uint16_t> back = [] {
        std::vector<uint16_t> b(W * H);
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
        return b;
    }();
    return back;
}

void Convert(benchmark::State& state, int width, int height) {
    std::vector<uint8_t> image(static_cast<size_t>(width) * height * 4);
    const BlitPlacement p = BlitPlace(width, height, W, H);
    for (auto _ : state) {
        BlitRows(Back().data(), W, H, 0, H, image.data(), width * 4, width, height, Xrgb, p);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * W * H * p.scale * p.scale * 4);
}

}  // namespace

static void BM_BlitScale2(benchmark::State& state) { Convert(state, 480, 640); }
BENCHMARK(BM_BlitScale2);

static void BM_BlitFullScreen1080(benchmark::State& state) { Convert(state, 1920, 1080); }
BENCHMARK(BM_BlitFullScreen1080);

// The bytes the scale-2 conversion writes, copied: the floor for any conversion.
static void BM_MemcpyScale2Bytes(benchmark::State& state) {
    std::vector<uint8_t> from(480 * 640 * 4, 1), to(480 * 640 * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(to.size()));
}
BENCHMARK(BM_MemcpyScale2Bytes);

static void BM_ClearFullScreen1080(benchmark::State& state) {
    std::vector<uint8_t> image(1920 * 1080 * 4);
    for (auto _ : state) {
        BlitClear(image.data(), 1920 * 4, 1920, 1080, Xrgb);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearFullScreen1080);
