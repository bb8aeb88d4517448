// Test support: a Host with no window, no display and no audio output, whose clock moves only when the program sleeps.
#pragma once

#include <cstdint>

#include "platform/host.h"

// Every operation does nothing and every opening fails; the tick count is `now`, which Sleep
// moves on. Fakes override the few operations they watch.
class QuietHost : public Host {
public:
    uint32_t now = 0;

    bool WindowCreate(const char*, int, int) override { return false; }
    void WindowDestroy() override {}
    void WindowSetCaption(const char*) override {}
    void ScreenSize(int* w, int* h) override { *w = 240, *h = 320; }
    bool MessagePeek(HostMessage*) override { return false; }
    void MessagePost(const HostMessage&) override {}
    const char* ModulePath() override { return ""; }
    bool DisplayOpen() override { return false; }
    void DisplayClose() override {}
    HostDisplayProperties DisplayProperties() override { return {}; }
    uint8_t* DisplayBeginDraw() override { return nullptr; }
    void DisplayEndDraw() override {}
    void DisplaySuspend() override {}
    void DisplayResume() override {}
    uint32_t TickCount() override { return now; }
    void Sleep(uint32_t ms) override { now += ms; }
    uint32_t AudioDeviceCount() override { return 0; }
    bool AudioOpen(int, const HostAudioFormat&) override { return false; }
    uint32_t AudioSupport() override { return 0; }
    bool AudioSetVolume(uint32_t) override { return false; }
    bool AudioWrite(const void*, uint32_t) override { return false; }
    void AudioReset() override {}
};
