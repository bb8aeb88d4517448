// SDL desktop host: the Host of host.h on an SDL2 window, keyboard, mouse and audio queue.
//
// The 240 by 320 back buffer is shown scaled by a whole factor (the largest
// that fits the desktop, or the one asked for), drawn by the processor
// straight into the window's surface (a shared-memory image on X11; no GL),
// and only the rows that changed since the last frame are sent. F11 and
// Alt+Enter toggle a letter-boxed full screen; a resized window letter-boxes
// the same way. The left mouse button is the stylus, the right
// button pointer button 1, the middle 2, the wheel 5 (up) and 6 (down). Keys
// arrive as the virtual-key codes of the shell's key map and typed text as
// character messages. Sound goes through SDL's audio queue with a small device
// buffer; volume is applied to the samples. This header does not include SDL.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"

struct SdlHostState;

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
    void DisplaySuspend() override;
    void DisplayResume() override;

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;

    uint32_t AudioDeviceCount() override;
    bool AudioOpen(int device, const HostAudioFormat& format) override;
    uint32_t AudioSupport() override;
    bool AudioSetVolume(uint32_t volume) override;
    bool AudioWrite(const void* data, uint32_t length) override;
    void AudioReset() override;

    // Frames shown since the window opened.
    unsigned long PresentedFrames() const;

private:
    std::unique_ptr<SdlHostState> state_;
};
