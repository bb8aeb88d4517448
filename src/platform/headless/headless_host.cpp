/*
 * Runs a program's window, input, drawing and sound on a millisecond counter, clock_, that moves
 * only in Sleep, SleepUntil and MessageWait. Input reaches the program through MessagePeek, which
 * draws on posted messages first and then on the time-sorted script; the pad code posts into that
 * same queue. A picture is drawn straight into memory_, and DisplayEndDraw converts it to 5-6-5 in
 * presented_, which WriteShot turns into a PNG. Sound handed to AudioWrite is rendered by MixToNow
 * each time the clock may have moved. DisplayOpen must succeed before drawing and AudioOpen before
 * volume, writes or reset; the Write functions then dump what was collected.
 */
#include "platform/headless/headless_host.h"

#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/quit_signals.h"

namespace {

// Depths up to 16 bits take 2 bytes; above that the bits round up to whole bytes, so 24 gives 3
// and 32 gives 4.
int BytesPerPixel(const HostDisplayProperties& p) { return p.cBPP <= 16 ? 2 : (p.cBPP + 7) / 8; }

// Drops the low bits of 8-bit channels to fit 5-6-5: (255, 128, 0) becomes 31, 32, 0, which packs
// to 0xFC00.
uint16_t PackPixel(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace

HeadlessHost::HeadlessHost() : HeadlessHost(HeadlessDisplayLayout{}) {}

// Sizes the buffer for pitches of either sign. The lowest and highest byte offsets must lie at one
// of the four corner pixels, so their distance plus one pixel is the memory needed, and -low is
// where pixel (0, 0) sits. With 240 by 320, pitches 2 and 480, the far corner is 478 + 153120 =
// 153598, so 153600 bytes and a first pixel at 0. With a row pitch of -480 the size is the same,
// but the first pixel is at 153120.
HeadlessHost::HeadlessHost(const HeadlessDisplayLayout& layout) : layout_(layout) {
    const HostDisplayProperties& p = layout_.properties;
    // A zero width or height counts as an extent of 0, so the unsigned subtraction cannot wrap.
    const int64_t w = p.cxWidth ? p.cxWidth - 1 : 0;
    const int64_t h = p.cyHeight ? p.cyHeight - 1 : 0;
    const int64_t corners[4] = {0, w * p.cbxPitch, h * p.cbyPitch, w * p.cbxPitch + h * p.cbyPitch};
    const int64_t low = *std::min_element(corners, corners + 4);
    const int64_t high = *std::max_element(corners, corners + 4);
    memory_.assign(static_cast<size_t>(high - low + BytesPerPixel(p)), 0);
    firstPixel_ = static_cast<size_t>(-low);
    presented_.assign(static_cast<size_t>(p.cxWidth) * p.cyHeight, 0);
}

bool HeadlessHost::WindowCreate(const char* title, int, int) {
    if (failWindowCreate) return false;
    caption_ = title ? title : "";
    windowExists_ = true;
    return true;
}

// Posts the destroy message once per window: a second call finds windowExists_ already false and
// does nothing.
void HeadlessHost::WindowDestroy() {
    if (!windowExists_) return;
    windowExists_ = false;
    MessagePost(HostMessage{HostMsgDestroy, 0, 0});
}

void HeadlessHost::WindowSetCaption(const char* text) { caption_ = text ? text : ""; }

bool HeadlessHost::ClipboardSet(const char* text) {
    if (!text) return false;
    clipboard_ = text;
    return true;
}

// Copies as much as fits and always ends it with a zero byte: "hello" into a size of 4 gives "hel"
// and still returns true. An empty clipboard returns false and leaves out untouched.
bool HeadlessHost::ClipboardGet(char* out, size_t size) {
    if (!out || size == 0 || clipboard_.empty()) return false;
    const size_t n = clipboard_.size() < size - 1 ? clipboard_.size() : size - 1;
    std::memcpy(out, clipboard_.data(), n);
    out[n] = 0;
    return true;
}

void HeadlessHost::ScreenSize(int* width, int* height) {
    if (width) *width = screenWidth_;
    if (height) *height = screenHeight_;
}

namespace {
// Plain function handed to the gamepad code as its callback; the void pointer must be the
// HeadlessHost that was passed along with it.
void PostToHost(void* host, const HostMessage& message) { static_cast<HeadlessHost*>(host)->MessagePost(message); }
}  // namespace

// Plugging in first puts the arrival message in the queue ahead of any key message this button
// causes.
void HeadlessHost::PadButton(int button, bool down) {
    if (!padPlugged_) PadPlug(true);
    GamepadKeysButton(&pad_, button, down, Elapsed(), PostToHost, this);
}

void HeadlessHost::PadAxis(int axis, int value) {
    if (!padPlugged_) PadPlug(true);
    GamepadKeysAxis(&pad_, axis, value, Elapsed(), PostToHost, this);
}

// Acts only on a change of state, so plugging in twice posts a single arrival. Removal goes
// through the gamepad code, which still needs pad_ to know what is held.
void HeadlessHost::PadPlug(bool plugged) {
    if (plugged == padPlugged_) return;
    padPlugged_ = plugged;
    if (plugged)
        MessagePost(HostMessage{HostMsgDeviceChange, HostDeviceArrived, 0});
    else
        GamepadKeysUnplug(&pad_, PostToHost, this);
}

// Returns the next message in a fixed order: quit signal, posted messages (pad repeats included),
// then script items that are due. False means nothing is ready at the present clock time; this
// call does not move the clock.
bool HeadlessHost::MessagePeek(HostMessage* out) {
    // A quit signal closes the window the ordinary way, saving the game in play.
    if (QuitSignalTake()) {
        *out = HostMessage{HostMsgClose, 0, 0};
        return true;
    }
    // Runs before the queue is looked at, so that a repeat due now can be delivered by this same
    // call.
    if (padPlugged_) GamepadKeysTick(&pad_, Elapsed(), PostToHost, this);
    for (;;) {
        if (!posted_.empty()) {
            *out = posted_.front();
            posted_.pop_front();
            return true;
        }
        // An item is due as soon as its time equals Elapsed(). The schedule is sorted, so if the
        // front is not due, nothing behind it is.
        if (schedule_.empty() || schedule_.front().at > Elapsed()) return false;
        // The item is moved out and erased before its action runs, because the action may schedule
        // more items and so shift or reallocate schedule_.
        Scheduled item = std::move(schedule_.front());
        schedule_.erase(schedule_.begin());
        if (!item.isAction) {
            *out = item.message;
            return true;
        }
        // The loop then starts again with posted_, so a message posted by the action comes out
        // before the next script item.
        if (item.action) item.action();
    }
}

void HeadlessHost::MessagePost(const HostMessage& message) { posted_.push_back(message); }

const char* HeadlessHost::ModulePath() { return modulePath_.c_str(); }

bool HeadlessHost::DisplayOpen() {
    if (failDisplayOpen) return false;
    displayOpen_ = true;
    suspended_ = false;
    return true;
}

void HeadlessHost::DisplayClose() { displayOpen_ = false; }

HostDisplayProperties HeadlessHost::DisplayProperties() { return layout_.properties; }

// Hands out the address of pixel (0, 0), which is not the start of memory_ when a pitch is
// negative. Failed calls are counted too. Null is returned when the display is closed.
uint8_t* HeadlessHost::DisplayBeginDraw() {
    ++beginDraws_;
    if (failBeginDraw || !displayOpen_) return nullptr;
    return memory_.data() + firstPixel_;
}

// The old picture must be saved before Capture overwrites presented_, or the comparison would be
// of a frame with itself. The first present is left out of the comparison because presented_ then
// holds just the zeros from the constructor.
void HeadlessHost::DisplayEndDraw() {
    if (!displayOpen_) return;
    previous_ = presented_;
    Capture();
    if (presentCount_ > 0 && presented_ == previous_) ++unchangedPresents_;
    ++presentCount_;
    if (keepPresentTimes_) presentTimes_.push_back(Elapsed());
}

void HeadlessHost::DisplaySuspend() { suspended_ = true; }
void HeadlessHost::DisplayResume() { suspended_ = false; }

// Returns the raw clock, which is HeadlessClockStart ahead of Elapsed(). Ticks for SleepUntil are
// on this scale, script times on the other.
uint32_t HeadlessHost::TickCount() { return clock_; }

// The number of fields read tells the forms apart: 3 is a date alone, which keeps the preset hour
// of 12, and 5 is a date with a time. The final %c catches trailing text, which makes the count 6
// and so invalid. A bare date must also be exactly 10 characters, which rejects unpadded months
// and a lone trailing "T".
int64_t HeadlessHost::UtcSeconds() {
    const char* date = std::getenv("ZENTILE_TEST_DATE");
    int year = 0, month = 0, day = 0, hour = 12, minute = 0;
    char rest = 0;
    const int read = date ? std::sscanf(date, "%4d-%2d-%2dT%2d:%2d%c", &year, &month, &day, &hour, &minute, &rest) : 0;
    if ((read == 3 ? std::strlen(date) != 10 : read != 5) || year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59)
        return Host::UtcSeconds();
    struct tm at {};
    at.tm_year = year - 1900;
    at.tm_mon = month - 1;
    at.tm_mday = day;
    at.tm_hour = hour;
    at.tm_min = minute;
    // timegm reads the fields as UTC, so the machine's time zone has no effect. Part seconds are
    // dropped: at an Elapsed() of 2500, noon becomes 12:00:02.
    return static_cast<int64_t>(timegm(&at)) + Elapsed() / 1000;
}

void HeadlessHost::Sleep(uint32_t ms) {
    clock_ += ms;
    MixToNow();
}

void HeadlessHost::SleepUntil(uint32_t tick) {
    // The signed difference keeps working when the 32-bit tick wraps. A tick already passed comes
    // out negative and leaves the clock alone, as does one 300000 ms or more ahead.
    const int32_t ahead = static_cast<int32_t>(tick - clock_);
    if (ahead > 0 && ahead < 300000) clock_ = tick;
    MixToNow();
}

// Jumps straight to the earliest of three times: the end of the wait, the next script item and the
// next pad repeat. With Elapsed() at 200, a wait of 50 and an item at 230, the clock lands on
// 1230, that is HeadlessClockStart + 230.
void HeadlessHost::MessageWait(uint32_t ms) {
    ++messageWaits_;
    if (!posted_.empty() || QuitSignalPending()) return;
    uint32_t wake = Elapsed() + ms;
    if (!schedule_.empty() && schedule_.front().at < wake) wake = schedule_.front().at;
    // A held pad direction repeats at its own time.
    uint32_t repeat = 0;
    if (padPlugged_ && GamepadKeysNextTick(&pad_, &repeat) && static_cast<int32_t>(repeat - wake) < 0) wake = repeat;
    // An item that is already due gives a wake time not after now, and the clock must not go back.
    if (wake > Elapsed()) clock_ = HeadlessClockStart + wake;
    MixToNow();
}

// Renders the frames between mixedFrames_ and the clock's time, cut at stretch boundaries. At
// 22050 Hz and 250 ms after opening, 5512 frames are due: two full stretches of 2205 are rendered
// and logged, then 1102 frames stay open in window_ until a later call completes the stretch.
void HeadlessHost::MixToNow() {
    if (!audioOpen_ || !keepAudioEvents_) return;
    const uint32_t rate = mix_.format.samplesPerSec;
    const int channels = mix_.format.channels == 2 ? 2 : 1;
    const uint32_t frameBytes = (mix_.format.bitsPerSample / 8u) * channels;
    if (rate == 0 || frameBytes == 0) return;
    // One stretch of HeadlessMixWindowMs at a time, so each gets its own line.
    for (;;) {
        const uint32_t now = Elapsed() - mixOpenedAt_;
        // Frames due are worked out from the total time since opening, not added up per call, so
        // rounding down never builds up into drift. The 64-bit product avoids overflow.
        const uint64_t due = static_cast<uint64_t>(now) * rate / 1000;
        if (mixedFrames_ >= due) return;
        const uint32_t windowEnd = windowStart_ + HeadlessMixWindowMs;
        const uint64_t windowFrames = static_cast<uint64_t>(windowEnd) * rate / 1000;
        const uint64_t until = std::min(due, windowFrames);
        const uint32_t n = static_cast<uint32_t>(until - mixedFrames_);
        mixBlock_.resize(static_cast<size_t>(n) * frameBytes);
        AudioMixRender(&mix_, mixBlock_.data(), n, &window_);
        // Just 16-bit output is kept, since mixed_ holds int16_t samples; n frames add n times
        // channels of them.
        if (keepMixed_ && mix_.format.bitsPerSample == 16) {
            const size_t first = mixed_.size();
            mixed_.resize(first + static_cast<size_t>(n) * channels);
            std::memcpy(mixed_.data() + first, mixBlock_.data(), mixBlock_.size());
        }
        mixedFrames_ = until;
        if (until == windowFrames) {
            // At least 1, so a stretch with no samples counted does not divide by zero.
            const double count = std::max<uint32_t>(window_.samples, 1);
            HeadlessMixLevel level;
            // windowStart_ counts from the opening of the device; adding mixOpenedAt_ puts the
            // level on the same time scale as the audio events.
            level.time = mixOpenedAt_ + windowStart_;
            level.musicRms = static_cast<uint32_t>(std::lround(std::sqrt(window_.musicSquares / count)));
            level.effectRms = static_cast<uint32_t>(std::lround(std::sqrt(window_.effectSquares / count)));
            level.mixRms = static_cast<uint32_t>(std::lround(std::sqrt(window_.mixSquares / count)));
            level.peak = static_cast<uint32_t>(window_.peak);
            level.clipped = window_.clipped;
            mixLevels_.push_back(level);
            window_ = AudioMixLevels{};
            windowStart_ = windowEnd;
        }
    }
}

uint32_t HeadlessHost::AudioDeviceCount() { return audioDevices; }

// Accepts the mapper or an index below audioDevices. Opening again restarts the mix position and
// drops a partly measured stretch, while events, levels and samples already collected stay.
bool HeadlessHost::AudioOpen(int device, const HostAudioFormat& format) {
    if (failAudioOpen || audioDevices == 0) return false;
    if (device != HostAudioMapper && (device < 0 || static_cast<uint32_t>(device) >= audioDevices)) return false;
    HeadlessAudioEvent e;
    e.kind = HeadlessAudioEvent::Open;
    e.time = Elapsed();
    e.format = format;
    if (keepAudioEvents_) audio_.push_back(e);
    audioOpen_ = true;
    AudioMixOpen(&mix_, format);
    mixedFrames_ = 0;
    mixOpenedAt_ = Elapsed();
    windowStart_ = 0;
    window_ = AudioMixLevels{};
    return true;
}

uint32_t HeadlessHost::AudioSupport() { return audioOpen_ ? audioSupport : 0; }

bool HeadlessHost::AudioSetVolume(uint32_t volume) {
    if (!audioOpen_) return false;
    HeadlessAudioEvent e;
    e.kind = HeadlessAudioEvent::Volume;
    e.time = Elapsed();
    e.volume = volume;
    if (keepAudioEvents_) audio_.push_back(e);
    mix_.volume = volume;
    return true;
}

// A null pointer is accepted only with a length of 0. With event keeping off, the call succeeds
// without hashing or mixing, so the data goes nowhere.
bool HeadlessHost::AudioWrite(const void* data, uint32_t length) {
    if (!audioOpen_ || failAudioWrite || (!data && length)) return false;
    if (!keepAudioEvents_) return true;
    // FNV-1a starts from this offset basis and, for each byte, does the XOR before the
    // multiplication by the prime; swapping the two would give a different hash.
    uint32_t hash = 2166136261u;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    HeadlessAudioEvent e;
    e.kind = HeadlessAudioEvent::Write;
    e.time = Elapsed();
    e.length = length;
    e.checksum = hash;
    if (keepAudioEvents_) audio_.push_back(e);
    AudioMixWrite(&mix_, data, length);
    return true;
}

void HeadlessHost::AudioReset() {
    if (!audioOpen_) return;
    HeadlessAudioEvent e;
    e.kind = HeadlessAudioEvent::Reset;
    e.time = Elapsed();
    if (keepAudioEvents_) audio_.push_back(e);
    AudioMixReset(&mix_);
}

void HeadlessHost::AudioSetMusic(HostMusicSource* source) { mix_.music = source; }

// upper_bound finds the place after the items with the same time, which keeps ties in the order
// they were added: with items at 100, 200 and 300, a new one at 200 goes third. MessagePeek,
// MessageWait and LastScheduledTime rely on this sorting.
void HeadlessHost::ScheduleMessage(uint32_t atMs, const HostMessage& message) {
    Scheduled item{atMs, nextOrder_++, false, message, {}};
    auto pos = std::upper_bound(schedule_.begin(), schedule_.end(), item,
                                [](const Scheduled& a, const Scheduled& b) { return a.at < b.at; });
    schedule_.insert(pos, std::move(item));
}

// Shares the sorted list with messages, so an action and a message due at the same time also run
// in the order they were added.
void HeadlessHost::ScheduleAction(uint32_t atMs, std::function<void()> action) {
    Scheduled item{atMs, nextOrder_++, true, {}, std::move(action)};
    auto pos = std::upper_bound(schedule_.begin(), schedule_.end(), item,
                                [](const Scheduled& a, const Scheduled& b) { return a.at < b.at; });
    schedule_.insert(pos, std::move(item));
}

// Reads every pixel back through the pitches, so the captured frame shows
// exactly what a copy into this layout put where.
void HeadlessHost::Capture() {
    const HostDisplayProperties& p = layout_.properties;
    const uint8_t* base = memory_.data() + firstPixel_;
    // Pixels already in 5-6-5 and side by side can be copied a row at a time. The row pitch may
    // still be negative or wider than the row, so each row's address is computed on its own.
    if ((p.ffFormat & HostFormat565) && p.cbxPitch == 2) {
        for (uint32_t y = 0; y < p.cyHeight; ++y)
            std::memcpy(&presented_[static_cast<size_t>(y) * p.cxWidth], base + static_cast<int64_t>(y) * p.cbyPitch,
                        static_cast<size_t>(p.cxWidth) * 2);
        return;
    }
    for (uint32_t y = 0; y < p.cyHeight; ++y) {
        for (uint32_t x = 0; x < p.cxWidth; ++x) {
            // The signed 64-bit products let negative pitches step back from pixel (0, 0).
            const uint8_t* px = base + static_cast<int64_t>(x) * p.cbxPitch + static_cast<int64_t>(y) * p.cbyPitch;
            uint16_t value;
            if (p.ffFormat & HostFormat565) {
                // memcpy reads the pixel without requiring px to be aligned for a 16-bit access.
                std::memcpy(&value, px, 2);
            } else if (p.ffFormat & HostFormat555) {
                uint16_t v;
                std::memcpy(&v, px, 2);
                // Green grows from 5 to 6 bits by repeating its top bit at the bottom, so 31
                // becomes 63 and 16 becomes 33; 5-5-5 white, 0x7FFF, thus ends as 0xFFFF.
                const uint32_t g5 = (v >> 5) & 0x1F;
                value = static_cast<uint16_t>(((v >> 10) & 0x1F) << 11 | ((g5 << 1) | (g5 >> 4)) << 5 | (v & 0x1F));
            } else {
                // The bytes lie in memory as blue, green, red.
                value = PackPixel(px[2], px[1], px[0]);
            }
            presented_[static_cast<size_t>(y) * p.cxWidth + x] = value;
        }
    }
}

bool HeadlessHost::WriteShot(const char* path) const {
    return HeadlessWritePng565(path, presented_.data(), PresentedWidth(), PresentedHeight());
}

// Output is buffered, so a failed write may show up only at fclose; its result is therefore the
// return value.
bool HeadlessHost::WriteFrameLog(const char* path) const {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    for (size_t i = 0; i < presentTimes_.size(); ++i) std::fprintf(f, "frame %zu %u\n", i, presentTimes_[i]);
    return std::fclose(f) == 0;
}

// Merges two lists that are each in time order. Stretches that start before an event are printed
// ahead of it, and one that starts at the same millisecond follows it: a write at 100 comes after
// the stretch of 0 and before the stretch of 100.
bool HeadlessHost::WriteAudioLog(const char* path) const {
    FILE* f = std::fopen(path, "w");
    if (!f) return false;
    size_t level = 0;
    for (const HeadlessAudioEvent& e : audio_) {
        for (; level < mixLevels_.size() && mixLevels_[level].time < e.time; ++level) {
            const HeadlessMixLevel& l = mixLevels_[level];
            std::fprintf(f, "%u mix %u %u %u %u %u\n", l.time, l.musicRms, l.effectRms, l.mixRms, l.peak, l.clipped);
        }
        switch (e.kind) {
        case HeadlessAudioEvent::Open:
            std::fprintf(f, "%u open %u %u %u\n", e.time, e.format.channels, e.format.samplesPerSec,
                         e.format.bitsPerSample);
            break;
        case HeadlessAudioEvent::Volume:
            std::fprintf(f, "%u volume 0x%08X\n", e.time, e.volume);
            break;
        case HeadlessAudioEvent::Write:
            std::fprintf(f, "%u write %u %08X\n", e.time, e.length, e.checksum);
            break;
        case HeadlessAudioEvent::Reset:
            std::fprintf(f, "%u reset\n", e.time);
            break;
        }
    }
    // Stretches that start at or after the last event's time are still to be printed.
    for (; level < mixLevels_.size(); ++level) {
        const HeadlessMixLevel& l = mixLevels_[level];
        std::fprintf(f, "%u mix %u %u %u %u %u\n", l.time, l.musicRms, l.effectRms, l.mixRms, l.peak, l.clipped);
    }
    return std::fclose(f) == 0;
}

// Writes a 44-byte header and then the samples. Channels and rate come from the format in mix_
// now, so they describe the device as last opened.
bool HeadlessHost::WriteMixWav(const char* path) const {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const uint32_t channels = mix_.format.channels == 2 ? 2 : 1;
    const uint32_t rate = mix_.format.samplesPerSec;
    const uint32_t data = static_cast<uint32_t>(mixed_.size() * 2);
    uint8_t header[44];
    // RIFF numbers are little-endian; writing them byte by byte gives the same file on any
    // machine.
    const auto put16 = [&](int at, uint32_t v) {
        header[at] = static_cast<uint8_t>(v);
        header[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    const auto put32 = [&](int at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own 8 bytes of tag and length: 44 - 8 = 36, plus the samples.
    put32(4, 36 + data);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, channels);
    put32(24, rate);
    // Bytes per second, then bytes per frame: 22050 Hz stereo gives 88200 and 4.
    put32(28, rate * 2 * channels);
    put16(32, 2 * channels);
    put16(34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(40, data);
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    for (int16_t v : mixed_) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8)};
        // The write stands before "&& ok", so an earlier failure is remembered but does not skip
        // later samples.
        ok = std::fwrite(b, 1, 2, f) == 2 && ok;
    }
    // fclose comes first so that the file is closed even when a write has failed.
    return std::fclose(f) == 0 && ok;
}

namespace {

// PNG stores its numbers with the high byte first.
void PutU32BE(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Appends length, type, data and checksum. The length counts the data alone, while the CRC covers
// type and data; start is therefore taken after the length has been written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32BE(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutU32BE(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

}  // namespace

// Builds the whole file in memory and opens the path last, so bad arguments or a failed
// compression leave an existing file as it was.
bool HeadlessWritePng565(const char* path, const uint16_t* pixels, int width, int height) {
    if (!path || !pixels || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw;
    // Each row is one filter byte plus 3 bytes per pixel: a width of 240 makes 721.
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            const uint16_t p = pixels[static_cast<size_t>(y) * width + x];
            // Widen each channel with its top bits repeated, so white stays 255.
            const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
            raw.push_back(static_cast<uint8_t>((r << 3) | (r >> 2)));
            raw.push_back(static_cast<uint8_t>((g << 2) | (g >> 4)));
            raw.push_back(static_cast<uint8_t>((b << 3) | (b >> 2)));
        }
    }
    // packedSize goes in as the room available and comes back from compress2 as the bytes used;
    // the resize below cuts off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32BE(header, static_cast<uint32_t>(width));
    PutU32BE(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool wrote = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && wrote;
}

// Checks the signal and the file before the time limit, so even a limit of 0 looks once. It polls
// about every 5 ms on the monotonic clock, which changes to the system's date do not disturb.
bool HeadlessHost::WaitForFile(const char* path, uint32_t limitMs) {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        if (QuitSignalPending() || access(path, F_OK) == 0) return true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The nanosecond part may be negative, and the seconds make up for it: from 1.9 s to 2.1 s
        // is 1000 - 800 = 200 ms.
        const int64_t waited = (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000LL;
        if (waited >= limitMs) return false;
        const timespec nap{0, 5 * 1000000L};
        nanosleep(&nap, nullptr);  // a signal ends it early
    }
}
