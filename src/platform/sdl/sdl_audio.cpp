// The SDL audio device: its callback, its sleep through silence and its wake-up.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio_mix.h"
#include "platform/sdl/sdl_quiet.h"

namespace {

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t NowMs() { return static_cast<uint32_t>(NowNs() / 1000000LL); }

}  // namespace

struct SdlAudioState {
    SDL_AudioDeviceID audio = 0;  // the SDL device while awake, 0 while asleep or closed
    bool open = false;            // Open succeeded: the program sees an open device
    bool started = false;
    std::string name;  // the device opened (empty: the system's default)
    SDL_AudioSpec spec{};
    uint32_t quietSince = 0;  // when there was last something to play
    unsigned long sleeps = 0;
    unsigned long wakes = 0;
    int64_t wakeNsMost = 0;   // the slowest reopening so far
    int64_t sleepNsMost = 0;  // the longest the main thread spent putting it to sleep
    std::thread closer;       // closes the device going to sleep
    std::string failure;      // SDL's reason when no device would open
    // The callback's side; `lock` guards it against the program's thread.
    std::mutex lock;
    AudioMix mix;

    static void Callback(void* self, Uint8* stream, int length) {
        SdlAudioState& s = *static_cast<SdlAudioState*>(self);
        std::lock_guard<std::mutex> hold(s.lock);
        const int frameBytes = (s.mix.format.bitsPerSample / 8) * (s.mix.format.channels == 2 ? 2 : 1);
        AudioMixRender(&s.mix, stream, static_cast<uint32_t>(length / frameBytes));
    }

    // Waits for the device going to sleep to be closed. SDL's table of open
    // devices is not to be changed from two threads at once, so this comes
    // before any opening.
    void CloserJoin() {
        if (closer.joinable()) closer.join();
    }

    // Opens the SDL device with the format Open asked for and starts it.
    // Quietly: see QuietStandardError.
    bool DeviceOpen() {
        CloserJoin();
        QuietStandardError quiet;
        SDL_AudioSpec have{};
        audio = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &spec, &have, 0);
        if (!audio) {
            failure = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(audio, 0);
        return true;
    }

    // Opens a sleeping device again, counting how long it took.
    bool Wake() {
        const int64_t start = NowNs();
        if (!DeviceOpen()) return false;
        const int64_t took = NowNs() - start;
        if (took > wakeNsMost) wakeNsMost = took;
        ++wakes;
        quietSince = NowMs();
        return true;
    }

    bool Busy() {
        std::lock_guard<std::mutex> hold(lock);
        return AudioMixBusy(mix);
    }
};

SdlAudio::SdlAudio() : state_(std::make_unique<SdlAudioState>()) {}

SdlAudio::~SdlAudio() { Close(); }

void SdlAudio::Close() {
    SdlAudioState& s = *state_;
    s.CloserJoin();
    if (s.audio) {
        QuietStandardError quiet;
        SDL_CloseAudioDevice(s.audio);
        s.audio = 0;
    }
    s.open = false;
}

uint32_t SdlAudio::DeviceCount() {
    SdlAudioState& s = *state_;
    if (!s.started) {
        QuietStandardError quiet;
        s.started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!s.started) s.failure = SDL_GetError();
    }
    if (!s.started) return 0;
    const int n = SDL_GetNumAudioDevices(0);
    // Some drivers list no devices but still open the default one.
    return n > 0 ? static_cast<uint32_t>(n) : 1;
}

bool SdlAudio::Open(int device, const HostAudioFormat& format) {
    SdlAudioState& s = *state_;
    if (s.open || DeviceCount() == 0 || format.formatTag != 1 || format.channels < 1 || format.channels > 2 ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16))
        return false;
    const char* name = nullptr;
    if (device != HostAudioMapper) {
        name = SDL_GetAudioDeviceName(device, 0);
        if (!name) return false;
    }
    s.name = name ? name : "";
    s.spec = SDL_AudioSpec{};
    s.spec.freq = static_cast<int>(format.samplesPerSec);
    s.spec.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16SYS;
    s.spec.channels = static_cast<Uint8>(format.channels);
    s.spec.samples = 256;  // about 12 ms at 22050 Hz, so a play is heard at once
    s.spec.callback = &SdlAudioState::Callback;
    s.spec.userdata = &s;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        AudioMixOpen(&s.mix, format);
    }
    if (!s.DeviceOpen()) return false;
    s.open = true;
    s.quietSince = NowMs();
    return true;
}

uint32_t SdlAudio::Support() const { return state_->open ? (HostAudioVolume | HostAudioLRVolume) : 0; }

bool SdlAudio::SetVolume(uint32_t volume) {
    SdlAudioState& s = *state_;
    if (!s.open) return false;
    std::lock_guard<std::mutex> hold(s.lock);
    s.mix.volume = volume;
    return true;
}

bool SdlAudio::Write(const void* data, uint32_t length) {
    SdlAudioState& s = *state_;
    if (!s.open || (!data && length)) return false;
    if (length == 0) return true;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        AudioMixWrite(&s.mix, data, length);
    }
    // Asleep: wake the device. The samples are queued already, so the sound
    // starts with its first one.
    if (!s.audio && !s.Wake()) return false;
    s.quietSince = NowMs();
    return true;
}

void SdlAudio::Reset() {
    SdlAudioState& s = *state_;
    std::lock_guard<std::mutex> hold(s.lock);
    AudioMixReset(&s.mix);
}

void SdlAudio::SetMusic(HostMusicSource* source) {
    SdlAudioState& s = *state_;
    std::lock_guard<std::mutex> hold(s.lock);
    s.mix.music = source;
}

void SdlAudio::Lock() { state_->lock.lock(); }
void SdlAudio::Unlock() { state_->lock.unlock(); }

void SdlAudio::Idle() {
    SdlAudioState& s = *state_;
    if (!s.open) return;
    const uint32_t now = NowMs();
    if (s.Busy()) {
        s.quietSince = now;
        if (!s.audio) s.Wake();  // music starting again wakes a sleeping device
        return;
    }
    if (!s.audio || now - s.quietSince < SdlAudioSleepMs) return;
    // Closing waits for SDL's audio thread to end, 30 to 45 ms: a frame
    // or two. A short-lived thread of our own does the waiting.
    const int64_t start = NowNs();
    s.CloserJoin();
    const SDL_AudioDeviceID closing = s.audio;
    s.audio = 0;
    s.closer = std::thread([closing] { SDL_CloseAudioDevice(closing); });
    const int64_t took = NowNs() - start;
    if (took > s.sleepNsMost) s.sleepNsMost = took;
    ++s.sleeps;
}

uint32_t SdlAudio::SleepDue() const {
    const SdlAudioState& s = *state_;
    if (!s.audio) return 0;
    const uint32_t quiet = NowMs() - s.quietSince;
    return quiet >= SdlAudioSleepMs ? 1 : SdlAudioSleepMs - quiet;
}

bool SdlAudio::Started() const { return state_->started; }

const char* SdlAudio::Failure() const { return state_->failure.c_str(); }

SdlAudioSleepCounts SdlAudio::SleepCounts() const {
    const SdlAudioState& s = *state_;
    return SdlAudioSleepCounts{s.sleeps, s.wakes, static_cast<unsigned long>(s.wakeNsMost / 1000),
                               static_cast<unsigned long>(s.sleepNsMost / 1000)};
}

uint32_t SdlAudio::QueuedBytes() const {
    SdlAudioState& s = *state_;
    std::lock_guard<std::mutex> hold(s.lock);
    const uint32_t frameBytes = (s.mix.format.bitsPerSample / 8u) * (s.mix.format.channels == 2 ? 2u : 1u);
    return AudioMixEffectFrames(s.mix) * frameBytes;
}
