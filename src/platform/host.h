// Host layer: the one interface between the engine and the operating system's window, input, audio and clock.
//
// The engine was designed for a handheld with a message-driven window, a raw
// 16-bit frame buffer and a wave-out audio device. A Host gives exactly those
// three things (plus a millisecond clock) in our own words, so the shell and
// the sound device never see SDL or any other system interface. Two hosts
// exist: the SDL2 desktop host (platform/sdl) and the headless host
// (platform/headless) with a virtual clock for tests and tools.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Window messages. The numbers are those of the handheld's own message table,
// so the shell's window procedure handles the same numbers the handheld sends.
// ---------------------------------------------------------------------------
enum : uint32_t {
    HostMsgDestroy = 0x0002,
    HostMsgSetFocus = 0x0007,
    HostMsgKillFocus = 0x0008,
    HostMsgPaint = 0x000F,
    HostMsgClose = 0x0010,
    HostMsgKeyDown = 0x0100,    // wParam: virtual-key code
    HostMsgKeyUp = 0x0101,      // wParam: virtual-key code
    HostMsgChar = 0x0102,       // wParam: character (Return 13, Backspace 8)
    HostMsgMouseMove = 0x0200,  // lParam: x in the low 16 bits (signed), y in the high 16 bits
    HostMsgLButtonDown = 0x0201,
    HostMsgLButtonUp = 0x0202,
    HostMsgExternalClose = 1023,  // close request from outside the program
    // Pointer buttons other than the stylus: wParam is the pointer button
    // number (1 right, 2 middle, 5 wheel up, 6 wheel down), lParam the position.
    // A wheel click arrives as a down followed by an up.
    HostMsgPointerDown = 0x0401,
    HostMsgPointerUp = 0x0402,
    // A game controller came or went: wParam HostDeviceArrived or HostDeviceRemoved.
    // Its buttons arrive as key messages (platform/gamepad_keys.h).
    HostMsgDeviceChange = 0x0219,
};

enum : uint32_t {
    HostDeviceArrived = 0x8000,
    HostDeviceRemoved = 0x8004,
};

// Set in wParam of the pointer button messages (HostMsgLButtonDown/Up,
// HostMsgPointerDown/Up) when the press came from a mouse. Without it the
// pointer is a stylus, a pen or a finger: the handheld's own kind. The
// button number of HostMsgPointerDown/Up sits in the low byte.
constexpr uint32_t HostPointerFromMouse = 0x100;
// Set in lParam of the key messages a game controller sends (platform/gamepad_keys.h).
constexpr int32_t HostKeyFromPad = 1;
constexpr uint32_t HostPointerButtonMask = 0xFF;

struct HostMessage {
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

// Packs a pointer position the way pointer messages carry it.
inline int32_t HostPackPoint(int x, int y) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
inline int HostPointX(int32_t lParam) { return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF); }
inline int HostPointY(int32_t lParam) { return static_cast<int16_t>(static_cast<uint32_t>(lParam) >> 16); }

// ---------------------------------------------------------------------------
// Frame buffer properties, laid out like the handheld's 24-byte record.
// ---------------------------------------------------------------------------
enum : uint32_t {
    HostFormat555 = 0x40,
    HostFormat565 = 0x80,
    HostFormat888 = 0x100,
};

// A rectangle of frame-buffer pixels: x, y its top-left corner.
struct HostRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct HostDisplayProperties {
    uint32_t cxWidth = 0;
    uint32_t cyHeight = 0;
    int32_t cbxPitch = 0;  // bytes from one pixel to the next in a row
    int32_t cbyPitch = 0;  // bytes from one row to the next (negative: bottom-up)
    int32_t cBPP = 0;
    uint32_t ffFormat = 0;
};

// ---------------------------------------------------------------------------
// Audio output, shaped like wave-out: open with a PCM format, write a whole
// prepared buffer, reset to silence. Buffers are played in the order written.
// ---------------------------------------------------------------------------
struct HostAudioFormat {
    uint16_t formatTag = 1;  // 1: PCM
    uint16_t channels = 1;
    uint32_t samplesPerSec = 22050;
    uint32_t avgBytesPerSec = 44100;
    uint16_t blockAlign = 2;
    uint16_t bitsPerSample = 16;
};

enum : uint32_t {
    HostAudioVolume = 0x0004,    // the device takes a volume
    HostAudioLRVolume = 0x0008,  // the device takes separate left and right volumes
};

constexpr int HostAudioMapper = -1;  // the system's default device

// The music channel: a stream of samples the host pulls and mixes beneath the
// effects. Where the host has an audio thread, Fill runs on it, between
// AudioLock and AudioUnlock of the program's thread.
class HostMusicSource {
public:
    virtual ~HostMusicSource() = default;
    // Writes `frames` mono 16-bit samples at the opened rate into out and
    // returns true; false, with nothing written, when there is nothing to play
    // (no piece, paused, silent).
    virtual bool MusicFill(int16_t* out, uint32_t frames) = 0;
    // True while Fill has something to play: the host keeps its device awake
    // for it. Safe to call from any thread.
    virtual bool MusicActive() const = 0;
};

struct HostOptions {
    int scale = 0;            // SDL: whole-number window scale; 0 picks the largest that fits
    bool fullscreen = false;  // SDL: start letter-boxed full screen
    // SDL: the desktop's application ID, by which the desktop matches the
    // window to its desktop entry and icon; null leaves the system's default.
    const char* desktopId = nullptr;
};

class Host {
public:
    virtual ~Host() = default;

    // --- Window -----------------------------------------------------------
    // Creates the main window showing a width by height back buffer. False on failure.
    virtual bool WindowCreate(const char* title, int width, int height) = 0;
    // Destroys the window; a HostMsgDestroy message follows.
    virtual void WindowDestroy() = 0;
    virtual void WindowSetCaption(const char* text) = 0;
    // The device's screen size (the desktop host reports 240 by 320).
    virtual void ScreenSize(int* width, int* height) = 0;
    // Removes one waiting message. False when none is waiting.
    virtual bool MessagePeek(HostMessage* out) = 0;
    // Queues a message for the window (as if the system had sent it).
    virtual void MessagePost(const HostMessage& message) = 0;
    // Full path of the executable (or of the folder given with --program-dir,
    // followed by the executable's name). Empty when unknown.
    virtual const char* ModulePath() = 0;

    // --- Frame buffer -----------------------------------------------------
    // Opens direct access to the frame buffer. False on failure.
    virtual bool DisplayOpen() = 0;
    virtual void DisplayClose() = 0;
    virtual HostDisplayProperties DisplayProperties() = 0;
    // Returns the address of the frame buffer's first pixel (pitches may be
    // negative, so this is not always the lowest address), or null.
    virtual uint8_t* DisplayBeginDraw() = 0;
    // Ends drawing; the host shows what was drawn.
    virtual void DisplayEndDraw() = 0;
    // Ends drawing when nothing outside the `count` rectangles differs from
    // the frame last handed over: the host need look at, convert and send
    // only those (count 0: nothing changed). The default: DisplayEndDraw.
    virtual void DisplayEndDrawRects(const HostRect* rects, int count) {
        (void)rects;
        (void)count;
        DisplayEndDraw();
    }
    virtual void DisplaySuspend() = 0;
    virtual void DisplayResume() = 0;
    // Whether the window can be larger than the picture, so that the player
    // chooses how the picture fills it (the Scaling option). The default: no.
    virtual bool DisplayScalingOffered() { return false; }
    // How a window larger than the picture shows it: at the largest
    // whole-number scale that fits, letter-boxed (false), or with fill that
    // picture stretched smoothly to the largest size of its shape that fits,
    // the pointer mapped through the same stretch. The default ignores it.
    virtual void DisplaySetFill(bool fill) { (void)fill; }

    // --- Clock --------------------------------------------------------------
    // Milliseconds, wrapping modulo 2^32.
    virtual uint32_t TickCount() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // Sleeps until TickCount() reaches `tick` (an unsigned difference, so it
    // holds across the wrap), in one sleep to that instant where the system
    // allows it. Returns at once when the tick has passed; a deadline 300000 ms
    // or more ahead is taken for a mistake and not waited for. The default
    // sleeps the difference with Sleep.
    virtual void SleepUntil(uint32_t tick);
    // Blocks until a message may be waiting or ms milliseconds have passed,
    // for a window whose picture nobody can see. It may return early; the
    // caller then looks at the messages again. The default sleeps ms.
    virtual void MessageWait(uint32_t ms);
    // False while the window is minimised or hidden, so that nothing drawn
    // can be seen. The default: always visible.
    virtual bool WindowVisible() { return true; }
    // The wall clock: seconds since 1970-01-01 00:00 UTC, for the daily game's
    // date. The default is the system's clock.
    virtual int64_t UtcSeconds();
    // The system's clipboard, where there is one: puts a text on it, or reads
    // the text on it into out (at most size - 1 bytes, ended by 0). False when
    // there is no clipboard or nothing on it. The defaults: no clipboard.
    virtual bool ClipboardSet(const char* text) {
        (void)text;
        return false;
    }
    virtual bool ClipboardGet(char* out, size_t size) {
        (void)out;
        (void)size;
        return false;
    }

    // --- Audio --------------------------------------------------------------
    virtual uint32_t AudioDeviceCount() = 0;
    // Opens device number `device` (or HostAudioMapper). False when it cannot be opened.
    virtual bool AudioOpen(int device, const HostAudioFormat& format) = 0;
    // Support flags of the open device (HostAudioVolume, HostAudioLRVolume).
    virtual uint32_t AudioSupport() = 0;
    // Left volume in the low 16 bits, right in the high 16 bits (0..65535 each).
    virtual bool AudioSetVolume(uint32_t volume) = 0;
    // Queues a buffer of samples in the opened format. The bytes are copied.
    // False when the device refuses.
    virtual bool AudioWrite(const void* data, uint32_t length) = 0;
    // Stops playback at once and drops everything queued.
    virtual void AudioReset() = 0;
    // Attaches the music channel (null detaches it). The source outlives its
    // attachment. The default host has no music channel and ignores it.
    virtual void AudioSetMusic(HostMusicSource* source) { (void)source; }
    // Brackets a change of what the music source's Fill reads, so that the
    // audio thread never sees it half made. Nothing to do without a thread.
    virtual void AudioLock() {}
    virtual void AudioUnlock() {}

    // --- Touch feedback -----------------------------------------------------
    // A short buzz of the device for something the player did (HostFeedback*),
    // where the device has one and the player wants it. The default: nothing.
    virtual void Feedback(int kind) { (void)kind; }
};

// What Feedback is told about.
enum : int {
    HostFeedbackPlaced = 1,   // a shape was set into the grid
    HostFeedbackCleared = 2,  // a line or a one-colour square was cleared
    HostFeedbackRefused = 3,  // a shape was let go where it does not fit
};

// The host the engine talks to. Set once by main() before start-up.
Host* HostCurrent();
// The current host's UtcSeconds, or the system's clock without a host.
int64_t HostUtcSeconds();
void HostSetCurrent(Host* host);
