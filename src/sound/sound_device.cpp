// The wave-out device, the sound slots and the priority gate.
#include "sound/sound.h"

#include "core/clock.h"
#include "core/memory_pool.h"
#include "core/option_values.h"
#include "platform/host.h"
#include "sound/music.h"

// The on flag gates nearly every call here, and lastPriority with busyUntil describes the last
// sound SoundPlay wrote, whichever slot it came from.
SoundDevice SoundState;
SoundSlot SoundSlots[SoundSlotCount];

namespace {

// The slot a request names when sound is live and it holds a sound; null otherwise.
SoundSlot* LiveSlot(int slot) {
    // While sound is off, a loaded slot counts as empty too, so play, stop and release all do
    // nothing.
    if (!SoundState.on || slot < 0 || slot >= SoundSlotCount) return nullptr;
    SoundSlot* s = &SoundSlots[slot];
    return s->loaded ? s : nullptr;
}

// High wins when both priority flags are set.
int8_t PriorityOf(uint32_t flags) {
    if (flags & SoundHighPriority) return 10;
    if (flags & SoundLowPriority) return -10;
    return 0;
}

// Both channels at volume × 655, clamped to the device's 16-bit range.
bool ApplyVolume(int volume) {
    // Volume 100 gives 65500, just under the 65535 limit; 101 would give 66155 and is clamped.
    int64_t v = int64_t{volume} * 655;  // wide, so any volume clamps instead of overflowing
    if (v < 0) v = 0;
    if (v > 65535) v = 65535;
    const uint32_t channel = static_cast<uint32_t>(v);
    return HostCurrent()->AudioSetVolume(channel | (channel << 16));
}

// Signed difference of two NowMs readings, so the comparison survives the wrap.
int32_t Elapsed(uint32_t now, uint32_t since) { return static_cast<int32_t>(now - since); }

}  // namespace

// Rate and bits are only stored here; SoundStart reads them when it opens the device.
void SoundConfigure(int enable, int bits, uint32_t rate) {
    SoundState.bits = static_cast<uint8_t>(bits);
    SoundState.sampleRate = rate;
    SoundState.wanted = enable != 0;
    if (enable == 0 && SoundState.on) SoundStopAll();
}

bool SoundStart() {
    if (SoundState.on) return true;
    Host* host = HostCurrent();
    if (!SoundState.wanted || host == nullptr) return false;

    HostAudioFormat format;
    format.formatTag = 1;
    format.channels = 1;
    format.samplesPerSec = SoundState.sampleRate;
    format.bitsPerSample = SoundState.bits;
    format.blockAlign = static_cast<uint16_t>(SoundState.bits / 8);
    // For example, 22050 Hz at 16 bits is 22050 × 2 = 44100 bytes a second.
    format.avgBytesPerSec = SoundState.sampleRate * (SoundState.bits / 8u);

    const uint32_t devices = host->AudioDeviceCount();
    if (devices == 0) return false;
    // The mapper gets the first try, then each device in turn until one accepts the format.
    bool opened = host->AudioOpen(HostAudioMapper, format);
    for (uint32_t i = 0; !opened && i < devices; ++i) {
        opened = host->AudioOpen(static_cast<int>(i), format);
    }
    if (!opened) return false;

    SoundState.volumeControl = (host->AudioSupport() & (HostAudioVolume | HostAudioLRVolume)) != 0;
    // Below the lowest priority PriorityOf returns (-10), so the first request always passes the
    // gate.
    SoundState.lastPriority = -100;
    SoundState.busyUntil = 0;
    SoundState.on = true;
    // Must follow setting on, because SoundRelease skips every slot while sound is off.
    SoundReleaseAll();
    MusicStart();
    return true;
}

// Stopping and releasing come before on is cleared; afterwards they would find no live slot and
// the sample blocks would stay allocated.
void SoundShutdown() {
    if (!SoundState.on) return;
    MusicShutdown();
    SoundStopAll();
    SoundReleaseAll();
    SoundState.on = false;
}

void SoundUpdate() {
    if (!SoundState.on) return;
    MusicUpdate();
    const uint32_t now = NowMs();
    for (int i = 0; i < SoundSlotCount; ++i) {
        const SoundSlot& s = SoundSlots[i];
        // A restart the gate turns away leaves loop and endTime as they were, so the next update
        // tries again.
        if (s.loaded && s.loop && Elapsed(s.endTime, now) < 0) SoundPlay(i, SoundLoop, 100, 0);
    }
}

// Gives the earlier of until and the first loop end. With now 1000 and until 1050, a loop ending
// at 1020 gives 1020, and one that ended at 990 gives 1000.
uint32_t SoundServiceDue(uint32_t now, uint32_t until) {
    if (!SoundState.on) return until;
    for (int i = 0; i < SoundSlotCount; ++i) {
        const SoundSlot& s = SoundSlots[i];
        if (!s.loaded || !s.loop) continue;
        const uint32_t due = Elapsed(s.endTime, now) < 0 ? now : s.endTime;
        if (static_cast<int32_t>(due - until) < 0) until = due;
    }
    return until;
}

// True also covers a request that was dropped or named no live slot; false means the device
// refused the write.
bool SoundPlay(int slot, uint32_t flags, int volume, int pan) {
    (void)pan;  // one channel: panning has nothing to act on
    SoundSlot* s = LiveSlot(slot);
    if (s == nullptr) return true;

    const int8_t priority = PriorityOf(flags);
    const uint32_t now = NowMs();
    // An equal priority waits too. After a normal 2000 ms sound starts at 5000, a normal request
    // at 6000 is dropped but a high one cuts in. A duration of 0 holds nothing off.
    if (priority <= SoundState.lastPriority && Elapsed(now, SoundState.busyUntil) < 0) return true;

    Host* host = HostCurrent();
    host->AudioReset();
    s->endTime = 0;
    s->loop = false;
    if (SoundState.volumeControl) ApplyVolume(volume);
    if (flags & SoundLoop) s->loop = true;
    // Tested last, so SoundNoLoop beats SoundLoop.
    if (flags & SoundNoLoop) s->loop = false;
    s->priority = priority;

    if (!host->AudioWrite(s->waveHeader.data, s->waveHeader.length)) return false;
    s->endTime = now + s->duration;
    // The gate moves only after a successful write.
    SoundState.busyUntil = s->endTime;
    SoundState.lastPriority = s->priority;
    return true;
}

void SoundStop(int slot) {
    SoundSlot* s = LiveSlot(slot);
    if (s == nullptr) return;
    // The reset takes no slot: it acts on the whole device.
    HostCurrent()->AudioReset();
    s->endTime = 0;
    s->loop = false;
}

void SoundStopAll() {
    for (int i = 0; i < SoundSlotCount; ++i) SoundStop(i);
}

void SoundRelease(int slot) {
    SoundSlot* s = LiveSlot(slot);
    if (s == nullptr) return;
    // Stopping first resets the device before the block its header pointed to is freed.
    SoundStop(slot);
    s->waveHeader = SoundWaveHeader{};
    PoolFree(s->sampleBlock);
    s->sampleBlock = nullptr;
    s->loaded = false;
}

void SoundReleaseAll() {
    for (int i = 0; i < SoundSlotCount; ++i) SoundRelease(i);
}

// Unlike LiveSlot, this ignores whether sound is on.
bool SoundIsLoaded(int slot) { return slot >= 0 && slot < SoundSlotCount && SoundSlots[slot].loaded; }

bool SoundSetVolume(int slot, int volume) {
    if (LiveSlot(slot) == nullptr || !SoundState.volumeControl) return false;
    // The slot only decides whether the call is allowed; the volume set is the device's.
    return ApplyVolume(volume);
}

bool SoundSetPan(int slot, int pan) {
    (void)pan;
    return LiveSlot(slot) != nullptr;
}

bool SoundIsOn() { return SoundState.on; }

int EffectVolume(int32_t soundOption) {
    static const int volumes[] = {100, 90, 75, 60};  // Loud, Normal, Lower, Quiet
    // The -1 makes PlayEffect skip the sound altogether.
    if (soundOption < 0 || soundOption >= 4) return -1;
    return volumes[soundOption];
}

void PlayEffect(int sound, uint32_t flags) {
    const int volume = EffectVolume(OptionValues[OptionSound]);
    if (volume < 0) return;
    SoundPlay(sound, flags, volume, 0);
}
