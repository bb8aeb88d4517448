// Audio mixing shared by the hosts: the effect channel as wave-out plays it, the music channel beneath it, and a limiter.
//
// The effect channel plays the buffers written to it in order, each at the
// device volume set when it was written, and a reset drops them: the
// program's one-effect-at-a-time rule lives above, in the sound slots. The
// music channel is pulled from a HostMusicSource, which brings its own volume
// and fades. The sum goes through a peak limiter, so an effect over loud
// music is turned down for a moment instead of clipped. Not thread-safe: a
// host with an audio thread holds its lock around every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host.h"

struct AudioMix {
    HostAudioFormat format{};
    uint32_t volume = 0xFFFFFFFF;  // device volume: left in the low 16 bits, right in the high
    std::vector<int16_t> effect;   // queued effect samples, channels interleaved, volume applied
    size_t effectAt = 0;           // the next one to play
    HostMusicSource* music = nullptr;
    std::vector<int16_t> musicBuffer;  // one block of mono music
    float limiterGain = 1.0f;
};

// What a render put out, for logs and tests: sums of squares of each channel
// before the limiter (per sample, full scale 32768), the largest magnitude put
// out, and how many samples reached full scale.
struct AudioMixLevels {
    double musicSquares = 0;
    double effectSquares = 0;
    double mixSquares = 0;
    uint32_t samples = 0;
    int32_t peak = 0;
    uint32_t clipped = 0;
};

// Starts a mix for a device opened with this PCM format (8 or 16 bits, one or
// two channels): nothing queued, full volume, the music source kept.
void AudioMixOpen(AudioMix* mix, const HostAudioFormat& format);
// Queues length bytes in the device format at the current volume.
void AudioMixWrite(AudioMix* mix, const void* data, uint32_t length);
// Drops every queued effect sample.
void AudioMixReset(AudioMix* mix);
// Effect samples (per channel) still to play.
uint32_t AudioMixEffectFrames(const AudioMix& mix);
// True while the effects or the music have something to play.
bool AudioMixBusy(const AudioMix& mix);
// Writes `frames` frames in the device format into out: the effects plus the
// music, limited; silence where neither plays. Adds to levels when given.
void AudioMixRender(AudioMix* mix, uint8_t* out, uint32_t frames, AudioMixLevels* levels = nullptr);
