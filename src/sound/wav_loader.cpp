// WAV loading: the RIFF header and chunk walk, PCM copy and the Microsoft ADPCM decoder.
//
// Every number and offset comes from a file, so each read is checked against
// the bytes of the image before it is made.
#include <cstring>

#include "core/memory_pool.h"
#include "core/text_bytes.h"
#include "sound/sound.h"

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatAdpcm = 2;

// The standard Microsoft ADPCM step adaptation, indexed by the nibble.
constexpr int32_t AdaptationTable[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                         768, 614, 512, 409, 307, 230, 230, 230};

// A WAV image being read: every access checks its range first.
struct Image {
    const uint8_t* bytes;
    uint32_t length;

    bool Has(uint64_t position, uint64_t count) const { return position + count <= length; }
    bool IsTag(uint32_t position, const char* tag) const { return std::memcmp(bytes + position, tag, 4) == 0; }
};

struct Chunk {
    uint32_t position = 0;  // of the chunk's id
    uint32_t size = 0;
    bool found = false;
};

// Finds the sample data: chunks from the end of the format chunk on, each
// skipped by 8 + its size, until one called "data" starts below the search
// limit. Its bytes must all be in the image.
Chunk FindDataChunk(const Image& image, uint32_t formatSize) {
    Chunk chunk;
    uint64_t position = 20ull + formatSize;
    while (position < SoundDataSearchLimit && image.Has(position, 8)) {
        const uint32_t at = static_cast<uint32_t>(position);
        const uint32_t size = LoadU32LE(image.bytes + at + 4);
        if (image.IsTag(at, "data")) {
            if (image.Has(at + 8ull, size)) chunk = Chunk{at, size, true};
            return chunk;
        }
        position += 8ull + size;
    }
    return chunk;
}

// Walks the chunks from position 12 within the RIFF size to find the format
// and data chunks of an ADPCM file.
void FindAdpcmChunks(const Image& image, Chunk* format, Chunk* data) {
    const uint32_t riffSize = LoadU32LE(image.bytes + 4);
    uint64_t position = 12;
    uint64_t walked = 8;
    while (walked < riffSize && image.Has(position, 8)) {
        const uint32_t at = static_cast<uint32_t>(position);
        const uint32_t size = LoadU32LE(image.bytes + at + 4);
        if (image.Has(at + 8ull, size)) {
            if (!format->found && image.IsTag(at, "fmt ")) *format = Chunk{at, size, true};
            if (!data->found && image.IsTag(at, "data")) *data = Chunk{at, size, true};
        }
        position += 8ull + size;
        walked += 8ull + size;
    }
}

// Reads the ADPCM part of a format chunk: samples per block and the
// coefficient pairs (at most AdpcmMaxCoefficients kept, all within the chunk).
bool ReadAdpcmFormat(const Image& image, const Chunk& chunk, AdpcmFormat* format) {
    const uint32_t at = chunk.position + 8;
    if (chunk.size < 22) return false;
    format->samplesPerBlock = LoadU16LE(image.bytes + at + 18);
    uint32_t count = LoadU16LE(image.bytes + at + 20);
    if (count > AdpcmMaxCoefficients) count = AdpcmMaxCoefficients;
    if (22ull + 4ull * count > chunk.size) count = (chunk.size - 22) / 4;
    if (count == 0) return false;  // there must be a pair 0 to fall back on
    format->coefficientCount = static_cast<uint16_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        format->coefficients[i][0] = static_cast<int16_t>(LoadU16LE(image.bytes + at + 22 + 4 * i));
        format->coefficients[i][1] = static_cast<int16_t>(LoadU16LE(image.bytes + at + 24 + 4 * i));
    }
    return true;
}

// Whole seconds of playing time, in milliseconds, so that a sound shorter
// than a second never holds off the next request. A format that gives no
// rate counts as 0.
uint32_t DurationOf(const SoundSlot& s) {
    uint64_t seconds = 0;
    if (s.bytesPerSecond != 0) {
        seconds = s.dataLength / s.bytesPerSecond;
    } else if (s.bitsPerSample >= 8 && s.sampleRate != 0) {
        seconds = (s.dataLength / (s.bitsPerSample / 8u)) / s.sampleRate;
    }
    const uint64_t ms = seconds * 1000;
    return ms > 0x7FFFFFFFull ? 0x7FFFFFFFu : static_cast<uint32_t>(ms);
}

int16_t Clamp16(int32_t v) {
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return static_cast<int16_t>(v);
}

// Decodes one block of bytes into out (count samples per channel).
void DecodeBlock(const AdpcmFormat& f, const uint8_t* block, uint32_t count, int16_t* out) {
    const uint32_t channels = f.channels;
    int32_t c1[2], c2[2], delta[2], s1[2], s2[2];
    for (uint32_t ch = 0; ch < channels; ++ch) {
        uint32_t predictor = block[ch];
        if (predictor >= f.coefficientCount) predictor = 0;
        c1[ch] = f.coefficients[predictor][0];
        c2[ch] = f.coefficients[predictor][1];
        delta[ch] = static_cast<int16_t>(LoadU16LE(block + channels + 2 * ch));
        s1[ch] = static_cast<int16_t>(LoadU16LE(block + 3 * channels + 2 * ch));
        s2[ch] = static_cast<int16_t>(LoadU16LE(block + 5 * channels + 2 * ch));
    }

    // The block's first two samples per channel are the header's, older first.
    const uint32_t total = count * channels;
    uint32_t written = 0;
    for (uint32_t ch = 0; ch < channels && written < total; ++ch) out[written++] = static_cast<int16_t>(s2[ch]);
    for (uint32_t ch = 0; ch < channels && written < total; ++ch) out[written++] = static_cast<int16_t>(s1[ch]);

    // Then two nibbles a byte, high first, the channels taking turns.
    const uint8_t* nibbles = block + 7 * channels;
    uint32_t ch = 0;
    for (uint32_t i = 0; written < total; ++i) {
        const uint8_t byte = nibbles[i / 2];
        const int32_t raw = (i % 2 == 0) ? (byte >> 4) : (byte & 15);
        const int32_t n = raw >= 8 ? raw - 16 : raw;
        const int64_t weighted = static_cast<int64_t>(s1[ch]) * c1[ch] + static_cast<int64_t>(s2[ch]) * c2[ch];
        const int32_t prediction = static_cast<int32_t>(weighted >> 8);
        const int16_t sample = Clamp16(prediction + n * delta[ch]);
        out[written++] = sample;
        int32_t next = static_cast<int16_t>((AdaptationTable[raw] * delta[ch]) >> 8);
        if (next < 16) next = 16;
        delta[ch] = next;
        s2[ch] = s1[ch];
        s1[ch] = sample;
        ch = (ch + 1) % channels;
    }
}

}  // namespace

uint32_t AdpcmBlockSamples(const AdpcmFormat& format, uint32_t bytes) {
    const uint32_t channels = format.channels;
    if (channels == 0 || bytes < 7 * channels) return 0;
    const uint32_t natural = (2 * bytes - 14 * channels) / channels + 2;
    return natural < format.samplesPerBlock ? natural : format.samplesPerBlock;
}

uint32_t AdpcmSampleCount(const AdpcmFormat& format, uint32_t length) {
    if (format.blockAlign == 0) return 0;
    const uint64_t full = length / format.blockAlign;
    const uint64_t count =
        full * AdpcmBlockSamples(format, format.blockAlign) + AdpcmBlockSamples(format, length % format.blockAlign);
    return count > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(count);
}

uint32_t AdpcmDecode(const AdpcmFormat& format, const uint8_t* data, uint32_t length, int16_t* out, uint32_t capacity) {
    if (format.channels < 1 || format.channels > 2 || format.blockAlign == 0 || format.coefficientCount == 0 ||
        format.coefficientCount > AdpcmMaxCoefficients) {
        return 0;
    }
    uint32_t done = 0;
    for (uint32_t at = 0; at < length && done < capacity; at += format.blockAlign) {
        const uint32_t bytes = length - at < format.blockAlign ? length - at : format.blockAlign;
        uint32_t count = AdpcmBlockSamples(format, bytes);
        if (count > capacity - done) count = capacity - done;
        if (count == 0) continue;
        DecodeBlock(format, data + at, count, out + static_cast<size_t>(done) * format.channels);
        done += count;
    }
    return done;
}

namespace {

const char* loadFailure = nullptr;

bool Refuse(const char* why) {
    loadFailure = why;
    return false;
}

}  // namespace

const char* SoundLoadFailure() { return loadFailure ? loadFailure : "not loaded"; }

bool SoundLoad(int slot, const void* image, uint32_t length, bool owned) {
    // The image is handed over when owned: it goes back to the pool however the load ends.
    struct Release {
        const void* image;
        bool owned;
        ~Release() {
            if (owned) PoolFree(const_cast<void*>(image));
        }
    } release{image, owned};

    loadFailure = nullptr;
    if (slot < 0 || slot >= SoundSlotCount) return Refuse("no such sound slot");
    if (!SoundState.on) return true;
    SoundRelease(slot);
    SoundSlot& s = SoundSlots[slot];
    if (image == nullptr) return Refuse("no bytes");

    const Image file{static_cast<const uint8_t*>(image), length};
    if (!file.Has(0, 36)) return Refuse("shorter than a WAV header");
    s.formatTag = LoadU16LE(file.bytes + 20);
    s.channels = LoadU16LE(file.bytes + 22);
    s.sampleRate = LoadU32LE(file.bytes + 24);
    s.bytesPerSecond = LoadU32LE(file.bytes + 28);
    s.blockAlign = LoadU16LE(file.bytes + 32);
    s.bitsPerSample = LoadU16LE(file.bytes + 34);
    if (s.formatTag != FormatPcm && s.formatTag != FormatAdpcm) return Refuse("neither PCM nor ADPCM");

    Chunk data = FindDataChunk(file, LoadU32LE(file.bytes + 16));
    if (!data.found) return Refuse("no data chunk in its first 4096 bytes");

    PoolFree(s.sampleBlock);
    s.sampleBlock = nullptr;

    AdpcmFormat* adpcm = nullptr;
    static AdpcmFormat adpcmFormat;  // 4 kB of coefficients: kept off the stack
    if (s.formatTag == FormatAdpcm) {
        Chunk format;
        Chunk adpcmData;
        FindAdpcmChunks(file, &format, &adpcmData);
        if (!format.found) return Refuse("no format chunk");
        if (adpcmData.found) data = adpcmData;
        adpcm = &adpcmFormat;
        *adpcm = AdpcmFormat{};
        if (!ReadAdpcmFormat(file, format, adpcm)) return Refuse("a damaged ADPCM format");
        if (s.channels < 1 || s.channels > 2 || s.blockAlign == 0) return Refuse("an ADPCM layout it cannot decode");
        adpcm->channels = s.channels;
        adpcm->blockAlign = s.blockAlign;
        const uint64_t bytes = uint64_t{AdpcmSampleCount(*adpcm, data.size)} * s.channels * 2;
        if (bytes > 0xFFFFFFFFull) return Refuse("too long to decode");
        s.dataLength = static_cast<uint32_t>(bytes);
    } else {
        s.dataLength = data.size;
    }
    s.dataOffset = data.position + 8;

    uint8_t* block = static_cast<uint8_t*>(PoolAlloc(s.dataLength, PoolKeep));
    if (block == nullptr) return Refuse("not enough memory for its samples");
    if (adpcm == nullptr) {
        MemCopy(block, file.bytes + s.dataOffset, s.dataLength);
    } else {
        const uint32_t samples = s.dataLength / (2u * s.channels);
        const uint32_t decoded =
            AdpcmDecode(*adpcm, file.bytes + s.dataOffset, data.size, reinterpret_cast<int16_t*>(block), samples);
        if (decoded < samples) {  // cannot happen with a count from the same format; never play stale bytes
            MemFill(block + decoded * 2u * s.channels, 0, (samples - decoded) * 2u * s.channels);
        }
        s.blockAlign = 2;
        s.bytesPerSecond = 2 * s.sampleRate;
        s.bitsPerSample = 16;
    }
    s.sampleBlock = block;

    s.duration = DurationOf(s);
    s.waveHeader = SoundWaveHeader{block, s.dataLength, true};
    s.loop = false;
    s.priority = 0;
    s.endTime = 0;
    s.loaded = true;
    return true;
}
