// SDL desktop host: the Host of host.h on an SDL2 window, keyboard, mouse and audio device.
//
// The 240 by 320 back buffer is shown scaled by a whole factor (the largest
// that fits the desktop, or the one asked for), drawn by the processor
// straight into the window's surface (a shared-memory image on X11; no GL),
// and only the rows that changed since the last frame are sent. F11 and
// Alt+Enter toggle a letter-boxed full screen; a resized window letter-boxes
// the same way. The left mouse button is the stylus, the right
// button pointer button 1, the middle 2, the wheel 5 (up) and 6 (down). Keys
// arrive as the virtual-key codes of the shell's key map and typed text as
// character messages. Sound goes through an SDL device whose callback mixes the
// effects and the music (sdl_audio.h); the device is closed after a second of
// silence and opened again by the next sound, so that a quiet game keeps no
// audio thread awake. Frames are paced by one sleep to an absolute
// instant of the monotonic clock; an idle window blocks on the X connection.
// This header does not include SDL.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/sdl/sdl_audio.h"

struct SdlHostState;

// One input whose picture reached the window: when the picture went out
// (the host's tick, ms since it was made), how long after the program read
// the pointer event, how long after the X server stamped it (-1 when the
// server's clock is not this machine's monotonic one, or off X11), and
// whether it went out with the frame that took the input.
struct SdlInputLatency {
    uint32_t tick = 0;
    uint32_t readMicros = 0;
    int32_t serverMillis = -1;
    // The picture went out at the end of the first frame drawn after the
    // input was read, not later.
    bool withItsFrame = false;
};

class SdlHost final : public Host {
public:
    explicit SdlHost(const HostOptions& options);
    ~SdlHost() override;

    void SetModulePath(const std::string& path);

    bool WindowCreate(const char* title, int width, int height) override;
    void WindowDestroy() override;
    void WindowSetCaption(const char* text) override;
    void ScreenSize(int* width, int* height) override;
    bool MessagePeek(HostMessage* out) override;
    void MessagePost(const HostMessage& message) override;
    const char* ModulePath() override;

    bool DisplayOpen() override;
    void DisplayClose() override;
    HostDisplayProperties DisplayProperties() override;
    uint8_t* DisplayBeginDraw() override;
    void DisplayEndDraw() override;
    void DisplayEndDrawRects(const HostRect* rects, int count) override;
    void DisplaySuspend() override;
    void DisplayResume() override;
    bool DisplayScalingOffered() override { return true; }
    void DisplaySetFill(bool fill) override;

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
    void SleepUntil(uint32_t tick) override;
    void MessageWait(uint32_t ms) override;
    bool WindowVisible() override;
    bool ClipboardSet(const char* text) override;
    bool ClipboardGet(char* out, size_t size) override;

    uint32_t AudioDeviceCount() override;
    bool AudioOpen(int device, const HostAudioFormat& format) override;
    uint32_t AudioSupport() override;
    bool AudioSetVolume(uint32_t volume) override;
    bool AudioWrite(const void* data, uint32_t length) override;
    void AudioReset() override;
    void AudioSetMusic(HostMusicSource* source) override;
    void AudioLock() override;
    void AudioUnlock() override;

    // Frames handed to the window since it opened (DisplayEndDraw calls).
    unsigned long PresentedFrames() const;
    // Pictures sent to the window system: X puts, surface updates, renderer
    // presents. A frame equal to the last one sends none.
    unsigned long PicturesSent() const;
    // Keeps an SdlInputLatency for every pointer input whose changed picture
    // went out (off by default: a long game must not grow the host's memory).
    void KeepInputLatencies(bool keep);
    const std::vector<SdlInputLatency>& InputLatencies() const;
    // Why WindowCreate failed ("cannot open display ..."), or null.
    const char* DisplayFailure() const;
    // SDL's reason for the last audio device that would not open (empty if none failed).
    const char* AudioFailure() const;
    SdlAudioSleepCounts AudioSleepCounts() const;
    // Bytes of effects queued and not yet played.
    uint32_t AudioQueuedBytes() const;

private:
    std::unique_ptr<SdlHostState> state_;
};
