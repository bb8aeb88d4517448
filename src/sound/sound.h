// Sound: the wave-out device and its 32 sound slots, the game's effect player, the sound archive and WAV (PCM and Microsoft ADPCM) loading.
//
// There is no mixer. Every sound is decoded once, at load time, into a block in
// the device's own sample format; playing it resets the device (silencing what
// was playing) and writes that block. One sound is heard at a time, and a
// priority gate decides whether a request may cut off the sound in progress.
// The device is the current Host's audio output (platform/host.h).
#pragma once

#include <cstdint>

#include "core/files.h"

#include "core/game_sounds.h"

// ---------------------------------------------------------------------------
// Device and slots
// ---------------------------------------------------------------------------

constexpr int SoundSlotCount = 32;

// Play flags, combined by OR. With neither SoundHighPriority nor
// SoundLowPriority a request has priority 0; high wins when both are given.
enum : uint32_t {
    SoundLoop = 1,          // restart the sound each time its length has run out
    SoundNoLoop = 2,        // end a loop
    SoundHighPriority = 4,  // priority 10
    SoundLowPriority = 16,  // priority -10
};

// What a slot's play hands to the device: the decoded block and its length.
// Prepared once at load time and reused for every play.
struct SoundWaveHeader {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    bool prepared = false;
};

// One loaded sound.
struct SoundSlot {
    bool loaded = false;
    uint16_t formatTag = 0;  // as in the file: 1 PCM, 2 Microsoft ADPCM
    int8_t priority = 0;     // of the latest play request: 10, 0 or -10
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;      // 2 after ADPCM decoding
    uint32_t bytesPerSecond = 0;  // twice the sample rate after ADPCM decoding
    uint16_t bitsPerSample = 0;   // 16 after ADPCM decoding
    uint32_t dataLength = 0;      // bytes of playable sample data
    uint32_t dataOffset = 0;      // where the samples start in the file image (while loading)
    uint32_t duration = 0;        // whole seconds of playing length, in milliseconds
    uint32_t endTime = 0;         // NowMs when the current play ends; 0 when stopped
    bool loop = false;
    uint8_t* sampleBlock = nullptr;  // the decoded samples, a pool block owned by the slot
    SoundWaveHeader waveHeader;      // describes sampleBlock once prepared
};

// The device state.
struct SoundDevice {
    bool wanted = false;  // sound was asked for at start-up
    uint8_t bits = 16;    // device bits per sample (8 when sound is disabled)
    uint32_t sampleRate = 22050;
    bool on = false;             // the device is open and sound is live
    bool volumeControl = false;  // the device takes volume changes
    int8_t lastPriority = -100;  // priority of the sound started last
    uint32_t busyUntil = 0;      // NowMs when the sound started last ends
};

// The process-wide device and slots. Read them freely; change them only
// through the operations below.
extern SoundDevice SoundState;
extern SoundSlot SoundSlots[SoundSlotCount];

// Stores the device settings. An enable of 0 means no sound: it clears wanted
// and, if sound is on, stops every slot. Start-up passes (2, 16, 22050), or
// (0, 8, 22050) for "--nosound" or "-s".
void SoundConfigure(int enable, int bits, uint32_t rate);
// Opens the device once the memory pool exists, if sound is wanted: the
// system's default device first, then devices 0, 1, 2 ... in order. On
// success sound is on and every slot is released. False, sound off, when
// sound is not wanted, no Host is set, or no device opens.
bool SoundStart();
// If sound is on: stops and releases every slot and turns sound off. The
// device is left open for the system to close at exit.
void SoundShutdown();
// Once a frame: restarts every looping slot whose end time has passed, at
// volume 100 and priority 0.
void SoundUpdate();
// The time by which SoundUpdate must run again to keep the sounds going
// (a loop that ends), or `until` when nothing needs it sooner.
uint32_t SoundServiceDue(uint32_t now, uint32_t until);

// Plays a slot at volume 0..100 (pan is ignored). The request is dropped
// unless its priority is above that of the sound started last or that sound's
// whole-second duration has passed. True when sound is off, the slot is not
// loaded, or the request is dropped; false only when the device refuses the
// write (the slot stays loaded).
bool SoundPlay(int slot, uint32_t flags, int volume, int pan);
// Silences the device and clears the slot's end time and loop flag.
void SoundStop(int slot);
void SoundStopAll();
// Stops the slot, frees its sample block and marks it unloaded.
void SoundRelease(int slot);
void SoundReleaseAll();
// True for a slot below 32 that holds a playable sound.
bool SoundIsLoaded(int slot);
// Sets the device volume for volume 0..100 (both channels volume × 655).
// False when sound is off, the slot is not loaded, the device has no volume
// control or it refuses the change.
bool SoundSetVolume(int slot, int volume);
// Accepted and ignored: true when sound is on and the slot is loaded.
bool SoundSetPan(int slot, int pan);
// The on flag.
bool SoundIsOn();

// The game's way to play a sound: at the volume of the Sound option
// (Loud 100, Normal 90, Lower 75, Quiet 60), and not at all with "Off".
void PlayEffect(int sound, uint32_t flags);
// The volume PlayEffect uses for a Sound option index; -1 for "Off" (and for
// any index that names no value).
int EffectVolume(int32_t soundOption);

// ---------------------------------------------------------------------------
// WAV loading
// ---------------------------------------------------------------------------

// The data chunk must start below this position in the file.
constexpr uint32_t SoundDataSearchLimit = 4096;

// Loads a WAV file image of length bytes into a slot: PCM samples are copied,
// Microsoft ADPCM is decoded to 16-bit PCM. The image is only read, never
// beyond length. With owned set the image is a pool block that is freed
// before the call returns, on every path. False for a slot of 32 or above or
// a refused file (the slot is left unloaded); true without decoding anything
// while sound is off.
bool SoundLoad(int slot, const void* image, uint32_t length, bool owned);
// Why the last SoundLoad or SoundArchiveLoad that failed refused its sound: a
// fixed text, never bytes of the file.
const char* SoundLoadFailure();

// Most coefficient pairs an ADPCM format keeps.
constexpr int AdpcmMaxCoefficients = 1000;

// The parts of a Microsoft ADPCM format that decoding needs.
struct AdpcmFormat {
    uint16_t channels = 1;          // 1 or 2
    uint16_t blockAlign = 0;        // bytes per block
    uint16_t samplesPerBlock = 0;   // samples per channel in a full block
    uint16_t coefficientCount = 0;  // pairs in coefficients, 1..AdpcmMaxCoefficients
    int16_t coefficients[AdpcmMaxCoefficients][2] = {};
};

// Samples per channel that a block of bytes yields: (2 × bytes − 14 ×
// channels) ÷ channels + 2, at most samplesPerBlock; 0 for a block shorter
// than 7 bytes per channel or a format with no channels.
uint32_t AdpcmBlockSamples(const AdpcmFormat& format, uint32_t bytes);
// Samples per channel that length bytes of ADPCM data decode to: the full
// blocks, then the shorter last block.
uint32_t AdpcmSampleCount(const AdpcmFormat& format, uint32_t length);
// Decodes length bytes of ADPCM data into out, 16-bit samples with the
// channels interleaved, writing at most capacity samples per channel. Returns
// the samples per channel written. A format without blocks, channels or
// coefficients decodes nothing.
uint32_t AdpcmDecode(const AdpcmFormat& format, const uint8_t* data, uint32_t length, int16_t* out, uint32_t capacity);

// ---------------------------------------------------------------------------
// Sound archive
// ---------------------------------------------------------------------------

constexpr int SoundArchiveMaxEntries = 200;
constexpr int SoundArchiveNameCapacity = 64;  // 63 characters and the terminator

// The WAV files of one archive file, held in memory.
struct SoundArchive {
    uint32_t count = 0;                // entries in the directory
    uint8_t* file = nullptr;           // pool block holding the whole archive file
    const uint8_t* payload = nullptr;  // the entries' bytes, inside file
    uint32_t total = 0;                // bytes of payload held
    char names[SoundArchiveMaxEntries][SoundArchiveNameCapacity] = {};
    uint32_t sizes[SoundArchiveMaxEntries] = {};
    uint32_t offsets[SoundArchiveMaxEntries] = {};  // from the start of the payload
};

// Reads an archive file (open flags 0, shipped data). A file that cannot be
// read leaves the archive as it was; otherwise what it held is dropped and
// the file is parsed. A damaged file (more than 200 entries, a name of 64
// characters or more, a directory running past the end) leaves the archive
// empty. Entries whose bytes are not all in the file stay listed, but
// loading them fails. True when the archive holds a directory afterwards
// (this file's, or the earlier one when the file cannot be read).
bool SoundArchiveOpen(SoundArchive* archive, const char* fileName);
// Why the last SoundArchiveOpen or SoundArchiveTake left the archive without
// this file: missing, not a regular file, too large, or a damaged directory.
FileResult SoundArchiveLastResult();
// The same over an archive image in memory; the archive takes over the pool
// block (freeing it if refused).
bool SoundArchiveTake(SoundArchive* archive, uint8_t* block, uint32_t length);
// Frees what the archive holds and empties it.
void SoundArchiveClose(SoundArchive* archive);
// Loads the first entry whose name equals name (ASCII case ignored) into a
// slot with SoundLoad. False when no entry matches, its bytes are not all
// there, or the load fails.
bool SoundArchiveLoad(SoundArchive* archive, int slot, const char* name);

// The archive the game's sounds come from, held for the whole run.
extern SoundArchive GameSoundArchive;
// The file name of a game sound (GameSoundRemove..GameSoundOops); null for any other slot.
const char* GameSoundFile(int sound);
// Start-up's sound loading: opens "data/sounds.kar" into GameSoundArchive and
// loads the thirteen game sounds into slots 0 to 12. A sound that cannot be
// loaded stays silent. A missing or damaged archive is said in one line on
// standard error (the game then plays silent), and so are the sounds it
// could not read. Returns how many loads succeeded.
int SoundLoadGameSounds();
