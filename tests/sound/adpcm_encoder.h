// A small Microsoft ADPCM encoder for tests: mono or stereo, standard coefficients, best predictor per block.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace adpcm_test {

inline const int AdaptTable[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
inline const int StandardPairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};

struct ChannelState {
    int c1 = 256, c2 = 0, delta = 16, s1 = 0, s2 = 0;

    // Picks the nibble nearest to the sample, then updates as a decoder would.
    int Encode(int sample, int* decoded) {
        const int prediction = (s1 * c1 + s2 * c2) >> 8;
        int error = sample - prediction;
        int n = error >= 0 ? (error + delta / 2) / delta : -((-error + delta / 2) / delta);
        if (n > 7) n = 7;
        if (n < -8) n = -8;
        int value = prediction + n * delta;
        if (value > 32767) value = 32767;
        if (value < -32768) value = -32768;
        int next = static_cast<int16_t>((AdaptTable[n & 15] * delta) >> 8);
        delta = next < 16 ? 16 : next;
        s2 = s1;
        s1 = value;
        *decoded = value;
        return n & 15;
    }
};

// Encodes one channel's samples [from, from + count) with every predictor and
// returns the index with the smallest squared error.
inline int BestPredictor(const std::vector<int16_t>& samples, int channels, int channel, size_t from, size_t count,
                         int initialDelta) {
    int best = 0;
    double bestError = std::numeric_limits<double>::max();
    for (int p = 0; p < 7; ++p) {
        ChannelState st{StandardPairs[p][0], StandardPairs[p][1], initialDelta,
                        samples[(from + 1) * channels + channel], samples[from * channels + channel]};
        double error = 0;
        for (size_t i = 2; i < count; ++i) {
            int decoded = 0;
            const int x = samples[(from + i) * channels + channel];
            st.Encode(x, &decoded);
            error += static_cast<double>(x - decoded) * (x - decoded);
        }
        if (error < bestError) {
            bestError = error;
            best = p;
        }
    }
    return best;
}

inline void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Encodes interleaved samples into blocks of blockAlign bytes; the last block
// holds what is left (whole bytes of nibbles).
inline std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, int channels, int blockAlign) {
    const size_t frames = samples.size() / channels;
    const size_t perBlock = static_cast<size_t>((2 * blockAlign - 14 * channels) / channels + 2);
    std::vector<uint8_t> out;
    for (size_t from = 0; from + 2 <= frames; from += perBlock) {
        size_t count = frames - from < perBlock ? frames - from : perBlock;
        // Whole bytes only: mono needs an even count of nibbles.
        if (channels == 1 && (count - 2) % 2 != 0) --count;
        ChannelState st[2];
        for (int ch = 0; ch < channels; ++ch) {
            const int first = samples[from * channels + ch];
            const int second = samples[(from + 1) * channels + ch];
            int delta = std::abs(second - first) / 2;
            if (delta < 16) delta = 16;
            const int p = BestPredictor(samples, channels, ch, from, count, delta);
            st[ch] = ChannelState{StandardPairs[p][0], StandardPairs[p][1], delta, second, first};
            out.push_back(static_cast<uint8_t>(p));
        }
        for (int ch = 0; ch < channels; ++ch) Put16(out, st[ch].delta);
        for (int ch = 0; ch < channels; ++ch) Put16(out, st[ch].s1);
        for (int ch = 0; ch < channels; ++ch) Put16(out, st[ch].s2);
        int pending = -1;
        for (size_t i = 2; i < count; ++i) {
            for (int ch = 0; ch < channels; ++ch) {
                int decoded = 0;
                const int nibble = st[ch].Encode(samples[(from + i) * channels + ch], &decoded);
                if (pending < 0) {
                    pending = nibble;
                } else {
                    out.push_back(static_cast<uint8_t>((pending << 4) | nibble));
                    pending = -1;
                }
            }
        }
    }
    return out;
}

}  // namespace adpcm_test
