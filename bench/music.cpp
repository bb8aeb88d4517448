// The music's cost: one second of the title's piece decoded, resampled from 16 kHz and mixed with
// an effect, as a host's audio callback does it, and the frame loop's share (forty MusicUpdate
// calls, one second of frames). Each iteration is one second of music, so its CPU time in ms
// divided by 10 is the share of a core in percent. The goal: both together under 1 % of a core,
// under 10 ms of work per second of music. Run from the build folder (reads data/ as the game does).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/memory_pool.h"
#include "core/platform_services.h"
#include "platform/audio_mix.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "support/quiet_host.h"

namespace {

// A host that opens any device and hands the music source to the benchmark.
class BenchHost final : public QuietHost {
public:
    HostMusicSource* source = nullptr;
    uint32_t AudioDeviceCount() override { return 1; }
    bool AudioOpen(int, const HostAudioFormat&) override { return true; }
    uint32_t AudioSupport() override { return HostAudioVolume; }
    bool AudioSetVolume(uint32_t) override { return true; }
    bool AudioWrite(const void*, uint32_t) override { return true; }
    void AudioSetMusic(HostMusicSource* s) override { source = s; }
};

BenchHost& Started() {
    static BenchHost host;
    static bool ready = [] {
        PoolOpen();
        HostSetCurrent(&host);
        const std::string data = ZK_DATA_DIR;
        ModuleDirectorySet(data.substr(0, data.size() - std::string("/data").size()).c_str());
        FileResetPrefixes();
        SoundConfigure(2, 16, 22050);
        SoundStart();
        MusicSetVolume(60);
        MusicSelect(MusicTitle);
        MusicUpdate();
        return host.source != nullptr;
    }();
    if (!ready) std::abort();
    return host;
}

}  // namespace

// One second of output: music beneath a 0.2 s effect, through the limiter.
static void BM_MusicSecondInTheCallback(benchmark::State& state) {
    BenchHost& host = Started();
    AudioMix mix;
    AudioMixOpen(&mix, HostAudioFormat{});
    mix.music = host.source;
    std::vector<int16_t> effect(4410, 6000), out(22050);
    for (auto _ : state) {
        AudioMixWrite(&mix, effect.data(), static_cast<uint32_t>(effect.size() * 2));
        // In blocks of 256 frames, as the desktop device asks for them.
        for (size_t at = 0; at < out.size(); at += 256)
            AudioMixRender(&mix, reinterpret_cast<uint8_t*>(out.data() + at),
                           static_cast<uint32_t>(std::min<size_t>(256, out.size() - at)));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MusicSecondInTheCallback)->Unit(benchmark::kMillisecond);

// The frame loop's part of a second: forty frames' MusicUpdate.
static void BM_MusicSecondOnTheFrameLoop(benchmark::State& state) {
    Started();
    for (auto _ : state)
        for (int frame = 0; frame < 40; ++frame) MusicUpdate();
}
BENCHMARK(BM_MusicSecondOnTheFrameLoop)->Unit(benchmark::kMicrosecond);

// The frame that starts a new piece: its file read and its decoder opened (the hitch a change of
// screen may add to one frame).
static void BM_MusicPieceStart(benchmark::State& state) {
    BenchHost& host = Started();
    std::vector<int16_t> out(22050);
    int piece = MusicTitle;
    for (auto _ : state) {
        piece = piece == MusicTitle ? MusicCalm : MusicTitle;
        MusicSelect(piece);
        MusicUpdate();
        state.PauseTiming();
        host.source->MusicFill(out.data(), static_cast<uint32_t>(out.size()));  // the fade hands it over
        MusicUpdate();                                                          // and frees the old one
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MusicPieceStart)->Unit(benchmark::kMicrosecond);
