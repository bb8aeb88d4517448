// The desktop host's sound device sleeping through a silence: after about a
// second with nothing queued the device (and SDL's audio thread) is closed,
// and the next sound opens it again and starts at once, from its first sample.
#include "platform/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// SDL and the libraries below it keep allocations to the end of the process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// Turns of the main loop, for `ms` of real time: each one gives the host its
// look at the device, as the shell's message pump does.
void RunTurns(SdlHost& host, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    HostMessage m;
    while (std::chrono::steady_clock::now() < end) {
        while (host.MessagePeek(&m)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(23));
    }
}

TEST(SdlAudioSleep, TheDeviceSleepsInSilenceAndASoundWakesItAtOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlHost host(HostOptions{});
    ASSERT_GE(host.AudioDeviceCount(), 1u);
    ASSERT_TRUE(host.AudioOpen(HostAudioMapper, HostAudioFormat{}));
    const std::vector<int16_t> click(2205, 1000);   // a tenth of a second
    const std::vector<int16_t> sound(22050, 2000);  // a second
    const uint32_t soundBytes = static_cast<uint32_t>(sound.size() * 2);

    // Playing, and for a while after, the device stays awake.
    ASSERT_TRUE(host.AudioWrite(click.data(), static_cast<uint32_t>(click.size() * 2)));
    RunTurns(host, 500);
    EXPECT_EQ(host.AudioSleepCounts().sleeps, 0u);
    RunTurns(host, 1000);
    EXPECT_EQ(host.AudioSleepCounts().sleeps, 1u) << "a second and more of silence did not put the device to sleep";
    // Asleep, the device still looks open to the program.
    EXPECT_NE(host.AudioSupport(), 0u);
    EXPECT_TRUE(host.AudioSetVolume(0xFFFFFFFFu));
    host.AudioReset();

    // The next sound wakes it: queued whole, and playing straight away.
    ASSERT_TRUE(host.AudioWrite(sound.data(), soundBytes));
    EXPECT_EQ(host.AudioSleepCounts().wakes, 1u);
    EXPECT_GT(host.AudioQueuedBytes(), soundBytes / 2) << "the start of the sound was lost";
    RunTurns(host, 300);
    EXPECT_LT(host.AudioQueuedBytes(), soundBytes) << "the woken device does not play";
    EXPECT_GT(host.AudioQueuedBytes(), 0u);
    EXPECT_EQ(host.AudioSleepCounts().sleeps, 1u);  // not while the sound plays
    std::printf("waking the sound device took %lu us\n", host.AudioSleepCounts().wakeMicrosMost);
}

}  // namespace

namespace {

// Music that plays a quiet tone while `playing` is set.
class Hum final : public HostMusicSource {
public:
    std::atomic<bool> playing{false};
    bool MusicFill(int16_t* out, uint32_t frames) override {
        if (!playing) return false;
        for (uint32_t i = 0; i < frames; ++i) out[i] = static_cast<int16_t>(i % 64 * 8);
        return true;
    }
    bool MusicActive() const override { return playing; }
};

TEST(SdlAudioSleep, MusicKeepsTheDeviceAwakeAndOnlyMusicOffLetsItSleep) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlHost host(HostOptions{});
    ASSERT_GE(host.AudioDeviceCount(), 1u);
    ASSERT_TRUE(host.AudioOpen(HostAudioMapper, HostAudioFormat{}));
    Hum hum;
    host.AudioSetMusic(&hum);
    hum.playing = true;
    RunTurns(host, 1500);
    EXPECT_EQ(host.AudioSleepCounts().sleeps, 0u) << "the device slept under the music";
    hum.playing = false;  // the music is turned off, or held
    RunTurns(host, 1300);
    EXPECT_EQ(host.AudioSleepCounts().sleeps, 1u) << "without music the device did not sleep";
    hum.playing = true;  // and back: the device wakes for it
    RunTurns(host, 100);
    EXPECT_EQ(host.AudioSleepCounts().wakes, 1u);
    host.AudioSetMusic(nullptr);
}

}  // namespace
