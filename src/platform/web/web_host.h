// Web host: the Host of host.h in a browser page (Emscripten), on a canvas, pointer and key events, and Web Audio.
//
// The page's script (page/zentile-page.js) owns the canvas and the browser's
// events; this host turns what it posts into window messages and hands each
// presented frame back to it. The 240 by 320 back buffer is widened from
// 5-6-5 to 8-bit RGBA (each channel's top bits repeated, as the headless
// host's shots are) and drawn with putImageData only when it changed; the
// page scales it to the room it has. Pointer events
// of any kind (mouse, touch, pen) move the stylus, a mouse's marked as such
// (HostPointerFromMouse) so the game can place on a click; the right and
// middle buttons and the wheel are pointer buttons 1, 2, 5 and 6 as on the desktop.
// Game pads of the Gamepad API become the desktop pads' keys (gamepad_keys.h),
// and Feedback vibrates the phone.
// Sound plays through Web Audio, which the browser starts only after the
// first tap or key. The clock is the page's performance clock in whole
// milliseconds; Sleep returns at once, since a page must never block: the
// caller paces frames by calling back once per display frame
// (ShellRunFrame).
// LIMITATIONS: only built by Emscripten; one WebHost per page.
#pragma once

#include <cstdint>

#include "platform/host.h"

struct WebHostState;

class WebHost final : public Host {
public:
    WebHost();
    ~WebHost() override;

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

    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;

    uint32_t AudioDeviceCount() override;
    bool AudioOpen(int device, const HostAudioFormat& format) override;
    uint32_t AudioSupport() override;
    bool AudioSetVolume(uint32_t volume) override;
    bool AudioWrite(const void* data, uint32_t length) override;
    void AudioReset() override;
    void AudioSetMusic(HostMusicSource* source) override;
    // Vibrates the phone, through the page (which knows whether the player wants it).
    void Feedback(int kind) override;
    // Puts a text on the system's clipboard through the page, where the browser
    // lets it write there; false where it cannot (no Clipboard API, not a secure page).
    bool ClipboardSet(const char* text) override;

    // Frames handed to the page since the display opened.
    unsigned long PresentedFrames() const;
    // Tells the page that the shell's frame number `frame` (counted from 1,
    // as the headless runner's frame log counts) is done and presented: the
    // page writes the player's files that changed through to the browser's
    // storage.
    void FrameDone(unsigned long frame);
    // Tells the page how long one frame's work took, in milliseconds (the
    // browser tests read it).
    void ReportFrameCost(double ms);
    // What the program does when the page is hidden (another tab, a
    // minimised window: the page stops calling back, so the lost focus must
    // be acted on at once) and when it is being closed for good (the close
    // path must run while the page still runs).
    using PageHandler = void (*)();
    void SetPageHandlers(PageHandler hidden, PageHandler closing);
    // What the program does when the page hands it input (a pointer, a key,
    // a pad): a loop that has stopped asking for display frames while its
    // picture stands still asks again at once.
    void SetInputHandler(PageHandler arrived);
    // Whether the loop must keep running every display frame for the host's
    // own sake: input is waiting, or a pad is plugged in (its held
    // directions repeat as the loop looks for messages).
    bool NeedsEveryFrame() const;
    // Tells the page that the game has closed (the Title's Exit), or that
    // it could not start (started false).
    void GameClosed(bool started);
};
