// The hosts' mix: effects queued in order at the volume of their write, music
// beneath them, and a limiter that keeps the sum off full scale and lets go.
#include "platform/audio_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Music of a constant value while `playing`.
class Level final : public HostMusicSource {
public:
    int16_t value = 0;
    bool playing = true;
    bool MusicFill(int16_t* out, uint32_t frames) override {
        if (!playing) return false;
        for (uint32_t i = 0; i < frames; ++i) out[i] = value;
        return true;
    }
    bool MusicActive() const override { return playing; }
};

std::vector<int16_t> Render(AudioMix& mix, uint32_t frames, AudioMixLevels* levels = nullptr) {
    std::vector<int16_t> out(frames * (mix.format.channels == 2 ? 2 : 1));
    AudioMixRender(&mix, reinterpret_cast<uint8_t*>(out.data()), frames, levels);
    return out;
}

}  // namespace

TEST(AudioMix, EffectsPlayInOrderAtTheirVolumeAndAResetDropsThem) {
    AudioMix mix;
    AudioMixOpen(&mix, HostAudioFormat{});
    const std::vector<int16_t> a(4, 10000), b(4, -8000);
    mix.volume = 0x80008000;  // about half
    AudioMixWrite(&mix, a.data(), 8);
    mix.volume = 0xFFFFFFFF;
    AudioMixWrite(&mix, b.data(), 8);
    EXPECT_TRUE(AudioMixBusy(mix));
    EXPECT_EQ(Render(mix, 10), (std::vector<int16_t>{5000, 5000, 5000, 5000, -8000, -8000, -8000, -8000, 0, 0}));
    EXPECT_FALSE(AudioMixBusy(mix));

    AudioMixWrite(&mix, a.data(), 8);
    AudioMixReset(&mix);
    EXPECT_EQ(Render(mix, 2), (std::vector<int16_t>{0, 0}));

    // Stereo takes the left volume on the left and the right on the right.
    AudioMixOpen(&mix, HostAudioFormat{1, 2, 22050, 88200, 4, 16});
    mix.volume = 0xFFFF0000;
    AudioMixWrite(&mix, a.data(), 8);
    EXPECT_EQ(Render(mix, 2), (std::vector<int16_t>{0, 10000, 0, 10000}));

    // An 8-bit device: unsigned samples in and out.
    AudioMixOpen(&mix, HostAudioFormat{1, 1, 22050, 22050, 1, 8});
    const uint8_t bytes[2] = {228, 28};
    AudioMixWrite(&mix, bytes, 2);
    uint8_t out[3];
    AudioMixRender(&mix, out, 3);
    EXPECT_EQ(out[0], 228);
    EXPECT_EQ(out[1], 28);
    EXPECT_EQ(out[2], 128);
}

TEST(AudioMix, MusicSitsBeneathAndTheLimiterKeepsTheSumOffFullScale) {
    AudioMix mix;
    AudioMixOpen(&mix, HostAudioFormat{});
    Level music;
    music.value = 12000;
    mix.music = &music;
    EXPECT_TRUE(AudioMixBusy(mix));
    EXPECT_EQ(Render(mix, 4)[3], 12000);

    // A full-scale effect over it: held below full scale throughout.
    std::vector<int16_t> loud(2205);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = i % 2 ? 32767 : -32768;
    AudioMixWrite(&mix, loud.data(), static_cast<uint32_t>(loud.size() * 2));
    AudioMixLevels levels;
    const std::vector<int16_t> out = Render(mix, 2205 + 4410, &levels);
    EXPECT_EQ(levels.clipped, 0u);
    EXPECT_LT(levels.peak, 32767);
    EXPECT_GT(levels.peak, 28000) << "the limiter took more than it had to";
    EXPECT_GT(levels.effectSquares, levels.musicSquares);
    // And it lets go: 200 ms after the effect the music is within 2 % of where it was.
    EXPECT_NEAR(out.back(), 12000, 240);

    music.playing = false;
    EXPECT_FALSE(AudioMixBusy(mix));
    EXPECT_EQ(Render(mix, 2), (std::vector<int16_t>{0, 0}));
}
