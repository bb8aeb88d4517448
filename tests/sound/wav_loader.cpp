// WAV loading: the header and chunk walk, PCM copies, the ADPCM decoder, and files that must be refused.
#include <cmath>

#include "adpcm_encoder.h"
#include "sound_fixture.h"

namespace {

using WavLoadTest = SoundTest;

bool Load(int slot, const Bytes& wav) { return SoundLoad(slot, wav.data(), static_cast<uint32_t>(wav.size()), false); }

std::vector<int16_t> LoadedSamples(int slot) {
    const SoundSlot& s = SoundSlots[slot];
    return SamplesOf(Bytes(s.sampleBlock, s.sampleBlock + s.dataLength));
}

Bytes AdpcmWav(const Bytes& data, uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock,
               const std::vector<std::pair<int16_t, int16_t>>& pairs = StandardCoefficients()) {
    return WavBuilder()
        .Chunk("fmt ", AdpcmFormatBody(channels, blockAlign, samplesPerBlock, pairs))
        .Chunk("data", data)
        .Build();
}

TEST_F(WavLoadTest, PcmIsCopiedWithAChunkBetweenFormatAndData) {
    const Bytes samples = SampleBytes({1, -2, 300, -32768, 32767});
    const Bytes wav = WavBuilder()
                          .Chunk("fmt ", PcmFormatBody())
                          .Chunk("LIST", Bytes(23, 'x'))  // odd size: no pad byte follows
                          .Chunk("data", samples)
                          .Build();
    ASSERT_TRUE(Load(4, wav));
    const SoundSlot& s = SoundSlots[4];
    EXPECT_TRUE(SoundIsLoaded(4));
    EXPECT_EQ(s.formatTag, 1);
    EXPECT_EQ(s.dataLength, samples.size());
    EXPECT_EQ(s.dataOffset, 12u + 8 + 16 + 8 + 23 + 8);
    EXPECT_EQ(Bytes(s.sampleBlock, s.sampleBlock + s.dataLength), samples);
    EXPECT_FALSE(s.loop);
    EXPECT_EQ(s.priority, 0);
    // The block does not point into the image: it survives the image.
    EXPECT_NE(s.sampleBlock, wav.data() + s.dataOffset);
}

TEST_F(WavLoadTest, DurationCountsWholeSeconds) {
    struct Case {
        uint32_t dataBytes;
        uint32_t bytesPerSecond;
        uint16_t bits;
        uint32_t duration;
    };
    for (const Case c : {Case{44100 * 2 - 2, 44100, 16, 1000}, Case{44100 * 2, 44100, 16, 2000},
                         Case{44099, 44100, 16, 0}, Case{44100 * 3, 0, 16, 3000}, Case{100, 0, 0, 0}}) {
        Bytes data(c.dataBytes, 0);
        const Bytes wav = WavBuilder()
                              .Chunk("fmt ", FormatBody(1, 1, 22050, c.bytesPerSecond, 2, c.bits))
                              .Chunk("data", data)
                              .Build();
        ASSERT_TRUE(Load(0, wav)) << c.dataBytes;
        EXPECT_EQ(SoundSlots[0].duration, c.duration) << c.dataBytes << " " << c.bytesPerSecond;
    }
}

// Files that must be refused, each a small change to a good one.
TEST_F(WavLoadTest, DamagedFilesAreRefusedAndLeaveTheSlotEmpty) {
    const Bytes good = PcmWav(64);
    auto with = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // The data chunk header at exactly 4096, or at 4088 with its bytes.
    const Bytes at4096 = WavBuilder()
                             .Chunk("fmt ", PcmFormatBody())
                             .Chunk("pad ", Bytes(4096 - 44, 0))
                             .Chunk("data", Bytes(8, 1))
                             .Build();
    const Bytes at4088 = WavBuilder()
                             .Chunk("fmt ", PcmFormatBody())
                             .Chunk("pad ", Bytes(4088 - 44, 0))
                             .Chunk("data", Bytes(8, 1))
                             .Build();
    ASSERT_EQ(at4096.size(), 4096u + 16);
    ASSERT_TRUE(Load(7, at4088));

    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"format tag 3", with([](Bytes& b) { b[20] = 3; })},
        {"format tag 0", with([](Bytes& b) { b[20] = 0; })},
        // The format is read at 20..35 whatever stands there: a chunk before "fmt " is read as one.
        {"format chunk not first",
         WavBuilder().Chunk("LIST", Bytes(16, 'x')).Chunk("fmt ", PcmFormatBody()).Chunk("data", Bytes(8, 1)).Build()},
        {"data chunk at 4096", at4096},
        {"no data chunk", WavBuilder().Chunk("fmt ", PcmFormatBody()).Chunk("junk", Bytes(40, 0)).Build()},
        {"data longer than the file", with([](Bytes& b) { b[40] = 65; })},
        {"chunk size past the end", with([](Bytes& b) {
             b[16] = 0xF0;
             b[17] = 0xFF;
             b[18] = 0xFF;
             b[19] = 0xFF;
         })},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 35)},
        {"empty data", WavBuilder().Chunk("fmt ", PcmFormatBody()).Chunk("data", {}).Build()},
    };
    for (const auto& [what, wav] : cases) {
        ASSERT_TRUE(Load(7, at4088));
        EXPECT_FALSE(Load(7, wav)) << what;
        EXPECT_FALSE(SoundIsLoaded(7)) << what;  // the old sound is gone too
        EXPECT_EQ(SoundSlots[7].sampleBlock, nullptr) << what;
    }
    EXPECT_FALSE(SoundLoad(7, nullptr, 100, false));
}

TEST_F(WavLoadTest, OwnedImagesAreFreedOnEveryPath) {
    const uint32_t before = PoolBlockCount();
    const Bytes good = PcmWav(64);
    Bytes bad = good;
    bad[20] = 9;
    EXPECT_TRUE(SoundLoad(0, PoolCopy(good), static_cast<uint32_t>(good.size()), true));
    EXPECT_FALSE(SoundLoad(1, PoolCopy(bad), static_cast<uint32_t>(bad.size()), true));
    EXPECT_FALSE(SoundLoad(40, PoolCopy(good), static_cast<uint32_t>(good.size()), true));
    EXPECT_EQ(PoolBlockCount(), before + 1);  // only slot 0's samples
    SoundRelease(0);
    EXPECT_EQ(PoolBlockCount(), before);
}

// A mono block worked out by hand: predictor 1 (512, -256), delta 16, then
// the nibbles 1, -1, -8, 0.
TEST(AdpcmDecode, MonoBlockMatchesHandWorkedSamples) {
    AdpcmFormat f;
    f.channels = 1;
    f.blockAlign = 9;
    f.samplesPerBlock = 6;
    f.coefficientCount = 7;
    for (int i = 0; i < 7; ++i) {
        f.coefficients[i][0] = StandardCoefficients()[i].first;
        f.coefficients[i][1] = StandardCoefficients()[i].second;
    }
    const uint8_t block[9] = {1, 16, 0, 100, 0, 50, 0, 0x1F, 0x80};
    int16_t out[6] = {};
    ASSERT_EQ(AdpcmSampleCount(f, 9), 6u);
    ASSERT_EQ(AdpcmDecode(f, block, 9, out, 6), 6u);
    EXPECT_EQ(std::vector<int16_t>(out, out + 6), (std::vector<int16_t>{50, 100, 166, 216, 138, 60}));
}

// A stereo block worked out by hand: channel 0 has predictor 7, past the two
// pairs, so it uses pair 0 (255, 0) and shows the shift rounding down; channel
// 1 clamps both ways and its delta wraps to a negative 16-bit value, raised to 16.
TEST(AdpcmDecode, StereoBlockInterleavesClampsAndWrapsDelta) {
    AdpcmFormat f;
    f.channels = 2;
    f.blockAlign = 16;
    f.samplesPerBlock = 4;
    f.coefficientCount = 2;
    f.coefficients[0][0] = 255;
    f.coefficients[1][0] = 256;
    const uint8_t block[16] = {7, 1, 16, 0, 0x20, 0x4E, 0xFF, 0xFF, 0x00, 0x7D, 0, 0, 0, 0, 0x08, 0x07};
    int16_t out[8] = {};
    ASSERT_EQ(AdpcmDecode(f, block, 16, out, 4), 4u);
    EXPECT_EQ(std::vector<int16_t>(out, out + 8), (std::vector<int16_t>{0, 0, -1, 32000, -1, -32768, -1, -32656}));
}

TEST_F(WavLoadTest, AdpcmBlockCountsIncludingAShortLastBlock) {
    struct Case {
        uint16_t channels;
        uint32_t dataBytes;
        uint32_t samples;  // per channel
    };
    // 512-byte mono blocks give 1012 samples; a last block of 7 bytes gives 2,
    // one of 6 (under 7 per channel) none; stereo 1024-byte blocks give 1012.
    for (const Case c : {Case{1, 512, 1012}, Case{1, 1024, 2024}, Case{1, 512 + 7, 1014}, Case{1, 512 + 6, 1012},
                         Case{1, 512 + 100, 1012 + 188}, Case{2, 1024 + 13, 1012}, Case{2, 1024 + 20, 1012 + 8}}) {
        const uint16_t align = static_cast<uint16_t>(512 * c.channels);
        const Bytes wav = AdpcmWav(Bytes(c.dataBytes, 0), c.channels, align, 1012);
        ASSERT_TRUE(Load(2, wav)) << c.dataBytes;
        const SoundSlot& s = SoundSlots[2];
        EXPECT_EQ(s.dataLength, c.samples * c.channels * 2) << c.channels << " " << c.dataBytes;
        EXPECT_EQ(s.blockAlign, 2);
        EXPECT_EQ(s.bitsPerSample, 16);
        EXPECT_EQ(s.bytesPerSecond, 44100u);
    }
}

std::vector<int16_t> Tone(size_t frames, int channels) {
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / 22050.0;
        out.push_back(static_cast<int16_t>(9000.0 * std::sin(2 * M_PI * 440.0 * t)));
        if (channels == 2) out.push_back(static_cast<int16_t>(6000.0 * std::sin(2 * M_PI * 660.0 * t + 1.0)));
    }
    return out;
}

TEST_F(WavLoadTest, AdpcmRoundTripsAToneWithinASmallError) {
    for (int channels : {1, 2}) {
        const uint16_t align = static_cast<uint16_t>(512 * channels);
        const size_t frames = 1012 * 5 + 300;  // five full blocks and a short one
        const std::vector<int16_t> tone = Tone(frames, channels);
        const Bytes data = adpcm_test::Encode(tone, channels, align);
        ASSERT_TRUE(Load(1, AdpcmWav(data, static_cast<uint16_t>(channels), align, 1012))) << channels;
        const std::vector<int16_t> decoded = LoadedSamples(1);
        ASSERT_EQ(decoded.size(), tone.size()) << channels;
        double squared = 0;
        for (size_t i = 0; i < tone.size(); ++i) squared += std::pow(decoded[i] - tone[i], 2);
        const double rms = std::sqrt(squared / tone.size());
        EXPECT_LT(rms, 200.0) << channels;  // a few percent of the amplitude
        EXPECT_EQ(decoded[0], tone[0]);
        EXPECT_EQ(decoded[channels], tone[channels]);
    }
}

TEST_F(WavLoadTest, AdpcmFormatsThatCannotDecodeAreRefused) {
    const Bytes data(512, 0x11);
    Bytes wrongChannels = AdpcmWav(data, 3, 512, 1012);
    Bytes noChannels = AdpcmWav(data, 0, 512, 1012);
    Bytes noAlign = AdpcmWav(data, 1, 0, 1012);
    Bytes noPairs = AdpcmWav(data, 1, 512, 1012, {});
    Bytes cutFormat = WavBuilder().Chunk("fmt ", FormatBody(2, 1, 22050, 11155, 512, 4)).Chunk("data", data).Build();
    for (const Bytes* wav : {&wrongChannels, &noChannels, &noAlign, &noPairs, &cutFormat}) {
        EXPECT_FALSE(Load(6, *wav));
        EXPECT_FALSE(SoundIsLoaded(6));
    }
}

TEST_F(WavLoadTest, AdpcmKeepsTheCoefficientsTheChunkReallyHolds) {
    // The count claims 2000 pairs but the chunk holds 3; a predictor of 2 is
    // still in range and uses the third pair (0, 0): the output is n × delta.
    Bytes fmt = AdpcmFormatBody(1, 9, 6, {{256, 0}, {256, 0}, {0, 0}});
    fmt[20] = 2000 & 0xFF;
    fmt[21] = 2000 >> 8;
    const uint8_t block[9] = {2, 16, 0, 100, 0, 50, 0, 0x12, 0x00};
    const Bytes wav = WavBuilder().Chunk("fmt ", fmt).Chunk("data", Bytes(block, block + 9)).Build();
    ASSERT_TRUE(Load(0, wav));
    EXPECT_EQ(LoadedSamples(0), (std::vector<int16_t>{50, 100, 16, 32, 0, 0}));
}

}  // namespace
