// The built sound archive: its directory, each WAV's format and length, the
// ADPCM encoder against a decoder, and the loudness of the family.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "assetgen/assetgen.h"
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

struct Wave {
    int tag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
    bool chunkBeforeData = false;
    std::vector<int16_t> samples;
};

const int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

// A reference mono Microsoft ADPCM decoder, written from the published scheme.
std::vector<int16_t> DecodeAdpcm(const uint8_t* data, size_t length, int blockAlign, const int (*coef)[2], int count) {
    std::vector<int16_t> out;
    for (size_t start = 0; start < length; start += blockAlign) {
        size_t b = std::min<size_t>(blockAlign, length - start);
        if (b < 7) break;
        const uint8_t* p = data + start;
        int pred = p[0] < count ? p[0] : 0;
        int delta = static_cast<int16_t>(LE16(p + 1));
        int s1 = static_cast<int16_t>(LE16(p + 3)), s2 = static_cast<int16_t>(LE16(p + 5));
        out.push_back(static_cast<int16_t>(s2));
        out.push_back(static_cast<int16_t>(s1));
        for (size_t i = 7; i < b; ++i) {
            for (int half = 0; half < 2; ++half) {
                int n = half == 0 ? p[i] >> 4 : p[i] & 15;
                int sn = n >= 8 ? n - 16 : n;
                int predict = (s1 * coef[pred][0] + s2 * coef[pred][1]) >> 8;
                int s = std::clamp(predict + sn * delta, -32768, 32767);
                delta = static_cast<int16_t>((kAdaptation[n] * delta) >> 8);
                if (delta < 16) delta = 16;
                s2 = s1;
                s1 = s;
                out.push_back(static_cast<int16_t>(s));
            }
        }
    }
    return out;
}

// Parses a WAV the way the game's loader reads it: format fields at fixed
// positions 20..35, then chunks from 20 + the format size up to "data".
bool ParseWave(const std::vector<uint8_t>& w, Wave& wave) {
    if (w.size() < 44 || std::memcmp(&w[0], "RIFF", 4) || std::memcmp(&w[8], "WAVE", 4) || std::memcmp(&w[12], "fmt ", 4))
        return false;
    if (LE32(&w[4]) + 8 != w.size()) return false;
    uint32_t fmtSize = LE32(&w[16]);
    wave.tag = static_cast<int>(LE16(&w[20]));
    wave.channels = static_cast<int>(LE16(&w[22]));
    wave.rate = static_cast<int>(LE32(&w[24]));
    wave.blockAlign = static_cast<int>(LE16(&w[32]));
    wave.bits = static_cast<int>(LE16(&w[34]));
    size_t pos = 20 + fmtSize;
    while (pos + 8 <= w.size() && pos < 4096) {
        uint32_t size = LE32(&w[pos + 4]);
        if (std::memcmp(&w[pos], "data", 4) == 0) {
            if (pos + 8 + size > w.size()) return false;
            const uint8_t* data = &w[pos + 8];
            if (wave.tag == 1) {
                if (wave.bits != 16) return false;
                for (uint32_t i = 0; i + 1 < size; i += 2) wave.samples.push_back(static_cast<int16_t>(LE16(data + i)));
            } else if (wave.tag == 2) {
                int count = static_cast<int>(LE16(&w[20 + 20]));
                int coef[64][2];
                if (count < 1 || count > 64) return false;
                for (int i = 0; i < count; ++i) {
                    coef[i][0] = static_cast<int16_t>(LE16(&w[20 + 22 + 4 * i]));
                    coef[i][1] = static_cast<int16_t>(LE16(&w[20 + 24 + 4 * i]));
                }
                wave.samples = DecodeAdpcm(data, size, wave.blockAlign, coef, count);
            } else {
                return false;
            }
            return true;
        }
        wave.chunkBeforeData = true;
        pos += 8 + size;
    }
    return false;
}

// The loudest 40 ms of a sound, as an RMS fraction of full scale.
double LoudestRms(const std::vector<int16_t>& s) {
    const size_t window = 882;
    double sum = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        if (i >= window) sum -= double(s[i - window]) * s[i - window];
        best = std::max(best, std::sqrt(std::max(sum, 0.0) / window) / 32768.0);
    }
    return best;
}

}  // namespace

TEST(Sounds, ArchiveHoldsTheThirteenEffectsInOneFamilyOfFormats) {
    std::vector<Entry> entries;
    ASSERT_TRUE(ReadArchive(ReadFile(DataPath("sounds.kar")), entries));
    const char* names[13] = {"remove.wav", "appear.wav", "rotate.wav", "place.wav", "bad.wav",
                             "oops.wav",   "pick.wav",   "swap.wav",   "drop.wav",  "explode.wav",
                             "blockclear.wav", "menu.wav", "click.wav"};
    ASSERT_EQ(entries.size(), 13u);
    int adpcm = 0, pcm = 0, withExtraChunk = 0;
    double quietest = 1, loudest = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
        ASSERT_NE(it, entries.end());
        Wave wave;
        ASSERT_TRUE(ParseWave(it->wav, wave));
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.rate, 22050);
        (wave.tag == 2 ? adpcm : pcm) += 1;
        withExtraChunk += wave.tag == 2 && wave.chunkBeforeData;
        double seconds = wave.samples.size() / 22050.0;
        EXPECT_GT(seconds, 0.02);
        bool mayBeLong = std::strcmp(name, "explode.wav") == 0 || std::strcmp(name, "blockclear.wav") == 0;
        EXPECT_LT(seconds, mayBeLong ? 1.5 : 0.6);
        double rms = LoudestRms(wave.samples);
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
        int16_t peak = 0;
        for (int16_t v : wave.samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(std::max<int>(v, -32767))));
        EXPECT_LT(peak, 32000) << "clipped";
    }
    EXPECT_GE(adpcm, 4);
    EXPECT_GE(pcm, 1);
    EXPECT_GE(withExtraChunk, 1);
    // One loudness: within about 4 dB of each other.
    EXPECT_LT(loudest / quietest, 1.6) << "quietest " << quietest << ", loudest " << loudest;
}

TEST(Sounds, AdpcmEncoderRoundTripsATone) {
    // A tone that starts loud and fades, over several blocks and a short last block.
    std::vector<int16_t> tone(4000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(20000 * std::exp(-double(i) / 3000.0) * std::sin(2 * M_PI * 440 * double(i) / 22050.0));
    std::vector<uint8_t> wav = WavAdpcmBytes(tone);
    Wave wave;
    ASSERT_TRUE(ParseWave(wav, wave));
    EXPECT_EQ(wave.tag, 2);
    EXPECT_EQ(wave.blockAlign, 512);
    ASSERT_GE(wave.samples.size(), tone.size());
    EXPECT_LE(wave.samples.size(), tone.size() + 1);  // one padding nibble at most
    double err = 0, sig = 0;
    for (size_t i = 0; i < tone.size(); ++i) {
        err += std::pow(double(wave.samples[i]) - tone[i], 2);
        sig += double(tone[i]) * tone[i];
    }
    EXPECT_GT(10 * std::log10(sig / err), 25.0) << "signal to noise in dB";
    EXPECT_EQ(AdpcmSamplesPerBlock(512), 1012);
}

TEST(Sounds, ArchiveWriterLaysOutTheDirectory) {
    std::vector<uint8_t> bytes = ArchiveBytes({"a.wav", "bb.wav"}, {{1, 2, 3}, {4, 5}});
    const uint8_t expected[] = {0, 0, 0, 2,                                   // count
                                0, 0, 0, 3, 0, 0, 0, 0, 'a', '.', 'w', 'a', 'v', 0,  // size, offset, name
                                0, 0, 0, 2, 0, 0, 0, 3, 'b', 'b', '.', 'w', 'a', 'v', 0,
                                1, 2, 3, 4, 5};
    EXPECT_EQ(bytes, std::vector<uint8_t>(expected, expected + sizeof expected));
}
