// SDL host, its life: making and ending the host, its clock and sleeps, and the audio calls handed to the
// device (sdl_audio.cpp). The window is in sdl_window.cpp, the input in sdl_input.cpp.
#include "platform/sdl/sdl_host.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/sdl/sdl_host_state.h"
#include "platform/sdl/sdl_quiet.h"

SdlHost::SdlHost(const HostOptions& options) : state_(std::make_unique<SdlHostState>()) {
    state_->options = options;
    // The quit signals are the game's own (platform/quit_signals.h): SDL's handlers
    // would take SIGINT and SIGTERM only, and leave SIGHUP and SIGQUIT to kill it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (options.desktopId) {
        // The window's class on X11 and its app ID on Wayland name the desktop
        // entry, so docks and task lists show the game's own icon. A class the
        // player set in the environment is kept.
        setenv("SDL_VIDEO_X11_WMCLASS", options.desktopId, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.desktopId, 0);
    }
}

SdlHost::~SdlHost() {
    state_->UnwatchInput();
    SdlGamepadsStop(&state_->pads);
#ifdef ZK_X11_CHECKS
    state_->x11.Stop();
#endif
    if (state_->texture) SDL_DestroyTexture(state_->texture);
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    if (state_->window) SDL_DestroyWindow(state_->window);
    state_->sound.Close();  // before SDL's audio part ends
    if (state_->videoStarted || state_->sound.Started()) SDL_Quit();
}

void SdlHost::SetModulePath(const std::string& path) { state_->modulePath = path; }

const char* SdlHost::ModulePath() { return state_->modulePath.c_str(); }

uint32_t SdlHost::TickCount() { return state_->Tick(); }

void SdlHost::Sleep(uint32_t ms) {
    timespec request{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec left{};
    while (nanosleep(&request, &left) != 0 && errno == EINTR) request = left;
}

void SdlHost::SleepUntil(uint32_t tick) {
    SdlHostState& s = *state_;
    const int64_t elapsed = MonotonicNs() - s.clockStart;
    const uint32_t now = static_cast<uint32_t>(elapsed / 1000000LL);
    const int32_t ahead = static_cast<int32_t>(tick - now);
    if (ahead <= 0 || ahead >= 300000) return;
    // One sleep to the instant at which TickCount() reads `tick`, on the
    // monotonic clock: neither a change of the system time nor a signal moves
    // it, and suspend and resume do not jump it.
    const int64_t wake = s.clockStart + (elapsed / 1000000LL + ahead) * 1000000LL;
    const timespec at{static_cast<time_t>(wake / 1000000000LL), static_cast<long>(wake % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

uint32_t SdlHost::AudioDeviceCount() { return state_->sound.DeviceCount(); }
bool SdlHost::AudioOpen(int device, const HostAudioFormat& format) { return state_->sound.Open(device, format); }
uint32_t SdlHost::AudioSupport() { return state_->sound.Support(); }
bool SdlHost::AudioSetVolume(uint32_t volume) { return state_->sound.SetVolume(volume); }
bool SdlHost::AudioWrite(const void* data, uint32_t length) { return state_->sound.Write(data, length); }
void SdlHost::AudioReset() { state_->sound.Reset(); }
void SdlHost::AudioSetMusic(HostMusicSource* source) { state_->sound.SetMusic(source); }
void SdlHost::AudioLock() { state_->sound.Lock(); }
void SdlHost::AudioUnlock() { state_->sound.Unlock(); }

unsigned long SdlHost::PresentedFrames() const { return state_->presented; }
unsigned long SdlHost::PicturesSent() const { return state_->picturesSent; }
const char* SdlHost::DisplayFailure() const {
    return state_->displayFailure.empty() ? nullptr : state_->displayFailure.c_str();
}

const char* SdlHost::AudioFailure() const { return state_->sound.Failure(); }

SdlAudioSleepCounts SdlHost::AudioSleepCounts() const { return state_->sound.SleepCounts(); }

uint32_t SdlHost::AudioQueuedBytes() const { return state_->sound.QueuedBytes(); }
