// The effect queue, the music beneath it and the limiter over both.
#include "platform/audio_mix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The limiter holds the sum below this (about -1 dBFS) and lets go over
// some 60 ms, too slowly to be heard as a pumping of the music.
constexpr float LimitCeiling = 29200.0f;
// Applied once per sample, not per frame: the gain's distance from 1 shrinks to about 37 percent
// after some 1333 samples, which stereo uses up in half as many frames as mono.
constexpr float LimitRelease = 0.00075f;
constexpr uint32_t MusicBlock = 512;

// Any count other than 2 is treated as mono, so the divisor in AudioMixEffectFrames is never zero.
int Channels(const AudioMix& mix) { return mix.format.channels == 2 ? 2 : 1; }

}  // namespace

// Leaves mix->music alone, so a source attached earlier keeps playing through a reopened device.
void AudioMixOpen(AudioMix* mix, const HostAudioFormat& format) {
    mix->format = format;
    mix->volume = 0xFFFFFFFF;
    mix->effect.clear();
    mix->effectAt = 0;
    mix->limiterGain = 1.0f;
    mix->musicBuffer.assign(MusicBlock, 0);
}

void AudioMixWrite(AudioMix* mix, const void* data, uint32_t length) {
    if (!data || length == 0) return;
    // Drop what has been played before adding, so the queue never grows past what is still to come.
    if (mix->effectAt > 0) {
        mix->effect.erase(mix->effect.begin(), mix->effect.begin() + static_cast<std::ptrdiff_t>(mix->effectAt));
        mix->effectAt = 0;
    }
    // The volume is baked into the samples here, so a later change affects only later writes.
    const uint32_t gains[2] = {mix->volume & 0xFFFF, mix->volume >> 16};
    const int channels = Channels(*mix);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const bool wide = mix->format.bitsPerSample == 16;
    // An odd last byte of 16-bit data is dropped.
    const size_t count = wide ? length / 2 : length;
    const size_t first = mix->effect.size();
    mix->effect.resize(first + count);
    for (size_t i = 0; i < count; ++i) {
        int32_t v;
        if (wide) {
            int16_t s;
            std::memcpy(&s, bytes + 2 * i, 2);
            v = s;
        } else {
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            v = (static_cast<int32_t>(bytes[i]) - 128) * 256;
        }
        // Even samples count as left, so a stereo write must start on a left sample; mono uses the
        // low half of the volume.
        const uint32_t gain = gains[channels == 2 ? i & 1 : 0];
        // The widest product, -32768 * 65535 = -2147450880, still fits in 32 bits, and a gain of
        // 65535 returns the sample unchanged.
        mix->effect[first + i] = static_cast<int16_t>(v * static_cast<int32_t>(gain) / 65535);
    }
}

void AudioMixReset(AudioMix* mix) {
    mix->effect.clear();
    mix->effectAt = 0;
}

uint32_t AudioMixEffectFrames(const AudioMix& mix) {
    return static_cast<uint32_t>((mix.effect.size() - mix.effectAt) / static_cast<size_t>(Channels(mix)));
}

bool AudioMixBusy(const AudioMix& mix) {
    return AudioMixEffectFrames(mix) > 0 || (mix.music != nullptr && mix.music->MusicActive());
}

void AudioMixRender(AudioMix* mix, uint8_t* out, uint32_t frames, AudioMixLevels* levels) {
    const int channels = Channels(*mix);
    const bool wide = mix->format.bitsPerSample == 16;
    if (mix->musicBuffer.size() < MusicBlock) mix->musicBuffer.assign(MusicBlock, 0);
    size_t written = 0;
    while (frames > 0) {
        const uint32_t n = std::min(frames, MusicBlock);
        // When MusicFill returns false the buffer is ignored and the block's music counts as
        // silence.
        const bool music = mix->music != nullptr && mix->music->MusicFill(mix->musicBuffer.data(), n);
        for (uint32_t f = 0; f < n; ++f) {
            const int32_t m = music ? mix->musicBuffer[f] : 0;
            for (int c = 0; c < channels; ++c) {
                // The queue advances per sample, in the interleaved order of the writes; once it
                // runs dry the effect adds 0.
                const int32_t e = mix->effectAt < mix->effect.size() ? mix->effect[mix->effectAt++] : 0;
                const float sum = static_cast<float>(m + e);
                const float size = std::fabs(sum);
                // Gain drops at once but recovers gradually. Music 30000 plus effect 20000 gives
                // 50000, so the gain becomes 0.584 and 29200 goes out. Both channels share this
                // gain, so a peak in one also lowers the other.
                if (size * mix->limiterGain > LimitCeiling)
                    mix->limiterGain = LimitCeiling / size;
                else
                    mix->limiterGain += (1.0f - mix->limiterGain) * LimitRelease;
                int32_t v = static_cast<int32_t>(std::lrint(sum * mix->limiterGain));
                v = std::clamp(v, -32767, 32767);
                if (levels) {
                    levels->musicSquares += static_cast<double>(m) * m;
                    levels->effectSquares += static_cast<double>(e) * e;
                    levels->mixSquares += static_cast<double>(v) * v;
                    ++levels->samples;
                    levels->peak = std::max(levels->peak, v < 0 ? -v : v);
                    if (v >= 32767 || v <= -32767) ++levels->clipped;
                }
                if (wide) {
                    const int16_t s = static_cast<int16_t>(v);
                    std::memcpy(out + written, &s, 2);
                    written += 2;
                } else {
                    // Back to unsigned 8-bit: -32767 gives 0, 0 gives 128 and 32767 gives 255.
                    out[written++] = static_cast<uint8_t>((v >> 8) + 128);
                }
            }
        }
        frames -= n;
    }
    // Once the queue has played out, start it again from the front.
    if (mix->effectAt >= mix->effect.size()) AudioMixReset(mix);
}
