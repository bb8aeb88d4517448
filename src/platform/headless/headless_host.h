// Headless host: a Host with a virtual clock, an in-memory frame buffer, scripted input and a recording audio output.
//
// Nothing here touches a window, a sound card or the wall clock. The clock
// starts at HeadlessClockStart and moves only when the program sleeps, so the
// same program with the same script gives the same frames, bit for bit, as
// fast as the CPU allows. Tests and the --headless runner read what the
// program did through the accessors below: the frame as last presented, the
// time of every present, and every call made to the audio output.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/gamepad_keys.h"
#include "platform/host.h"

// The virtual clock's value when a headless host is made.
constexpr uint32_t HeadlessClockStart = 1000;

// One call made to the headless audio output, stamped with the virtual time
// (milliseconds since the host was made, the same count as the shell's NowMs).
struct HeadlessAudioEvent {
    enum Kind { Open, Volume, Write, Reset } kind = Open;
    uint32_t time = 0;
    HostAudioFormat format{};  // Open: the format asked for
    uint32_t volume = 0;       // Volume: left in the low 16 bits, right in the high
    uint32_t length = 0;       // Write: bytes written
    uint32_t checksum = 0;     // Write: FNV-1a of the bytes written
};

// What the mixed output held over one stretch of HeadlessMixWindowMs: RMS of
// the music and of the effects as they went into the mix, and the largest
// magnitude and the samples at full scale that came out (full scale 32767).
struct HeadlessMixLevel {
    uint32_t time = 0;  // start of the stretch, ms since the host was made
    uint32_t musicRms = 0;
    uint32_t effectRms = 0;
    uint32_t mixRms = 0;
    uint32_t peak = 0;
    uint32_t clipped = 0;
};
constexpr uint32_t HeadlessMixWindowMs = 100;

// How the headless frame buffer is laid out. The default is the handheld's:
// 240 by 320, 5-6-5, rows of 480 bytes top to bottom. Tests give other
// layouts (negative or rotated pitches, 5-5-5, 8-8-8) to drive the display's
// format choice and its three copy paths.
struct HeadlessDisplayLayout {
    HostDisplayProperties properties{240, 320, 2, 480, 16, HostFormat565};
};

class HeadlessHost final : public Host {
public:
    HeadlessHost();
    explicit HeadlessHost(const HeadlessDisplayLayout& layout);

    // --- Host ---------------------------------------------------------------
    bool WindowCreate(const char* title, int width, int height) override;
    void WindowDestroy() override;
    void WindowSetCaption(const char* text) override;
    // A clipboard of its own, so that scripts can copy and paste.
    bool ClipboardSet(const char* text) override;
    bool ClipboardGet(char* out, size_t size) override;
    const std::string& Clipboard() const { return clipboard_; }
    void SetClipboard(const std::string& text) { clipboard_ = text; }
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
    // The headless host stands in for the desktop's window: the Scaling option shows, and
    // its last choice is kept for tests to read.
    bool DisplayScalingOffered() override { return true; }
    void DisplaySetFill(bool on) override { fill = on; }
    bool fill = false;

    uint32_t TickCount() override;
    // The test date ZENTILE_TEST_DATE ("YYYY-MM-DD", read only by this host:
    // that day at noon UTC, or "YYYY-MM-DDTHH:MM" at that time, plus the
    // virtual clock's seconds) when it is set and valid, else the system's clock.
    int64_t UtcSeconds() override;
    void Sleep(uint32_t ms) override;
    // Moves the clock to the tick (when it is ahead).
    void SleepUntil(uint32_t tick) override;
    // Moves the clock by ms, or only to the next scheduled item when that is
    // due sooner; returns at once when a message is already waiting.
    void MessageWait(uint32_t ms) override;
    // Counts the waits, for tests of an idle window.
    int MessageWaitCount() const { return messageWaits_; }

    uint32_t AudioDeviceCount() override;
    bool AudioOpen(int device, const HostAudioFormat& format) override;
    uint32_t AudioSupport() override;
    bool AudioSetVolume(uint32_t volume) override;
    bool AudioWrite(const void* data, uint32_t length) override;
    void AudioReset() override;
    void AudioSetMusic(HostMusicSource* source) override;

    // --- Set-up ---------------------------------------------------------------
    // The path ModulePath reports (the executable, or --program-dir plus a name).
    void SetModulePath(const std::string& path) { modulePath_ = path; }
    // The screen size ScreenSize reports (240 by 320 unless changed).
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    // Makes WindowCreate, DisplayOpen or DisplayBeginDraw fail, for failure tests.
    bool failWindowCreate = false;
    bool failDisplayOpen = false;
    bool failBeginDraw = false;
    // Audio devices reported, the support flags, and whether AudioOpen /
    // AudioWrite succeed.
    uint32_t audioDevices = 1;
    uint32_t audioSupport = HostAudioVolume | HostAudioLRVolume;
    bool failAudioOpen = false;
    bool failAudioWrite = false;

    // --- Scripted input -------------------------------------------------------
    // Delivers a message once the virtual time (ms since the host was made)
    // reaches atMs. Items due at the same time keep the order they were added.
    void ScheduleMessage(uint32_t atMs, const HostMessage& message);
    // Runs an action (a shot, a dump) at the first message poll at or after atMs.
    void ScheduleAction(uint32_t atMs, std::function<void()> action);
    // Scripted items not yet delivered.
    size_t ScheduledCount() const { return schedule_.size(); }
    // The time of the last scripted item (0 when there is none).
    uint32_t LastScheduledTime() const { return schedule_.empty() ? 0 : schedule_.back().at; }
    // Stops the virtual clock and waits, in real time, until a file exists at path or a
    // quit signal has come (true), or limitMs have passed (false). For tests that must
    // act from outside at a known moment of a run: remove a folder, send a signal.
    bool WaitForFile(const char* path, uint32_t limitMs);

    // --- Game pad ---------------------------------------------------------------
    // A virtual controller, fed like the SDL host's: its buttons and stick become key
    // messages (platform/gamepad_keys.h), held directions repeat on the virtual clock.
    // PadPlug(true) plugs it in (the first button or axis does too); PadPlug(false)
    // lets go of everything it holds and reports the removal.
    void PadButton(int button, bool down);
    void PadAxis(int axis, int value);
    void PadPlug(bool plugged);
    bool PadPlugged() const { return padPlugged_; }

    // --- What the program did -------------------------------------------------
    // Virtual milliseconds since the host was made.
    uint32_t Elapsed() const { return clock_ - HeadlessClockStart; }
    // The frame as last presented, as 5-6-5 pixels, width x height, row by row
    // (converted from the frame buffer's layout at every DisplayEndDraw).
    const std::vector<uint16_t>& PresentedFrame() const { return presented_; }
    int PresentedWidth() const { return static_cast<int>(layout_.properties.cxWidth); }
    int PresentedHeight() const { return static_cast<int>(layout_.properties.cyHeight); }
    // Elapsed() at every DisplayEndDraw, in order, kept only after
    // KeepPresentTimes(true): a long game must not grow the host's memory.
    const std::vector<uint32_t>& PresentTimes() const { return presentTimes_; }
    void KeepPresentTimes(bool keep) { keepPresentTimes_ = keep; }
    // DisplayEndDraw calls so far, counted always.
    uint64_t PresentCount() const { return presentCount_; }
    // Of those, the ones (after the first) whose picture equalled the one before.
    uint64_t UnchangedPresentCount() const { return unchangedPresents_; }
    // The raw frame buffer memory (lowest address first) and its size.
    uint8_t* FrameMemory() { return memory_.data(); }
    size_t FrameMemorySize() const { return memory_.size(); }
    // Every call to the audio output, in order, while KeepAudioEvents is on
    // (the default; the program turns it off unless --audio-log asks for them,
    // so a long game with sound does not grow the host's memory).
    const std::vector<HeadlessAudioEvent>& AudioEvents() const { return audio_; }
    void KeepAudioEvents(bool keep) { keepAudioEvents_ = keep; }
    // While the audio calls are kept, the output is also played: the effects
    // and the music mixed as a sound card would, paced by the virtual clock,
    // and measured every HeadlessMixWindowMs.
    const std::vector<HeadlessMixLevel>& MixLevels() const { return mixLevels_; }
    // Keeps every mixed sample too, for WriteMixWav.
    void KeepMixedSamples(bool keep) { keepMixed_ = keep; }
    const std::vector<int16_t>& MixedSamples() const { return mixed_; }
    // Writes the mixed samples kept as a 16-bit PCM WAV file. False on failure.
    bool WriteMixWav(const char* path) const;
    const std::string& Caption() const { return caption_; }
    bool WindowExists() const { return windowExists_; }
    bool DisplayIsOpen() const { return displayOpen_; }
    bool DisplaySuspended() const { return suspended_; }
    int BeginDrawCount() const { return beginDraws_; }

    // Writes the frame as last presented as an RGB PNG file. False on failure.
    bool WriteShot(const char* path) const;
    // Writes one line "frame N TIME" per present. False on failure.
    bool WriteFrameLog(const char* path) const;
    // Writes one line per audio call: "TIME open CHANNELS RATE BITS",
    // "TIME volume 0xVVVVVVVV", "TIME write LENGTH CHECKSUM", "TIME reset";
    // and, in time order among them, one line per stretch of mixed output:
    // "TIME mix MUSIC_RMS EFFECT_RMS MIX_RMS PEAK CLIPPED".
    bool WriteAudioLog(const char* path) const;

private:
    struct Scheduled {
        uint32_t at;
        uint64_t order;
        bool isAction;
        HostMessage message;
        std::function<void()> action;
    };

    void Capture();
    // Plays the output up to the clock's time.
    void MixToNow();

    HeadlessDisplayLayout layout_;
    std::vector<uint8_t> memory_;
    size_t firstPixel_ = 0;  // offset of pixel (0, 0) inside memory_
    std::vector<uint16_t> presented_;
    std::vector<uint32_t> presentTimes_;
    bool keepPresentTimes_ = false;
    bool keepAudioEvents_ = true;
    uint64_t presentCount_ = 0;
    uint64_t unchangedPresents_ = 0;
    std::vector<uint16_t> previous_;  // the picture before the last present
    std::deque<HostMessage> posted_;
    std::vector<Scheduled> schedule_;  // kept sorted by (at, order)
    uint64_t nextOrder_ = 0;
    std::vector<HeadlessAudioEvent> audio_;
    std::string modulePath_;
    std::string caption_;
    std::string clipboard_;
    uint32_t clock_ = HeadlessClockStart;
    GamepadKeys pad_;
    bool padPlugged_ = false;
    int screenWidth_ = 240;
    int screenHeight_ = 320;
    int beginDraws_ = 0;
    int messageWaits_ = 0;
    bool windowExists_ = false;
    bool displayOpen_ = false;
    bool suspended_ = false;
    bool audioOpen_ = false;
    AudioMix mix_;
    uint64_t mixedFrames_ = 0;  // frames played since the device opened
    uint32_t mixOpenedAt_ = 0;  // Elapsed() when it opened
    AudioMixLevels window_;
    uint32_t windowStart_ = 0;
    std::vector<HeadlessMixLevel> mixLevels_;
    bool keepMixed_ = false;
    std::vector<int16_t> mixed_;
    std::vector<uint8_t> mixBlock_;
};

// Writes width x height 5-6-5 pixels (row by row) as an RGB PNG file. False on failure.
bool HeadlessWritePng565(const char* path, const uint16_t* pixels, int width, int height);
