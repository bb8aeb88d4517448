// The built sound archive through the game's loader: the thirteen effects,
// their format, length and loudness, the music's loudness, and our ADPCM
// encoder against the decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assetgen/assetgen.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/memory_pool.h"
#include "core/option_values.h"
#include "core/platform_services.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "sound/vorbis_stream.h"
#include "support/sound_reset.h"
#include "tools/data_reader.h"

using namespace data_reader;

namespace {

struct Entry {
    std::string name;
    std::vector<uint8_t> wav;
};

// Reads the archive directory and the entries' bytes.
bool ReadArchive(const std::vector<uint8_t>& f, std::vector<Entry>& out) {
    if (f.size() < 4) return false;
    uint32_t count = BE32(&f[0]);
    size_t p = 4;
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    for (uint32_t i = 0; i < count; ++i) {
        if (p + 8 > f.size()) return false;
        uint32_t size = BE32(&f[p]), offset = BE32(&f[p + 4]);
        p += 8;
        size_t end = p;
        while (end < f.size() && f[end]) ++end;
        if (end >= f.size() || end - p > 63) return false;
        out.push_back({std::string(reinterpret_cast<const char*>(&f[p]), end - p), {}});
        spans.push_back({offset, size});
        p = end + 1;
    }
    size_t total = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (p + spans[i].first + spans[i].second > f.size()) return false;
        out[i].wav.assign(f.begin() + p + spans[i].first, f.begin() + p + spans[i].first + spans[i].second);
        total += spans[i].second;
    }
    return p + total == f.size();
}

// Whether a WAV has a chunk between its format chunk (which must come first,
// at position 12) and its data chunk.
bool ChunkBeforeData(const std::vector<uint8_t>& w) {
    if (w.size() < 20 || std::memcmp(&w[12], "fmt ", 4) != 0) return false;
    size_t pos = 20 + LE32(&w[16]);
    return pos + 4 <= w.size() && std::memcmp(&w[pos], "data", 4) != 0;
}

// The decoded samples of a loaded slot.
std::vector<int16_t> SlotSamples(int slot) {
    const SoundSlot& s = SoundSlots[slot];
    const int16_t* p = reinterpret_cast<const int16_t*>(s.sampleBlock);
    return std::vector<int16_t>(p, p + s.dataLength / 2);
}

// The sound device opened on the headless host, reading shipped data from
// the build's data/ folder.
class ShippedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        SoundTestReset(&host);
        SoundConfigure(2, 16, 22050);
        ASSERT_TRUE(SoundStart());
        std::string data = DataPath("");
        ModuleDirectorySet(data.substr(0, data.size() - std::string("/data/").size()).c_str());
        FileResetPrefixes();
    }
    void TearDown() override {
        SoundArchiveClose(&GameSoundArchive);
        SoundShutdown();
        SoundState = SoundDevice{};
        HostSetCurrent(nullptr);
        ModuleDirectorySet("");
        OptionValuesReset();
    }
    HeadlessHost host;
};

}  // namespace

TEST_F(ShippedSounds, ArchiveHoldsTheThirteenEffectsInOneFamily) {
    std::vector<Entry> entries;
    ASSERT_TRUE(ReadArchive(ReadFile(DataPath("sounds.kar")), entries));
    ASSERT_EQ(entries.size(), 13u);
    int withExtraChunk = 0;
    for (const Entry& e : entries) withExtraChunk += ChunkBeforeData(e.wav);
    EXPECT_GE(withExtraChunk, 1);

    ASSERT_EQ(SoundLoadGameSounds(), GameSoundCount);
    int adpcm = 0, pcm = 0;
    for (int sound = 0; sound < GameSoundCount; ++sound) {
        const char* name = GameSoundFile(sound);
        SCOPED_TRACE(name);
        const SoundSlot& slot = SoundSlots[sound];
        ASSERT_TRUE(SoundIsLoaded(sound));
        EXPECT_EQ(slot.channels, 1);
        EXPECT_EQ(slot.sampleRate, 22050u);
        EXPECT_EQ(slot.bitsPerSample, 16);
        (slot.formatTag == 2 ? adpcm : pcm) += 1;
        std::vector<int16_t> samples = SlotSamples(sound);
        double seconds = samples.size() / 22050.0;
        EXPECT_GT(seconds, 0.02);
        // Effects heard during play never hold the device for long, and none
        // lasts a whole second, so none holds off the sound that follows it.
        bool quick = sound == GameSoundRemove || sound == GameSoundPlace || sound == GameSoundPick;
        bool mayBeLong = sound == GameSoundExplode || sound == GameSoundBlockClear;
        EXPECT_LT(seconds, quick ? 0.6 : mayBeLong ? 1.0 : 0.8);
        EXPECT_EQ(slot.duration, 0u) << "blocks the next sound";
        int peak = 0;
        for (int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 32000) << "clipped";
    }
    EXPECT_GE(adpcm, 4);
    EXPECT_GE(pcm, 1);
    // Their loudness: EffectsShareOneLoudnessAndTheMusicSitsBelowThem.
}

TEST_F(ShippedSounds, AdpcmEncoderRoundTripsAToneThroughTheLoader) {
    // A tone that starts loud and fades, over several blocks and a short last block.
    std::vector<int16_t> tone(4001);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(20000 * std::exp(-double(i) / 3000.0) *
                                       std::sin(2 * M_PI * 440 * double(i) / 22050.0));
    std::vector<uint8_t> wav = WavAdpcmBytes(tone);
    ASSERT_TRUE(SoundLoad(0, wav.data(), static_cast<uint32_t>(wav.size()), false));
    EXPECT_EQ(SoundSlots[0].formatTag, 2);
    std::vector<int16_t> decoded = SlotSamples(0);
    ASSERT_GE(decoded.size(), tone.size());
    EXPECT_LE(decoded.size(), tone.size() + 1);  // one padding nibble at most
    double err = 0, sig = 0;
    for (size_t i = 0; i < tone.size(); ++i) {
        err += std::pow(double(decoded[i]) - tone[i], 2);
        sig += double(tone[i]) * tone[i];
    }
    EXPECT_GT(10 * std::log10(sig / err), 25.0) << "signal to noise in dB";

    // The bare encoder against the decoder: 512-byte blocks of 1012 samples.
    std::vector<uint8_t> blocks = AdpcmEncode(tone, 512);
    AdpcmFormat format;
    format.blockAlign = 512;
    format.samplesPerBlock = static_cast<uint16_t>(AdpcmSamplesPerBlock(512));
    const int16_t coef[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    format.coefficientCount = 7;
    std::memcpy(format.coefficients, coef, sizeof coef);
    EXPECT_EQ(format.samplesPerBlock, 1012);
    std::vector<int16_t> out(tone.size() + 2);
    uint32_t n = AdpcmDecode(format, blocks.data(), static_cast<uint32_t>(blocks.size()), out.data(),
                             static_cast<uint32_t>(out.size()));
    ASSERT_GE(n, tone.size());
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<long>(tone.size()), decoded.begin()));
    SoundRelease(0);
}

TEST(Sounds, ArchiveWriterLaysOutTheDirectory) {
    std::vector<uint8_t> bytes = ArchiveBytes({"a.wav", "bb.wav"}, {{1, 2, 3}, {4, 5}});
    const uint8_t expected[] = {0, 0, 0, 2,                                          // count
                                0, 0, 0, 3, 0, 0, 0, 0, 'a', '.', 'w', 'a', 'v', 0,  // size, offset, name
                                0, 0, 0, 2, 0, 0, 0, 3, 'b', 'b', '.', 'w', 'a', 'v', 0, 1, 2, 3, 4, 5};
    EXPECT_EQ(bytes, std::vector<uint8_t>(expected, expected + sizeof expected));
}

namespace {

// A whole music file decoded through the game's own stream, once round.
std::vector<int16_t> DecodedMusic(const std::vector<uint8_t>& file, uint32_t* rate) {
    std::vector<uint8_t> work(VorbisWorkBytes);
    VorbisStream stream;
    const char* failure = nullptr;
    if (!VorbisOpen(&stream, file.data(), static_cast<uint32_t>(file.size()), work.data(), &failure)) return {};
    std::vector<int16_t> samples(stream.length);
    samples.resize(VorbisRead(&stream, samples.data(), stream.length));
    *rate = stream.sampleRate;
    VorbisClose(&stream);
    return samples;
}

}  // namespace

// The loudness table of every effect and piece as shipped (BS.1770 weighting;
// effects over their active part, music gated over the whole loop), printed,
// with the rules it keeps: the effects within 3 dB of each other, and the
// music a few dB below them at the same volume step (both channels scale
// their samples by the step alike).
TEST_F(ShippedSounds, EffectsShareOneLoudnessAndTheMusicSitsBelowThem) {
    ASSERT_EQ(SoundLoadGameSounds(), GameSoundCount);
    double quietest = 100, loudest = -100, sum = 0;
    std::printf("%-16s %8s\n", "sound", "LUFS");
    for (int sound = 0; sound < GameSoundCount; ++sound) {
        const double l = LoudnessOfSound(SlotSamples(sound), 22050);
        std::printf("%-16s %8.1f\n", GameSoundFile(sound), l);
        quietest = std::min(quietest, l);
        loudest = std::max(loudest, l);
        sum += l;
    }
    const double effects = sum / static_cast<double>(GameSoundCount);
    size_t bytes = 0;
    EXPECT_LE(loudest - quietest, 3.0) << "the effects spread over " << loudest - quietest << " dB";
    for (int piece = 0; piece < MusicPieceCount; ++piece) {
        SCOPED_TRACE(MusicFile(piece));
        uint32_t rate = 0;
        const std::vector<int16_t> samples = DecodedMusic(ReadFile(DataPath(MusicFile(piece))), &rate);
        ASSERT_FALSE(samples.empty());
        const double l = LoudnessOfLoop(samples, static_cast<int>(rate));
        std::printf("%-16s %8.1f  (%.0f s at %u Hz)\n", MusicFile(piece), l, samples.size() / double(rate), rate);
        EXPECT_GE(samples.size() / double(rate), 60.0);
        EXPECT_LE(samples.size() / double(rate), 180.0);
        EXPECT_LT(l, effects - 3.0) << "music not below the effects (" << effects << " LUFS)";
        EXPECT_GT(l, effects - 12.0) << "music lost under the effects (" << effects << " LUFS)";
        bytes += ReadFile(DataPath(MusicFile(piece))).size();
    }
    EXPECT_LE(bytes, 400u * 1000) << "the music's share of data/";
}
