#include "platform/web/web_host.h"

#include <emscripten.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/gamepad_keys.h"
#include "platform/web/changed_box.h"

namespace {

constexpr int BackWidth = 240;
constexpr int BackHeight = 320;

// The page's side. Each body runs in the page and calls the functions its
// script put on Module (page/zentile-page.js); a page without them (a test
// harness) simply sees nothing.
EM_JS(void, WebPagePresent, (const uint8_t* rgba, int width, int height, int x0, int y0, int x1, int y1), {
    if (Module.zkPresent) Module.zkPresent(HEAPU8.buffer, rgba, width, height, x0, y0, x1, y1);
});
EM_JS(void, WebPageSetTitle, (const char* text), {
    if (Module.zkSetTitle) Module.zkSetTitle(UTF8ToString(text));
});
EM_JS(int, WebPageAudioOpen, (int rate, int channels),
      { return Module.zkAudioOpen ? (Module.zkAudioOpen(rate, channels) ? 1 : 0) : 0; });
EM_JS(void, WebPageAudioWrite, (const float* samples, int frames, int channels), {
    if (Module.zkAudioWrite)
        Module.zkAudioWrite(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * channels), frames, channels);
});
EM_JS(void, WebPageAudioReset, (), {
    if (Module.zkAudioReset) Module.zkAudioReset();
});
// Seconds of music queued beyond what plays now; -1 while the page's audio
// has not started (no tap yet) and music pulled now would go unheard.
EM_JS(double, WebPageMusicAhead, (), { return Module.zkMusicAhead ? Module.zkMusicAhead() : -1; });
EM_JS(void, WebPageMusicWrite, (const float* samples, int frames), {
    if (Module.zkMusicWrite) Module.zkMusicWrite(HEAPF32.subarray(samples >> 2, (samples >> 2) + frames), frames);
});
EM_JS(void, WebPageFrameDone, (double number), {
    if (Module.zkFrameDone) Module.zkFrameDone(number);
});
EM_JS(void, WebPageFrameCost, (double ms), {
    if (Module.zkFrameCost) Module.zkFrameCost(ms);
});
EM_JS(void, WebPageFeedback, (int kind), {
    if (Module.zkFeedback) Module.zkFeedback(kind);
});
EM_JS(int, WebPageClipboardSet, (const char* text), {
    return Module.zkClipboardSet ? (Module.zkClipboardSet(UTF8ToString(text)) ? 1 : 0) : 0;
});
EM_JS(void, WebPageGameClosed, (int started), {
    if (Module.zkGameClosed) Module.zkGameClosed(started != 0);
});

}  // namespace

struct WebHostState {
    bool windowOpen = false;
    bool displayOpen = false;
    bool suspended = false;
    std::vector<uint16_t> frame = std::vector<uint16_t>(BackWidth * BackHeight, 0);
    std::vector<uint16_t> shown = std::vector<uint16_t>(BackWidth * BackHeight, 0);
    std::vector<uint32_t> rgba = std::vector<uint32_t>(BackWidth * BackHeight, 0xFF000000u);
    std::vector<uint32_t> widened;  // every 5-6-5 value's RGBA word, made on the first frame
    bool shownValid = false;        // false until a first frame was drawn: the first is always sent
    std::deque<HostMessage> pending;
    double clockStart = emscripten_get_now();
    unsigned long presented = 0;

    bool audioOpen = false;
    HostAudioFormat audioFormat{};
    uint32_t volume = 0xFFFFFFFF;
    std::vector<float> samples;
    HostMusicSource* music = nullptr;
    std::vector<int16_t> musicBlock;
    std::vector<float> musicSamples;

    // Keeps a little music queued in the page, a block at a time, on every
    // look for messages. The page queues the blocks back to back; a page the
    // browser stops calling (a hidden tab) lets its queue run out, and the
    // music stops with it.
    void TopUpMusic() {
        if (!audioOpen || music == nullptr) return;
        constexpr double Ahead = 0.3;                          // seconds kept queued
        const uint32_t block = audioFormat.samplesPerSec / 8;  // 125 ms
        for (int i = 0; i < 4; ++i) {
            const double ahead = WebPageMusicAhead();
            if (ahead < 0 || ahead >= Ahead || block == 0) return;
            musicBlock.resize(block);
            if (!music->MusicFill(musicBlock.data(), block)) return;
            musicSamples.resize(block);
            for (uint32_t f = 0; f < block; ++f) musicSamples[f] = float(musicBlock[f]) / 32768.0f;
            WebPageMusicWrite(musicSamples.data(), static_cast<int>(block));
        }
    }

    // Game pads of the Gamepad API, by the page's slot (the pad's index).
    static constexpr int PadSlots = 4;
    GamepadKeys pads[PadSlots];
    bool padPlugged[PadSlots] = {};

    WebHost::PageHandler pageHidden = nullptr;
    WebHost::PageHandler pageClosing = nullptr;
    WebHost::PageHandler inputArrived = nullptr;
    void InputArrived() const {
        if (inputArrived) inputArrived();
    }

    // The clock: the page's performance clock in whole milliseconds since the host began.
    uint32_t Now() const { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() - clockStart)); }

    // Widens the pixels of the frame that changed to the canvas's RGBA bytes
    // (little-endian words: R in the lowest byte) and hands the page the box
    // around them, which it draws alone. Only the given rectangles are looked
    // at (all of the frame when rects is null); an unchanged frame costs one
    // comparison and no drawing.
    void Present(const HostRect* rects, int count) {
        const ChangedBox box = FindChangedBox(frame.data(), shown.data(), shownValid, BackWidth, BackHeight, rects, count);
        const int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
        if (x0 >= x1) return;
        shownValid = true;
        if (widened.empty()) {
            widened.resize(65536);
            for (uint32_t p = 0; p < 65536; ++p) {
                const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
                widened[p] =
                    0xFF000000u | (((b << 3) | (b >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((r << 3) | (r >> 2));
            }
        }
        for (int y = y0; y < y1; ++y)
            for (size_t i = static_cast<size_t>(y) * BackWidth + x0, end = i + (x1 - x0); i < end; ++i) {
                shown[i] = frame[i];
                rgba[i] = widened[frame[i]];
            }
        WebPagePresent(reinterpret_cast<const uint8_t*>(rgba.data()), BackWidth, BackHeight, x0, y0, x1, y1);
    }
};

namespace {

WebHostState* Current = nullptr;  // the page's one host, for the entry points below

}  // namespace

// Entry points for the page's script: the browser's events as window messages.
extern "C" {

EMSCRIPTEN_KEEPALIVE void zk_web_post(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (!Current) return;
    Current->pending.push_back(HostMessage{message, wParam, lParam});
    Current->InputArrived();
}

namespace {

void PostPadMessage(void* context, const HostMessage& message) {
    static_cast<WebHostState*>(context)->pending.push_back(message);
}

}  // namespace

// A game pad of the Gamepad API in its standard mapping, which the page has
// renumbered as the desktop's pads are (platform/gamepad_keys.h): kind 0 a
// button (index, value 1 down or 0 up), 1 an axis (index, value
// -32768..32767), 2 the pad came, 3 it went. Slots outside 0..3 are ignored.
EMSCRIPTEN_KEEPALIVE void zk_web_pad(int slot, int kind, int index, int value) {
    if (!Current || slot < 0 || slot >= WebHostState::PadSlots) return;
    WebHostState& s = *Current;
    const uint32_t now = s.Now();
    GamepadKeys* pad = &s.pads[slot];
    switch (kind) {
    case 0:
        if (s.padPlugged[slot]) GamepadKeysButton(pad, index, value != 0, now, PostPadMessage, &s);
        break;
    case 1:
        if (s.padPlugged[slot]) GamepadKeysAxis(pad, index, value, now, PostPadMessage, &s);
        break;
    case 2:
        if (s.padPlugged[slot]) break;
        s.padPlugged[slot] = true;
        *pad = GamepadKeys{};
        s.pending.push_back(HostMessage{HostMsgDeviceChange, HostDeviceArrived, 0});
        break;
    case 3:
        if (!s.padPlugged[slot]) break;
        s.padPlugged[slot] = false;
        GamepadKeysUnplug(pad, PostPadMessage, &s);
        break;
    default:
        break;
    }
    if (!s.pending.empty()) s.InputArrived();
}

// The page was hidden (1) or is being closed (2).
EMSCRIPTEN_KEEPALIVE void zk_web_page_event(int kind) {
    if (!Current) return;
    if (kind == 1 && Current->pageHidden) Current->pageHidden();
    if (kind == 2 && Current->pageClosing) Current->pageClosing();
}

}  // extern "C"

WebHost::WebHost() {
    static WebHostState state;
    state = WebHostState{};
    Current = &state;
}

WebHost::~WebHost() = default;

bool WebHost::WindowCreate(const char* title, int, int) {
    if (Current->windowOpen) return false;
    Current->windowOpen = true;
    WindowSetCaption(title);
    return true;
}

void WebHost::WindowDestroy() {
    if (!Current->windowOpen) return;
    Current->windowOpen = false;
    Current->displayOpen = false;
    Current->pending.push_back({HostMsgDestroy, 0, 0});
}

void WebHost::WindowSetCaption(const char* text) { WebPageSetTitle(text ? text : ""); }

void WebHost::ScreenSize(int* width, int* height) {
    if (width) *width = BackWidth;
    if (height) *height = BackHeight;
}

bool WebHost::MessagePeek(HostMessage* out) {
    // A held direction of a pad repeats as a held key does.
    for (int slot = 0; slot < WebHostState::PadSlots; ++slot)
        if (Current->padPlugged[slot]) GamepadKeysTick(&Current->pads[slot], Current->Now(), PostPadMessage, Current);
    if (Current->pending.empty()) {
        Current->TopUpMusic();
        return false;
    }
    *out = Current->pending.front();
    Current->pending.pop_front();
    return true;
}

void WebHost::MessagePost(const HostMessage& message) { Current->pending.push_back(message); }

// The page's file system holds the game at its root: the shipped files and
// the player's files are in /data.
const char* WebHost::ModulePath() { return "/zentile"; }

bool WebHost::DisplayOpen() {
    if (!Current->windowOpen) return false;
    Current->displayOpen = true;
    Current->suspended = false;
    return true;
}

void WebHost::DisplayClose() { Current->displayOpen = false; }

HostDisplayProperties WebHost::DisplayProperties() {
    return HostDisplayProperties{BackWidth, BackHeight, 2, BackWidth * 2, 16, HostFormat565};
}

uint8_t* WebHost::DisplayBeginDraw() {
    return Current->displayOpen ? reinterpret_cast<uint8_t*>(Current->frame.data()) : nullptr;
}

void WebHost::DisplayEndDraw() { DisplayEndDrawRects(nullptr, 0); }

void WebHost::DisplayEndDrawRects(const HostRect* rects, int count) {
    if (!Current->displayOpen || Current->suspended) return;
    Current->Present(rects, count);
    ++Current->presented;
}

void WebHost::DisplaySuspend() { Current->suspended = true; }
void WebHost::DisplayResume() {
    Current->suspended = false;
    Current->shownValid = false;  // the page may have been drawn over meanwhile
}

uint32_t WebHost::TickCount() { return Current->Now(); }

void WebHost::Sleep(uint32_t) {}

uint32_t WebHost::AudioDeviceCount() { return 1; }

bool WebHost::AudioOpen(int, const HostAudioFormat& format) {
    if (Current->audioOpen || format.formatTag != 1 || format.channels < 1 || format.channels > 2 ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16))
        return false;
    if (!WebPageAudioOpen(static_cast<int>(format.samplesPerSec), format.channels)) return false;
    Current->audioOpen = true;
    Current->audioFormat = format;
    return true;
}

uint32_t WebHost::AudioSupport() { return Current->audioOpen ? (HostAudioVolume | HostAudioLRVolume) : 0; }

bool WebHost::AudioSetVolume(uint32_t volume) {
    if (!Current->audioOpen) return false;
    Current->volume = volume;
    return true;
}

bool WebHost::AudioWrite(const void* data, uint32_t length) {
    WebHostState& s = *Current;
    if (!s.audioOpen || (!data && length)) return false;
    if (length == 0) return true;
    // Web Audio takes floats; the device volume is applied on the way.
    const bool wide = s.audioFormat.bitsPerSample == 16;
    const int channels = s.audioFormat.channels;
    const size_t count = wide ? length / 2 : length;
    const size_t frames = count / static_cast<size_t>(channels);
    if (frames == 0) return true;
    const float gain[2] = {float(s.volume & 0xFFFF) / 65535.0f, float(s.volume >> 16) / 65535.0f};
    s.samples.resize(frames * static_cast<size_t>(channels));
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Planar output: every sample of channel 0, then of channel 1.
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const size_t i = f * static_cast<size_t>(channels) + static_cast<size_t>(c);
            float v;
            if (wide) {
                int16_t w;
                std::memcpy(&w, bytes + i * 2, 2);
                v = float(w) / 32768.0f;
            } else {
                v = float(int(bytes[i]) - 128) / 128.0f;
            }
            s.samples[static_cast<size_t>(c) * frames + f] = v * gain[c];
        }
    }
    WebPageAudioWrite(s.samples.data(), static_cast<int>(frames), channels);
    return true;
}

void WebHost::AudioReset() {
    if (Current->audioOpen) WebPageAudioReset();
}

void WebHost::AudioSetMusic(HostMusicSource* source) { Current->music = source; }

void WebHost::Feedback(int kind) { WebPageFeedback(kind); }

bool WebHost::ClipboardSet(const char* text) { return text && WebPageClipboardSet(text) != 0; }

unsigned long WebHost::PresentedFrames() const { return Current->presented; }

void WebHost::FrameDone(unsigned long frame) { WebPageFrameDone(double(frame)); }

void WebHost::ReportFrameCost(double ms) { WebPageFrameCost(ms); }

void WebHost::SetInputHandler(PageHandler arrived) { Current->inputArrived = arrived; }

bool WebHost::NeedsEveryFrame() const {
    if (!Current->pending.empty()) return true;
    for (bool plugged : Current->padPlugged)
        if (plugged) return true;
    return false;
}

void WebHost::SetPageHandlers(PageHandler hidden, PageHandler closing) {
    Current->pageHidden = hidden;
    Current->pageClosing = closing;
}

void WebHost::GameClosed(bool started) { WebPageGameClosed(started ? 1 : 0); }
