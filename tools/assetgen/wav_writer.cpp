// WAV files (16-bit PCM and Microsoft ADPCM), our ADPCM encoder, and the sound archive.
#include "assetgen/assetgen.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The standard Microsoft ADPCM tables.
const int AdpcmAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
// Coefficients are in 1/256 units. Pair 0 (256, 0) repeats the previous sample and pair 1 (512,
// -256) continues a straight line, so 90, 100 predicts 110.
const int AdpcmCoefficient1[7] = {256, 512, 0, 192, 240, 460, 392};
const int AdpcmCoefficient2[7] = {0, -256, 0, 64, 0, -208, -232};
const int AdpcmBlockAlign = 512;

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

void PutU32BE(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// RIFF header plus the first 16 bytes of the format chunk.
void PutWaveStart(std::vector<uint8_t>& out, uint32_t fmtSize, uint16_t tag, uint32_t bytesPerSecond,
                  uint16_t blockAlign, uint16_t bits, uint32_t rate = AssetSampleRate) {
    PutTag(out, "RIFF");
    PutU32(out, 0);  // filled in by PutWaveEnd
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, fmtSize);
    PutU16(out, tag);
    // One channel, which is why callers count one sample per frame.
    PutU16(out, 1);
    PutU32(out, rate);
    PutU32(out, bytesPerSecond);
    PutU16(out, blockAlign);
    PutU16(out, bits);
}

// Must be the last call on a finished file, since it measures the whole buffer. The RIFF size
// leaves out the 8 bytes of its own tag and size field. It counts the pad byte, which the data
// chunk's size, written earlier, does not.
void PutWaveEnd(std::vector<uint8_t>& out) {
    if (out.size() % 2) out.push_back(0);  // RIFF chunks are word-aligned
    uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
}

// s1 is the latest decoded sample and s2 the one before it. delta is the current step, kept at 16
// or more, so dividing by it is safe from zero.
struct AdpcmState {
    int s1, s2, delta;
};

// Encodes one sample as a nibble and updates the state exactly as the decoder will.
int EncodeNibble(AdpcmState& st, int c1, int c2, int sample) {
    // Predicts from decoded samples, not the originals, so rounding errors don't drift between
    // encoder and decoder. With s1 100, s2 90, pair 1 and delta 16, a sample of 150 is predicted
    // as 110, gives n = 3 and decodes to 158.
    int predict = (st.s1 * c1 + st.s2 * c2) >> 8;
    int diff = sample - predict;
    // Round to the nearest step.
    int n = diff >= 0 ? (diff + st.delta / 2) / st.delta : -((-diff + st.delta / 2) / st.delta);
    n = std::clamp(n, -8, 7);
    int out = std::clamp(predict + n * st.delta, -32768, 32767);
    st.s2 = st.s1;
    st.s1 = out;
    // The mask turns a negative n into the table's upper half: -1 reads entry 15 and -8 reads
    // entry 8. Small nibbles shrink the step, large ones grow it.
    st.delta = static_cast<int16_t>((AdpcmAdaptation[n & 15] * st.delta) >> 8);
    if (st.delta < 16) st.delta = 16;
    return n & 15;
}

// The error of encoding a block's samples with a predictor, for choosing one.
long long TrialError(const int16_t* x, int count, int p, int delta) {
    // Starts from the same state as the real pass, so the trial gives the same decoded samples.
    // Needs at least two samples.
    AdpcmState st{x[1], x[0], delta};
    long long err = 0;
    for (int i = 2; i < count; ++i) {
        EncodeNibble(st, AdpcmCoefficient1[p], AdpcmCoefficient2[p], x[i]);
        long long d = st.s1 - x[i];
        err += d * d;
    }
    return err;
}

}  // namespace

// The 7 header bytes are the predictor, the step and two whole samples; each byte after them holds
// two more. 512 bytes give 505 * 2 + 2 = 1012 samples.
int AdpcmSamplesPerBlock(int blockAlign) { return (blockAlign - 7) * 2 + 2; }

std::vector<uint8_t> AdpcmEncode(const std::vector<int16_t>& samples, int blockAlign) {
    std::vector<uint8_t> out;
    const int perBlock = AdpcmSamplesPerBlock(blockAlign);
    std::vector<int16_t> x = samples;
    // A block header always stores two samples, so empty or one-sample input is filled with zeros.
    if (x.size() < 2) x.resize(2, 0);
    // An odd tail leaves one spare nibble: pad with the last sample.
    if ((x.size() - 2) % 2) x.push_back(x.back());
    // perBlock and the padded length are both even, so each block has an even count. The last
    // block is only as long as its samples need: 5 samples become 6 and take 7 + 2 = 9 bytes.
    for (size_t start = 0; start < x.size(); start += perBlock) {
        int count = static_cast<int>(std::min<size_t>(perBlock, x.size() - start));
        if (count < 2) {  // never happens after padding, but keep blocks whole
            break;
        }
        const int16_t* b = &x[start];
        // Initial step from the first few differences.
        int sum = 0, n = std::min(count - 1, 16);
        for (int i = 1; i <= n; ++i) sum += std::abs(b[i] - b[i - 1]);
        // Half the mean absolute difference: a sum of 3200 over 16 differences gives 100.
        int delta = std::max(16, sum / std::max(n, 1) / 2);
        int best = 0;
        long long bestErr = LLONG_MAX;
        for (int p = 0; p < 7; ++p) {
            long long e = TrialError(b, count, p, delta);
            // On a tie the lower index wins, so silence uses predictor 0.
            if (e < bestErr) bestErr = e, best = p;
        }
        out.push_back(static_cast<uint8_t>(best));
        PutU16(out, static_cast<uint16_t>(delta));
        PutU16(out, static_cast<uint16_t>(b[1]));  // sample 1
        PutU16(out, static_cast<uint16_t>(b[0]));  // sample 2, played first
        // Restarting from the header values lets each block decode without the one before.
        AdpcmState st{b[1], b[0], delta};
        for (int i = 2; i < count; i += 2) {
            // The earlier sample goes in the high nibble and must be encoded first, because each
            // call moves the state on.
            int hi = EncodeNibble(st, AdpcmCoefficient1[best], AdpcmCoefficient2[best], b[i]);
            int lo = i + 1 < count ? EncodeNibble(st, AdpcmCoefficient1[best], AdpcmCoefficient2[best], b[i + 1]) : 0;
            out.push_back(static_cast<uint8_t>((hi << 4) | lo));
        }
    }
    return out;
}

std::vector<uint8_t> WavPcmBytes(const std::vector<int16_t>& samples, uint32_t rate) {
    std::vector<uint8_t> out;
    PutWaveStart(out, 16, 1, rate * 2, 2, 16, rate);
    PutTag(out, "data");
    PutU32(out, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
    PutWaveEnd(out);
    return out;
}

std::vector<uint8_t> WavAdpcmBytes(const std::vector<int16_t>& samples) {
    const int perBlock = AdpcmSamplesPerBlock(AdpcmBlockAlign);
    std::vector<uint8_t> data = AdpcmEncode(samples, AdpcmBlockAlign);
    std::vector<uint8_t> out;
    // Multiplies before dividing, because 512 / 1012 alone would be zero in integers.
    const uint32_t bytesPerSecond =
        static_cast<uint32_t>(static_cast<long long>(AssetSampleRate) * AdpcmBlockAlign / perBlock);
    // 50 is the 16 common bytes, the 2-byte extra size and 32 extra bytes: two 16-bit counts and
    // seven coefficient pairs.
    PutWaveStart(out, 50, 2, bytesPerSecond, AdpcmBlockAlign, 4);
    PutU16(out, 32);  // extra format bytes
    PutU16(out, static_cast<uint32_t>(perBlock));
    PutU16(out, 7);
    for (int i = 0; i < 7; ++i) {
        PutU16(out, static_cast<uint16_t>(AdpcmCoefficient1[i]));
        PutU16(out, static_cast<uint16_t>(AdpcmCoefficient2[i]));
    }
    // The "fact" chunk gives the true sample count (the last block is padded).
    PutTag(out, "fact");
    PutU32(out, 4);
    PutU32(out, static_cast<uint32_t>(samples.size()));
    PutTag(out, "data");
    PutU32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    PutWaveEnd(out);
    return out;
}

// Writes a big-endian table of size, offset and zero-terminated name, then the file data in the
// same order. Offsets count from the first data byte, not the archive's start: files of 10 and 20
// bytes get 0 and 10. files needs an entry for every name.
std::vector<uint8_t> ArchiveBytes(const std::vector<std::string>& names,
                                  const std::vector<std::vector<uint8_t>>& files) {
    std::vector<uint8_t> out;
    PutU32BE(out, static_cast<uint32_t>(names.size()));
    uint32_t offset = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        PutU32BE(out, static_cast<uint32_t>(files[i].size()));
        PutU32BE(out, offset);
        out.insert(out.end(), names[i].begin(), names[i].end());
        out.push_back(0);
        offset += static_cast<uint32_t>(files[i].size());
    }
    for (const auto& f : files) out.insert(out.end(), f.begin(), f.end());
    return out;
}
