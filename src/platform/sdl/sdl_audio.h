// The desktop host's audio: an SDL device whose callback mixes the effect channel and the music, and that sleeps through silence.
//
// SDL's audio thread wakes some 90 times a second even with nothing to play
// (a paused device too), so after SdlAudioSleepMs with neither an effect nor
// music to play the device is closed, and the next effect, or music that
// starts again, opens it before anything is heard. The program sees an open
// device throughout. This header does not include SDL.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host.h"

// How often the sound device went to sleep after a silence and woke for a
// sound, and the longest wake-up (opening the device again) and going to
// sleep (closing it) in microseconds.
struct SdlAudioSleepCounts {
    unsigned long sleeps = 0;
    unsigned long wakes = 0;
    unsigned long wakeMicrosMost = 0;
    unsigned long sleepMicrosMost = 0;  // the longest the main thread spent sending it to sleep
};

constexpr uint32_t SdlAudioSleepMs = 1000;

struct SdlAudioState;

class SdlAudio {
public:
    SdlAudio();
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Closes the device for good (the program then sees none).
    void Close();
    // The Host operations of the same names.
    uint32_t DeviceCount();
    bool Open(int device, const HostAudioFormat& format);
    uint32_t Support() const;
    bool SetVolume(uint32_t volume);
    bool Write(const void* data, uint32_t length);
    void Reset();
    void SetMusic(HostMusicSource* source);
    void Lock();
    void Unlock();

    // At every turn of the main loop: sends a device that has had nothing to
    // play for SdlAudioSleepMs to sleep, and wakes a sleeping one for music.
    void Idle();
    // Milliseconds until Idle will put the device to sleep (0: none awake).
    uint32_t SleepDue() const;
    // SDL's audio part was started (the host's SDL_Quit covers it).
    bool Started() const;
    const char* Failure() const;
    SdlAudioSleepCounts SleepCounts() const;
    // Bytes of effect samples queued and not yet played.
    uint32_t QueuedBytes() const;

private:
    std::unique_ptr<SdlAudioState> state_;
};
