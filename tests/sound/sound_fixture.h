// Sound test support: a fake Host whose audio output records every call with the fake clock's time, WAV and archive builders, and a fixture that opens the device on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/memory_pool.h"
#include "core/option_values.h"
#include "platform/host.h"
#include "sound/sound.h"
#include "support/sound_reset.h"
#include "support/quiet_host.h"

// One call the sound layer made to the audio output.
struct AudioCall {
    enum Kind { Open, Volume, Write, Reset } kind = Open;
    uint32_t time = 0;          // the fake clock when it was made
    int device = 0;             // Open: the device number asked for
    uint32_t volume = 0;        // Volume: left low 16 bits, right high 16 bits
    std::vector<uint8_t> data;  // Write: the bytes written
};

// A Host with nothing but a clock and an audio output that records.
class FakeAudioHost final : public QuietHost {
public:
    FakeAudioHost() { now = 10000; }     // tick count; the fixture takes 0 as the tick base
    uint32_t devices = 1;                // AudioDeviceCount
    int openableFrom = HostAudioMapper;  // devices below this number refuse to open
    uint32_t support = HostAudioVolume;
    bool refuseWrites = false;
    std::vector<AudioCall> calls;
    std::vector<int> openAttempts;
    HostAudioFormat openedFormat;

    std::vector<AudioCall> Calls(AudioCall::Kind kind) const {
        std::vector<AudioCall> out;
        for (const AudioCall& c : calls) {
            if (c.kind == kind) out.push_back(c);
        }
        return out;
    }

    uint32_t AudioDeviceCount() override { return devices; }
    bool AudioOpen(int device, const HostAudioFormat& format) override {
        openAttempts.push_back(device);
        if (device < openableFrom) return false;
        openedFormat = format;
        calls.push_back({AudioCall::Open, now, device, 0, {}});
        return true;
    }
    uint32_t AudioSupport() override { return support; }
    bool AudioSetVolume(uint32_t volume) override {
        calls.push_back({AudioCall::Volume, now, 0, volume, {}});
        return true;
    }
    bool AudioWrite(const void* data, uint32_t length) override {
        if (refuseWrites) return false;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        calls.push_back({AudioCall::Write, now, 0, 0, std::vector<uint8_t>(p, p + length)});
        return true;
    }
    void AudioReset() override { calls.push_back({AudioCall::Reset, now, 0, 0, {}}); }
};

// ---------------------------------------------------------------------------
// Building files
// ---------------------------------------------------------------------------

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(Bytes& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
inline void PutU32BE(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
}
inline void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// The 16 common bytes of a format chunk's body.
inline Bytes FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t bytesPerSecond, uint16_t blockAlign,
                        uint16_t bits) {
    Bytes b;
    PutU16(b, tag);
    PutU16(b, channels);
    PutU32(b, rate);
    PutU32(b, bytesPerSecond);
    PutU16(b, blockAlign);
    PutU16(b, bits);
    return b;
}

inline Bytes PcmFormatBody(uint16_t channels = 1, uint32_t rate = 22050, uint16_t bits = 16) {
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return FormatBody(1, channels, rate, rate * align, align, bits);
}

// The standard seven coefficient pairs of Microsoft ADPCM.
inline const std::vector<std::pair<int16_t, int16_t>>& StandardCoefficients() {
    static const std::vector<std::pair<int16_t, int16_t>> pairs = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                                   {240, 0}, {460, -208}, {392, -232}};
    return pairs;
}

inline Bytes AdpcmFormatBody(uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock,
                             const std::vector<std::pair<int16_t, int16_t>>& pairs = StandardCoefficients(),
                             uint32_t rate = 22050) {
    Bytes b = FormatBody(2, channels, rate, rate * blockAlign / (samplesPerBlock ? samplesPerBlock : 1), blockAlign, 4);
    PutU16(b, static_cast<uint16_t>(4 + 4 * pairs.size()));  // extra size
    PutU16(b, samplesPerBlock);
    PutU16(b, static_cast<uint16_t>(pairs.size()));
    for (const auto& [c1, c2] : pairs) {
        PutU16(b, static_cast<uint16_t>(c1));
        PutU16(b, static_cast<uint16_t>(c2));
    }
    return b;
}

// A RIFF file built chunk by chunk; Bytes() fills in the RIFF size.
struct WavBuilder {
    Bytes file;
    WavBuilder() {
        PutTag(file, "RIFF");
        PutU32(file, 0);
        PutTag(file, "WAVE");
    }
    WavBuilder& Chunk(const char* id, const Bytes& body) {
        PutTag(file, id);
        PutU32(file, static_cast<uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return *this;
    }
    Bytes Build() const {
        Bytes out = file;
        const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
        for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
        return out;
    }
};

inline Bytes SampleBytes(const std::vector<int16_t>& samples) {
    Bytes b;
    for (int16_t s : samples) PutU16(b, static_cast<uint16_t>(s));
    return b;
}

inline std::vector<int16_t> SamplesOf(const Bytes& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return out;
}

// A mono 16-bit PCM WAV of `bytes` bytes of data (a ramp, so copies can be checked).
inline Bytes PcmWav(uint32_t bytes, uint32_t rate = 22050) {
    Bytes data(bytes);
    for (uint32_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
    return WavBuilder().Chunk("fmt ", PcmFormatBody(1, rate)).Chunk("data", data).Build();
}

// An archive image: count, per entry size, offset and name, then the files.
inline Bytes ArchiveImage(const std::vector<std::pair<std::string, Bytes>>& entries) {
    Bytes b;
    PutU32BE(b, static_cast<uint32_t>(entries.size()));
    uint32_t offset = 0;
    for (const auto& [name, file] : entries) {
        PutU32BE(b, static_cast<uint32_t>(file.size()));
        PutU32BE(b, offset);
        b.insert(b.end(), name.begin(), name.end());
        b.push_back(0);
        offset += static_cast<uint32_t>(file.size());
    }
    for (const auto& entry : entries) b.insert(b.end(), entry.second.begin(), entry.second.end());
    return b;
}

// A pool block holding a copy of bytes, for loads that take ownership.
inline void* PoolCopy(const Bytes& bytes) {
    void* block = PoolAlloc(static_cast<uint32_t>(bytes.size()), 0);
    if (block != nullptr) std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

// A fresh fake host installed as the current one, sound state cleared; puts everything back afterwards.
class SoundHostTest : public ::testing::Test {
protected:
    FakeAudioHost host;

    void SetUp() override { SoundTestReset(&host); }
    void TearDown() override {
        SoundShutdown();
        SoundState = SoundDevice{};
        HostSetCurrent(nullptr);
        OptionValuesReset();
    }
};

// The device opened on the fake host, with its opening calls forgotten.
class SoundTest : public SoundHostTest {
protected:
    void SetUp() override {
        SoundHostTest::SetUp();
        SoundConfigure(2, 16, 22050);
        ASSERT_TRUE(SoundStart());
        host.calls.clear();
    }

    // Loads a mono 16-bit PCM sound lasting `ms` milliseconds.
    void LoadSound(int slot, uint32_t ms) {
        const Bytes wav = PcmWav(44100 * ms / 1000);
        ASSERT_TRUE(SoundLoad(slot, PoolCopy(wav), static_cast<uint32_t>(wav.size()), true)) << slot;
    }
    void Advance(uint32_t ms) { host.now += ms; }
    size_t Writes() const { return host.Calls(AudioCall::Write).size(); }
};
