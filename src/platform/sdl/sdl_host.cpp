#include "platform/sdl/sdl_host.h"

#include "platform/sdl/surface_blit.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

namespace {

constexpr int BackWidth = 240;
constexpr int BackHeight = 320;

// SDL key codes to the virtual-key codes of the shell's key map.
uint32_t VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint32_t>(0x70 + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<uint32_t>(0x7C + (key - SDLK_F13));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<uint32_t>(0x61 + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_BACKSPACE: return 0x08;
        case SDLK_TAB: return 0x09;
        case SDLK_CLEAR: return 0x0C;
        case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return 0x0D;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
        case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
        case SDLK_LALT: case SDLK_RALT: return 0x12;
        case SDLK_PAUSE: return 0x13;
        case SDLK_CAPSLOCK: return 0x14;
        case SDLK_ESCAPE: return 0x1B;
        case SDLK_SPACE: return 0x20;
        case SDLK_PAGEUP: return 0x21;
        case SDLK_PAGEDOWN: return 0x22;
        case SDLK_END: return 0x23;
        case SDLK_HOME: return 0x24;
        case SDLK_LEFT: return 0x25;
        case SDLK_UP: return 0x26;
        case SDLK_RIGHT: return 0x27;
        case SDLK_DOWN: return 0x28;
        case SDLK_SELECT: return 0x29;
        case SDLK_INSERT: return 0x2D;
        case SDLK_DELETE: return 0x2E;
        case SDLK_HELP: return 0x2F;
        case SDLK_LGUI: return 0x5B;
        case SDLK_RGUI: return 0x5C;
        case SDLK_APPLICATION: return 0x5D;
        case SDLK_KP_0: return 0x60;
        case SDLK_KP_MULTIPLY: return 0x6A;
        case SDLK_KP_PLUS: return 0x6B;
        case SDLK_KP_MINUS: return 0x6D;
        case SDLK_KP_PERIOD: return 0x6E;
        case SDLK_KP_DIVIDE: return 0x6F;
        case SDLK_NUMLOCKCLEAR: return 0x90;
        case SDLK_SCROLLLOCK: return 0x91;
        case SDLK_SEMICOLON: return 0xBA;
        case SDLK_EQUALS: return 0xBB;
        case SDLK_COMMA: return 0xBC;
        case SDLK_MINUS: return 0xBD;
        case SDLK_PERIOD: return 0xBE;
        case SDLK_SLASH: return 0xBF;
        case SDLK_BACKQUOTE: return 0xC0;
        case SDLK_LEFTBRACKET: return 0xDB;
        case SDLK_BACKSLASH: return 0xDC;
        case SDLK_RIGHTBRACKET: return 0xDD;
        case SDLK_QUOTE: return 0xDE;
        default: return 0;
    }
}

}  // namespace

struct SdlHostState {
    HostOptions options;
    std::string modulePath;
    SDL_Window* window = nullptr;
    // Drivers without a window surface (no shared-memory images) fall back to
    // SDL's renderer with a streaming texture; X11 never needs it.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool videoStarted = false;
    bool fullscreen = false;
    bool displayOpen = false;
    bool suspended = false;
    // What the shell draws into between DisplayBeginDraw and DisplayEndDraw,
    // and what the window shows now: only the rows that differ are converted
    // and sent to the X server.
    std::vector<uint16_t> frame = std::vector<uint16_t>(BackWidth * BackHeight, 0);
    std::vector<uint16_t> shown = std::vector<uint16_t>(BackWidth * BackHeight, 0);
    SDL_Surface* surface = nullptr;  // the window surface last drawn into
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    BlitLayout layout;
    BlitPlacement placement;
    std::deque<HostMessage> pending;
    int pointerX = 0;  // last pointer position in back-buffer pixels
    int pointerY = 0;
    unsigned long presented = 0;
    std::chrono::steady_clock::time_point clockStart = std::chrono::steady_clock::now();

    SDL_AudioDeviceID audio = 0;
    bool audioStarted = false;
    HostAudioFormat audioFormat{};
    uint32_t volume = 0xFFFFFFFF;
    std::vector<uint8_t> scaled;

    // The window's surface, and whether it is a new one (first use, or
    // replaced after a resize or a change of full screen) whose every pixel
    // must be drawn. Null when the window has none.
    SDL_Surface* Surface(bool* fresh) {
        SDL_Surface* now = SDL_GetWindowSurface(window);
        *fresh = false;
        if (!now) return nullptr;
        if (now != surface || now->w != surfaceWidth || now->h != surfaceHeight) {
            surface = now;
            surfaceWidth = now->w;
            surfaceHeight = now->h;
            const SDL_PixelFormat* f = now->format;
            layout.bytesPerPixel = f->BytesPerPixel;
            layout.rShift = f->Rshift, layout.gShift = f->Gshift, layout.bShift = f->Bshift;
            layout.rLoss = f->Rloss, layout.gLoss = f->Gloss, layout.bLoss = f->Bloss;
            layout.alphaMask = f->Amask;
            placement = BlitPlace(now->w, now->h, BackWidth, BackHeight);
            *fresh = true;
        }
        return now;
    }

    // Shows back-buffer rows [row0, row1) of `shown`; everything (bars
    // included) when `all` is set or the surface is new.
    void Paint(int row0, int row1, bool all) {
        if (!window) return;
        if (renderer) {
            if (!texture || (!all && row0 >= row1)) return;
            SDL_UpdateTexture(texture, nullptr, shown.data(), BackWidth * 2);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            return;
        }
        bool fresh = false;
        SDL_Surface* target = Surface(&fresh);
        if (!target) return;
        if (fresh) all = true;
        if (all) row0 = 0, row1 = BackHeight;
        if (row0 >= row1) return;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        auto* pixels = static_cast<uint8_t*>(target->pixels);
        if (all) BlitClear(pixels, target->pitch, target->w, target->h, layout);
        BlitRows(shown.data(), BackWidth, BackHeight, row0, row1, pixels, target->pitch, target->w, target->h, layout,
                 placement);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (all) {
            SDL_UpdateWindowSurface(window);
            return;
        }
        // Only the band of surface rows that changed goes to the screen.
        SDL_Rect band{0, placement.originY + row0 * placement.scale, target->w, (row1 - row0) * placement.scale};
        if (band.y < 0) band.h += band.y, band.y = 0;
        if (band.y + band.h > target->h) band.h = target->h - band.y;
        if (band.h > 0) SDL_UpdateWindowSurfaceRects(window, &band, 1);
    }

    // Takes the frame the shell just drew: the rows that differ from what is
    // shown are copied over and painted. A frame equal to the last one costs
    // one comparison and no drawing at all.
    void PresentFrame() {
        int first = 0, last = BackHeight;
        const size_t rowBytes = BackWidth * sizeof(uint16_t);
        while (first < BackHeight &&
               std::memcmp(&frame[static_cast<size_t>(first) * BackWidth], &shown[static_cast<size_t>(first) * BackWidth],
                           rowBytes) == 0)
            ++first;
        while (last > first && std::memcmp(&frame[static_cast<size_t>(last - 1) * BackWidth],
                                           &shown[static_cast<size_t>(last - 1) * BackWidth], rowBytes) == 0)
            --last;
        if (first < last)
            std::memcpy(&shown[static_cast<size_t>(first) * BackWidth], &frame[static_cast<size_t>(first) * BackWidth],
                        rowBytes * static_cast<size_t>(last - first));
        // A new surface (after a resize) is drawn whole even when the frame did not change.
        Paint(first, last, false);
    }

    void SetFullscreen(bool on) {
        if (!window) return;
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen = on;
        Paint(0, BackHeight, true);
    }

    // The largest whole factor whose window fits the desktop's usable area.
    int FittingScale() {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        int scale = 1;
        // Leave room for the window's title bar and borders.
        while (BackWidth * (scale + 1) <= usable.w && BackHeight * (scale + 1) + 48 <= usable.h) ++scale;
        return scale;
    }

    // Window coordinates to back-buffer pixels. The renderer maps them itself;
    // on the surface they are surface pixels (scaled when the window's size
    // in points differs from its size in pixels) placed like the picture.
    void PointerFromEvent(int x, int y) {
        if (renderer) {
            pointerX = x;
            pointerY = y;
            return;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0 && surfaceWidth > 0 && (w != surfaceWidth || h != surfaceHeight)) {
            x = static_cast<int>(static_cast<int64_t>(x) * surfaceWidth / w);
            y = static_cast<int>(static_cast<int64_t>(y) * surfaceHeight / h);
        }
        BlitPointToBack(x, y, placement, &pointerX, &pointerY);
    }

    bool Translate(const SDL_Event& e) {
        const int32_t at = HostPackPoint(pointerX, pointerY);
        switch (e.type) {
            case SDL_QUIT:
                pending.push_back({HostMsgClose, 0, 0});
                return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: pending.push_back({HostMsgClose, 0, 0}); return true;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: pending.push_back({HostMsgSetFocus, 0, 0}); return true;
                    case SDL_WINDOWEVENT_FOCUS_LOST: pending.push_back({HostMsgKillFocus, 0, 0}); return true;
                    // The surface keeps the picture, but a resize replaces it.
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED: Paint(0, BackHeight, true); return false;
                    default: return false;
                }
            case SDL_KEYDOWN: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
                    if (!e.key.repeat) SetFullscreen(!fullscreen);
                    return false;
                }
                const uint32_t vk = VirtualKeyOf(key);
                if (vk) pending.push_back({HostMsgKeyDown, vk, 0});
                // Return and Backspace type characters too, as text input does not report them.
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER) pending.push_back({HostMsgChar, 13, 0});
                if (key == SDLK_BACKSPACE) pending.push_back({HostMsgChar, 8, 0});
                return !pending.empty();
            }
            case SDL_KEYUP: {
                const uint32_t vk = VirtualKeyOf(e.key.keysym.sym);
                if (!vk || e.key.keysym.sym == SDLK_F11) return false;
                pending.push_back({HostMsgKeyUp, vk, 0});
                return true;
            }
            case SDL_TEXTINPUT: {
                // UTF-8 to characters; only those with one byte in the game's 8-bit text are sent.
                const auto* s = reinterpret_cast<const unsigned char*>(e.text.text);
                for (size_t i = 0; s[i];) {
                    uint32_t cp = s[i];
                    size_t n = 1;
                    if (cp >= 0x80 && cp < 0xC0) {
                        cp = 0x100;  // a stray continuation byte
                    } else if (cp >= 0xC0 && cp < 0xE0 && s[i + 1]) {
                        cp = ((cp & 0x1F) << 6) | (s[i + 1] & 0x3F);
                        n = 2;
                    } else if (cp >= 0xE0) {
                        n = cp < 0xF0 ? 3 : 4;
                        for (size_t k = 1; k < n; ++k)
                            if (!s[i + k]) n = k;
                        cp = 0x100;
                    }
                    if (cp >= 0x20 && cp <= 0xFF && cp != 0x7F) pending.push_back({HostMsgChar, cp, 0});
                    i += n;
                }
                return !pending.empty();
            }
            case SDL_MOUSEMOTION:
                PointerFromEvent(e.motion.x, e.motion.y);
                pending.push_back({HostMsgMouseMove, 0, HostPackPoint(pointerX, pointerY)});
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                PointerFromEvent(e.button.x, e.button.y);
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const int32_t where = HostPackPoint(pointerX, pointerY);
                // SDL turns touches into mouse events from SDL_TOUCH_MOUSEID: those
                // stay stylus presses, everything else is a real mouse.
                const uint32_t mouse = e.button.which == SDL_TOUCH_MOUSEID ? 0 : HostPointerFromMouse;
                if (e.button.button == SDL_BUTTON_LEFT)
                    pending.push_back({down ? HostMsgLButtonDown : HostMsgLButtonUp, mouse, where});
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    pending.push_back({down ? HostMsgPointerDown : HostMsgPointerUp, 1 | mouse, where});
                else if (e.button.button == SDL_BUTTON_MIDDLE)
                    pending.push_back({down ? HostMsgPointerDown : HostMsgPointerUp, 2 | mouse, where});
                return !pending.empty();
            }
            case SDL_MOUSEWHEEL: {
                int y = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                if (y == 0) return false;
                const uint32_t button = (y > 0 ? 5 : 6) | HostPointerFromMouse;
                pending.push_back({HostMsgPointerDown, button, at});
                pending.push_back({HostMsgPointerUp, button, at});
                return true;
            }
            default:
                return false;
        }
    }

    bool StartAudio() {
        if (!audioStarted) audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        return audioStarted;
    }
};

SdlHost::SdlHost(const HostOptions& options) : state_(std::make_unique<SdlHostState>()) {
    state_->options = options;
    if (options.desktopId) {
        // The window's class on X11 and its app ID on Wayland name the desktop
        // entry, so docks and task lists show the game's own icon. A class the
        // player set in the environment is kept.
        setenv("SDL_VIDEO_X11_WMCLASS", options.desktopId, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.desktopId, 0);
    }
}

SdlHost::~SdlHost() {
    if (state_->audio) SDL_CloseAudioDevice(state_->audio);
    if (state_->texture) SDL_DestroyTexture(state_->texture);
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    if (state_->window) SDL_DestroyWindow(state_->window);
    if (state_->videoStarted || state_->audioStarted) SDL_Quit();
}

void SdlHost::SetModulePath(const std::string& path) { state_->modulePath = path; }

bool SdlHost::WindowCreate(const char* title, int width, int height) {
    SdlHostState& s = *state_;
    if (s.window) return false;
    if (!s.videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        s.videoStarted = true;
    }
    if (width <= 0 || height <= 0) {
        width = BackWidth;
        height = BackHeight;
    }
    const int scale = s.options.scale > 0 ? s.options.scale : s.FittingScale();
    // The window surface must be the X server's own image, never one that SDL
    // emulates with a renderer texture: that would bring back a GL context
    // (a software one, with its thread pool, on machines without a GPU).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    s.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, BackWidth * scale,
                                BackHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!s.window) return false;
    SDL_SetWindowMinimumSize(s.window, BackWidth, BackHeight);
    bool fresh = false;
    if (!s.Surface(&fresh)) {
        // No window surface on this video driver: SDL's renderer scales a
        // texture instead, by whole factors and letter-boxed the same way;
        // the mouse positions it reports are then back-buffer pixels already.
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        if (s.renderer) {
            SDL_RenderSetLogicalSize(s.renderer, BackWidth, BackHeight);
            SDL_RenderSetIntegerScale(s.renderer, SDL_TRUE);
            s.texture =
                SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, BackWidth, BackHeight);
        }
        if (!s.texture) {
            if (s.renderer) SDL_DestroyRenderer(s.renderer);
            SDL_DestroyWindow(s.window);
            s.renderer = nullptr;
            s.window = nullptr;
            return false;
        }
    }
    SDL_StartTextInput();
    if (s.options.fullscreen) s.SetFullscreen(true);
    return true;
}

void SdlHost::WindowDestroy() {
    SdlHostState& s = *state_;
    if (!s.window) return;
    SDL_StopTextInput();
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);  // frees the window surface too
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.surface = nullptr;
    s.surfaceWidth = s.surfaceHeight = 0;
    s.displayOpen = false;
    s.pending.push_back({HostMsgDestroy, 0, 0});
}

void SdlHost::WindowSetCaption(const char* text) {
    if (state_->window) SDL_SetWindowTitle(state_->window, text ? text : "");
}

void SdlHost::ScreenSize(int* width, int* height) {
    if (width) *width = BackWidth;
    if (height) *height = BackHeight;
}

bool SdlHost::MessagePeek(HostMessage* out) {
    SdlHostState& s = *state_;
    if (s.pending.empty() && s.videoStarted) {
        SDL_Event e;
        while (s.pending.empty() && SDL_PollEvent(&e)) s.Translate(e);
    }
    if (s.pending.empty()) return false;
    *out = s.pending.front();
    s.pending.pop_front();
    return true;
}

void SdlHost::MessagePost(const HostMessage& message) { state_->pending.push_back(message); }

const char* SdlHost::ModulePath() { return state_->modulePath.c_str(); }

bool SdlHost::DisplayOpen() {
    if (!state_->window) return false;
    state_->displayOpen = true;
    state_->suspended = false;
    return true;
}

void SdlHost::DisplayClose() { state_->displayOpen = false; }

HostDisplayProperties SdlHost::DisplayProperties() {
    return HostDisplayProperties{BackWidth, BackHeight, 2, BackWidth * 2, 16, HostFormat565};
}

uint8_t* SdlHost::DisplayBeginDraw() {
    if (!state_->displayOpen) return nullptr;
    return reinterpret_cast<uint8_t*>(state_->frame.data());
}

void SdlHost::DisplayEndDraw() {
    SdlHostState& s = *state_;
    if (!s.displayOpen || s.suspended || !s.window) return;
    s.PresentFrame();
    ++s.presented;
}

void SdlHost::DisplaySuspend() { state_->suspended = true; }
void SdlHost::DisplayResume() { state_->suspended = false; }

uint32_t SdlHost::TickCount() {
    const auto elapsed = std::chrono::steady_clock::now() - state_->clockStart;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SdlHost::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t SdlHost::AudioDeviceCount() {
    if (!state_->StartAudio()) return 0;
    const int n = SDL_GetNumAudioDevices(0);
    // Some drivers list no devices but still open the default one.
    return n > 0 ? static_cast<uint32_t>(n) : 1;
}

bool SdlHost::AudioOpen(int device, const HostAudioFormat& format) {
    SdlHostState& s = *state_;
    if (s.audio || !s.StartAudio() || format.formatTag != 1 || format.channels < 1 || format.channels > 2 ||
        (format.bitsPerSample != 8 && format.bitsPerSample != 16))
        return false;
    const char* name = nullptr;
    if (device != HostAudioMapper) {
        name = SDL_GetAudioDeviceName(device, 0);
        if (!name) return false;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.samplesPerSec);
    want.format = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 256;  // about 12 ms at 22050 Hz, so a play is heard at once
    SDL_AudioSpec have{};
    s.audio = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
    if (!s.audio) return false;
    s.audioFormat = format;
    SDL_PauseAudioDevice(s.audio, 0);
    return true;
}

uint32_t SdlHost::AudioSupport() { return state_->audio ? (HostAudioVolume | HostAudioLRVolume) : 0; }

bool SdlHost::AudioSetVolume(uint32_t volume) {
    if (!state_->audio) return false;
    state_->volume = volume;
    return true;
}

bool SdlHost::AudioWrite(const void* data, uint32_t length) {
    SdlHostState& s = *state_;
    if (!s.audio || (!data && length)) return false;
    if (length == 0) return true;
    // SDL has no device volume, so the samples carry it.
    const uint32_t left = s.volume & 0xFFFF, right = s.volume >> 16;
    s.scaled.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    const bool stereo = s.audioFormat.channels == 2;
    if (s.audioFormat.bitsPerSample == 16) {
        const size_t count = length / 2;
        for (size_t i = 0; i < count; ++i) {
            int16_t v;
            std::memcpy(&v, &s.scaled[i * 2], 2);
            const uint32_t gain = stereo && (i & 1) ? right : left;
            v = static_cast<int16_t>((static_cast<int32_t>(v) * static_cast<int32_t>(gain)) / 65535);
            std::memcpy(&s.scaled[i * 2], &v, 2);
        }
    } else {
        for (size_t i = 0; i < length; ++i) {
            const uint32_t gain = stereo && (i & 1) ? right : left;
            const int32_t v = (static_cast<int32_t>(s.scaled[i]) - 128) * static_cast<int32_t>(gain) / 65535;
            s.scaled[i] = static_cast<uint8_t>(v + 128);
        }
    }
    return SDL_QueueAudio(s.audio, s.scaled.data(), length) == 0;
}

void SdlHost::AudioReset() {
    if (state_->audio) SDL_ClearQueuedAudio(state_->audio);
}

unsigned long SdlHost::PresentedFrames() const { return state_->presented; }
