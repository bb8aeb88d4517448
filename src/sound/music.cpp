// The music player: one piece playing, perhaps the next waiting for the fade, and the one done with waiting to be freed.
//
// Who touches what: the program's thread reads files, makes and frees
// tracks and sets the wishes (piece, volume, pause) under the host's audio
// lock; the audio side (MusicFill, on the host's audio thread where it has
// one) decodes, resamples, fades and hands a track it has finished with to
// `retired`, which only the program's thread empties. A track is therefore
// never freed while the audio side may still read it.
#include "sound/music.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "core/clock.h"
#include "core/files.h"
#include "core/memory_pool.h"
#include "platform/host.h"
#include "sound/sound.h"
#include "sound/vorbis_stream.h"

namespace {

constexpr uint32_t DecodeBlock = 256;

// One piece being played: its file, its decoder and the resampler's state.
struct MusicTrack {
    int piece = MusicNone;
    uint8_t* file = nullptr;
    uint32_t fileLength = 0;
    uint8_t* work = nullptr;
    VorbisStream stream;
    float step = 1.0f;     // source samples per device sample
    float frac = 0.0f;     // position between window[1] and window[2]
    float window[4] = {};  // source samples around the position
    int16_t block[DecodeBlock] = {};
    uint32_t blockAt = 0;
    uint32_t blockCount = 0;
};

float NextSource(MusicTrack* t) {
    if (t->blockAt >= t->blockCount) {
        t->blockCount = VorbisRead(&t->stream, t->block, DecodeBlock);
        t->blockAt = 0;
        if (t->blockCount == 0) return 0.0f;  // undecodable: silence from here on
    }
    return t->block[t->blockAt++];
}

// The next device sample of a track: Catmull-Rom interpolation between the
// source samples, so a 16 kHz piece plays at the device's rate without
// audible images (the pieces hold nothing near their Nyquist frequency).
float Resample(MusicTrack* t) {
    const float* h = t->window;
    const float f = t->frac;
    const float c1 = 0.5f * (h[2] - h[0]);
    const float c2 = h[0] - 2.5f * h[1] + 2.0f * h[2] - 0.5f * h[3];
    const float c3 = 0.5f * (h[3] - h[0]) + 1.5f * (h[1] - h[2]);
    const float y = ((c3 * f + c2) * f + c1) * f + h[1];
    t->frac += t->step;
    while (t->frac >= 1.0f) {
        t->frac -= 1.0f;
        t->window[0] = t->window[1];
        t->window[1] = t->window[2];
        t->window[2] = t->window[3];
        t->window[3] = NextSource(t);
    }
    return y;
}

void TrackFree(MusicTrack* t) {
    if (t == nullptr) return;
    VorbisClose(&t->stream);
    PoolFree(t->work);
    PoolFree(t->file);
    delete t;
}

struct MusicState {
    bool wanted = true;
    bool on = false;
    bool filesLater = false;
    // The program's side.
    int selected = MusicNone;  // asked for
    int handed = MusicNone;    // the piece last dealt with
    bool handedSound = false;  // and whether a track went with it (else silence)
    bool failed[MusicPieceCount] = {};
    uint32_t retryAt[MusicPieceCount] = {};
    int volume = 0;
    bool paused = false;
    bool away = false;
    // Shared with the audio side: under the host's audio lock.
    MusicTrack* playing = nullptr;
    MusicTrack* pending = nullptr;
    bool pendingSet = false;  // pending (which may be null: silence) waits for the fade-out
    MusicTrack* retired = nullptr;
    float fade = 0.0f;  // the fade between pieces, 0..1
    float hold = 0.0f;  // 1 while playing, 0 while held (paused, away, volume 0)
    bool holding = true;
    float gain = 0.0f;        // the volume heard
    float gainWanted = 0.0f;  // the volume asked for
    float fadeStep = 0.001f;  // per device sample
    float glide = 0.001f;
    std::atomic<bool> active{false};
};

MusicState M;

class Source final : public HostMusicSource {
public:
    bool MusicFill(int16_t* out, uint32_t frames) override;
    bool MusicActive() const override { return M.active.load(std::memory_order_relaxed); }
};
Source TheSource;

bool Source::MusicFill(int16_t* out, uint32_t frames) {
    if (M.holding && M.hold <= 0.0f) return false;
    if (M.playing == nullptr && !M.pendingSet) return false;
    const float holdStep = M.fadeStep * 10.0f;  // a pause takes a tenth of a fade: quick, but no click
    for (uint32_t i = 0; i < frames; ++i) {
        if (M.pendingSet) {
            M.fade -= M.fadeStep;
            if (M.fade <= 0.0f || M.playing == nullptr) {
                M.fade = 0.0f;
                if (M.retired == nullptr) {  // else wait: the program's thread has not yet freed the last one
                    M.retired = M.playing;
                    M.playing = M.pending;
                    M.pending = nullptr;
                    M.pendingSet = false;
                }
            }
        } else if (M.fade < 1.0f) {
            M.fade = std::min(1.0f, M.fade + M.fadeStep);
        }
        M.hold = M.holding ? std::max(0.0f, M.hold - holdStep) : std::min(1.0f, M.hold + holdStep);
        M.gain += (M.gainWanted - M.gain) * M.glide;
        float v = 0.0f;
        if (M.playing != nullptr && M.hold > 0.0f) v = Resample(M.playing) * M.fade * M.hold * M.gain;
        out[i] = static_cast<int16_t>(std::clamp(std::lrint(v), -32767L, 32767L));
    }
    return true;
}

// Runs fn under the host's audio lock.
template <typename Fn>
void Locked(Fn fn) {
    Host* host = HostCurrent();
    if (host) host->AudioLock();
    fn();
    if (host) host->AudioUnlock();
}

void UpdateActive() {
    const bool active = M.on && !M.paused && !M.away && M.volume > 0 && M.handedSound;
    M.active.store(active, std::memory_order_relaxed);
    Locked([&] {
        M.holding = M.paused || M.away || M.volume <= 0;
        M.gainWanted = static_cast<float>(std::clamp(M.volume, 0, 100)) / 100.0f;
    });
}

// Reads a piece's file and opens its decoder; null, said once in one line,
// when the file is missing or damaged.
MusicTrack* TrackLoad(int piece) {
    const char* name = MusicFile(piece);
    const std::string path = std::string("data/") + name;
    uint32_t length = 0;
    FileResult result{};
    uint8_t* file = static_cast<uint8_t*>(FileLoadLimited(path.c_str(), 0, VorbisMaxFileBytes, &length, &result));
    const char* reason = result.reason;
    MusicTrack* t = nullptr;
    if (file != nullptr) {
        t = new MusicTrack;
        t->piece = piece;
        t->file = file;
        t->fileLength = length;
        t->work = static_cast<uint8_t*>(PoolAlloc(VorbisWorkBytes, 0));
        if (t->work == nullptr) {
            reason = "no memory for its decoder";
        } else if (VorbisOpen(&t->stream, file, length, t->work, &reason)) {
            t->step = static_cast<float>(t->stream.sampleRate) / static_cast<float>(SoundState.sampleRate);
            t->window[1] = NextSource(t);
            t->window[2] = NextSource(t);
            t->window[3] = NextSource(t);
            return t;
        }
        TrackFree(t);
    }
    if (result.missing && M.filesLater) {
        M.retryAt[piece] = NowMs() + 1000;  // not there yet: the page is still fetching it
        return nullptr;
    }
    M.failed[piece] = true;
    FileReport(path.c_str(), reason ? reason : "cannot be read", "playing on without that music");
    return nullptr;
}

}  // namespace

const char* MusicFile(int piece) {
    static const char* const files[MusicPieceCount] = {"music-title.ogg", "music-calm.ogg", "music-lively.ogg",
                                                       "music-scores.ogg"};
    return piece >= 0 && piece < MusicPieceCount ? files[piece] : nullptr;
}

void MusicConfigure(bool wanted) {
    M.wanted = wanted;
    if (!wanted) MusicShutdown();
}

bool MusicStart() {
    if (M.on) return true;
    Host* host = HostCurrent();
    if (!M.wanted || !SoundIsOn() || host == nullptr || SoundState.sampleRate == 0) return false;
    const float rate = static_cast<float>(SoundState.sampleRate);
    M.fadeStep = 1000.0f / (MusicFadeMs * rate);
    M.glide = 1.0f - std::exp(-1000.0f / (0.25f * MusicFadeMs * rate));
    M.on = true;
    for (int i = 0; i < MusicPieceCount; ++i) M.failed[i] = false, M.retryAt[i] = 0;
    host->AudioSetMusic(&TheSource);
    UpdateActive();
    return true;
}

void MusicShutdown() {
    if (!M.on) return;
    Host* host = HostCurrent();
    if (host) host->AudioSetMusic(nullptr);
    M.on = false;
    M.active.store(false);
    TrackFree(M.playing);
    TrackFree(M.pending);
    TrackFree(M.retired);
    M.playing = M.pending = M.retired = nullptr;
    M.pendingSet = false;
    M.fade = M.hold = M.gain = 0.0f;
    M.handed = MusicNone;
    M.handedSound = false;
}

bool MusicIsOn() { return M.on; }

void MusicSelect(int piece) {
    if (MusicFile(piece) == nullptr) piece = MusicNone;
    M.selected = piece;
}

void MusicSetVolume(int volume) {
    volume = std::clamp(volume, 0, 100);
    if (volume == M.volume) return;
    M.volume = volume;
    UpdateActive();
}

void MusicSetPaused(bool paused) {
    if (paused == M.paused) return;
    M.paused = paused;
    UpdateActive();
}

void MusicSetAway(bool away) {
    if (away == M.away) return;
    M.away = away;
    UpdateActive();
}

void MusicSetFilesLater(bool later) { M.filesLater = later; }

void MusicUpdate() {
    if (!M.on) return;
    MusicTrack* done = nullptr;
    Locked([&] {
        done = M.retired;
        M.retired = nullptr;
    });
    TrackFree(done);
    if (M.selected == M.handed || M.volume <= 0) return;
    const int piece = M.selected;
    MusicTrack* track = nullptr;
    if (piece != MusicNone && !M.failed[piece]) {
        if (static_cast<int32_t>(NowMs() - M.retryAt[piece]) < 0) return;
        track = TrackLoad(piece);
        if (track == nullptr && !M.failed[piece]) return;  // to be looked for again
    }
    MusicTrack* unused = nullptr;
    Locked([&] {
        if (M.pendingSet) unused = M.pending;  // never heard: the audio side has not touched it
        M.pending = track;
        M.pendingSet = true;
    });
    TrackFree(unused);
    M.handed = piece;
    M.handedSound = track != nullptr;
    UpdateActive();
}

int MusicSelected() { return M.selected; }

int MusicPlaying() {
    int piece = MusicNone;
    Locked([&] { piece = M.playing ? M.playing->piece : MusicNone; });
    return piece;
}

uint32_t MusicMemoryBytes() {
    uint32_t bytes = 0;
    Locked([&] {
        for (const MusicTrack* t : {M.playing, M.pending, M.retired})
            if (t) bytes += t->fileLength + VorbisWorkBytes + static_cast<uint32_t>(sizeof(MusicTrack));
    });
    return bytes;
}
