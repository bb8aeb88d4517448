// The music: Ogg pages checked before decoding, a stream that loops without a
// seam, and the player's fades, pause, volume and failures, on tones of our
// own encoded by the asset generator's writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assetgen/assetgen.h"
#include "core/files.h"
#include "core/platform_services.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "sound/vorbis_stream.h"
#include "support/quiet_host.h"
#include "support/sound_reset.h"

namespace {

// A tone of `hz` for `seconds` at the music's rate, amplitude `level`.
std::vector<int16_t> Tone(double hz, double seconds, double level = 0.5) {
    // The product is cut to a whole count, so a tone of 1.0 second has exactly AssetMusicRate
    // samples; the length and loop checks below rest on that.
    std::vector<int16_t> s(static_cast<size_t>(seconds * AssetMusicRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(level * 32767 * std::sin(2 * M_PI * hz * i / AssetMusicRate)));
    return s;
}

// Asking for more frames than the file holds makes the stream loop. The result is cut to what
// VorbisRead delivered, so a stream that stops early shows up as a wrong size; a refused file
// gives an empty vector.
std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& file, uint32_t frames) {
    std::vector<uint8_t> work(VorbisWorkBytes);
    VorbisStream stream;
    const char* failure = nullptr;
    if (!VorbisOpen(&stream, file.data(), static_cast<uint32_t>(file.size()), work.data(), &failure)) return {};
    std::vector<int16_t> out(frames);
    out.resize(VorbisRead(&stream, out.data(), frames));
    VorbisClose(&stream);
    return out;
}

// The sum is kept in double because squares of 16-bit samples soon overflow an int. With n of 0
// the result is 0, not a division by zero.
double Rms(const int16_t* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / n) : 0;
}

}  // namespace

TEST(MusicStream, DamagedPagesAreRefusedBeforeDecoding) {
    const std::vector<uint8_t> good = OggVorbisBytes(Tone(440, 1.0), -0.1f);
    ASSERT_TRUE(VorbisPagesValid(good.data(), static_cast<uint32_t>(good.size())));
    std::vector<uint8_t> work(VorbisWorkBytes);
    VorbisStream stream;
    // Starts non-null so that the check after the good open proves VorbisOpen cleared it.
    const char* failure = "unset";
    ASSERT_TRUE(VorbisOpen(&stream, good.data(), static_cast<uint32_t>(good.size()), work.data(), &failure));
    EXPECT_EQ(failure, nullptr);
    EXPECT_EQ(stream.sampleRate, static_cast<uint32_t>(AssetMusicRate));
    EXPECT_EQ(stream.length, static_cast<uint32_t>(AssetMusicRate));
    VorbisClose(&stream);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Cutting 10 bytes leaves the last page shorter than its header says.
    std::vector<Case> cases = {{"empty", {}}, {"truncated", {good.begin(), good.end() - 10}}};
    cases.push_back({"garbage after the last page", good});
    cases.back().bytes.push_back(0);
    // Offset 5 lies in the first page's header and 40 in its body; the others reach the middle and
    // the very last byte. An Ogg page's checksum covers header and body, so one flipped bit must
    // be noticed at each place.
    for (size_t at : {size_t{5}, size_t{40}, good.size() / 2, good.size() - 1}) {
        cases.push_back({"one byte changed", good});
        cases.back().bytes[at] ^= 0x20;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(VorbisOpen(&stream, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), work.data(), &failure));
        EXPECT_NE(failure, nullptr);
        // The loop never closes the stream after a refusal, so a failed open must leave no decoder
        // behind.
        EXPECT_EQ(stream.decoder, nullptr);
    }
}

TEST(MusicStream, LoopsWithoutASeam) {
    // A whole number of periods, so the loop itself is seamless: the decoded
    // stream must come round with no gap and no jump.
    const std::vector<int16_t> tone = Tone(400, 1.0);
    // Three seconds from a one-second file bring two seams, at AssetMusicRate and at twice that.
    const std::vector<int16_t> out = DecodeAll(OggVorbisBytes(tone, -0.1f), 3 * AssetMusicRate);
    ASSERT_EQ(out.size(), 3u * AssetMusicRate);
    // The largest step between neighbouring samples in the first pass, which holds no seam, is the
    // yardstick for the steps at the seams.
    int steepest = 0;
    for (size_t i = 1; i < static_cast<size_t>(AssetMusicRate); ++i)
        steepest = std::max(steepest, std::abs(out[i] - out[i - 1]));
    for (size_t seam : {size_t(AssetMusicRate), size_t(2 * AssetMusicRate)}) {
        SCOPED_TRACE(seam);
        // At i == seam the step runs from the last sample of one pass to the first of the next. A
        // quarter is allowed on top because Vorbis is lossy.
        for (size_t i = seam - 8; i < seam + 8; ++i) EXPECT_LE(std::abs(out[i] - out[i - 1]), steepest * 5 / 4);
        // A short silence could begin and end near zero without a steep step, so the level of 800
        // samples centred on the seam is compared with a stretch well inside the first pass.
        EXPECT_NEAR(Rms(&out[seam - 400], 800), Rms(&out[4000], 800), 0.05 * Rms(&out[4000], 800));
    }
}

namespace {

// A host that hands its music source to the test.
class MusicHost : public QuietHost {
public:
    HostMusicSource* source = nullptr;
    // QuietHost reports no device and refuses to open one; both are overridden so that sound can
    // start.
    uint32_t AudioDeviceCount() override { return 1; }
    bool AudioOpen(int, const HostAudioFormat&) override { return true; }
    void AudioSetMusic(HostMusicSource* s) override { source = s; }
};

// The player on a program folder whose data/ holds a 440 Hz tone as the title
// piece and a 660 Hz one as the calm piece.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char dir[] = "/tmp/zk-music-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
        ASSERT_EQ(mkdir((folder + "/data").c_str(), 0700), 0);
        Write("music-title.ogg", OggVorbisBytes(Tone(440, 2.0), -0.1f));
        Write("music-calm.ogg", OggVorbisBytes(Tone(660, 2.0), -0.1f));
        ModuleDirectorySet(folder.c_str());
        FileResetPrefixes();
        // This replaces the whole SoundState, so the sound configuration has to come after it and
        // before SoundStart.
        SoundTestReset(&host);
        SoundConfigure(2, 16, 22050);
        MusicConfigure(true);
        ASSERT_TRUE(SoundStart());
        ASSERT_NE(host.source, nullptr);
        // Set outright because a test may end with other values: the pause and volume test
        // finishes at volume 0.
        MusicSetVolume(100);
        MusicSetPaused(false);
        MusicSetAway(false);
    }
    void TearDown() override {
        // The shutdown runs while the host is still current, and must take its music source back.
        // The host is a member of the fixture, so it is dropped as current before it is destroyed.
        MusicSelect(MusicNone);
        SoundShutdown();
        EXPECT_EQ(host.source, nullptr);
        HostSetCurrent(nullptr);
        ModuleDirectorySet("");
        std::system(("rm -rf " + folder).c_str());
    }
    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen((folder + "/data/" + name).c_str(), "wb");
        // ASSERT_NE returns from Write alone; the calling test goes on.
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // ms of the music channel's output; empty when it had nothing to play.
    std::vector<int16_t> Play(uint32_t ms) {
        // One sample per frame, though the device is set to 2 channels: 100 ms is 2205 samples.
        // The test pulls the audio itself, so the music advances by just the time asked for.
        std::vector<int16_t> out(ms * 22050 / 1000);
        return host.source->MusicFill(out.data(), static_cast<uint32_t>(out.size())) ? out : std::vector<int16_t>{};
    }
    // RMS over 20 ms at `ms` into a stretch.
    static double LevelAt(const std::vector<int16_t>& s, uint32_t ms) { return Rms(&s[ms * 22050 / 1000], 441); }
    // The strongest of two frequencies in 40 ms at `ms`: 0 for 440 Hz, 1 for 660 Hz.
    static int PitchAt(const std::vector<int16_t>& s, uint32_t ms) {
        double power[2];
        const double hz[2] = {440, 660};
        for (int k = 0; k < 2; ++k) {
            double re = 0, im = 0;
            for (size_t i = 0; i < 882; ++i) {
                const double t = double(i) / 22050;
                // Correlating with both cosine and sine makes the power independent of the tone's
                // phase. The 882 samples are 40 ms at 22050 Hz, so s must reach that far past ms.
                re += s[ms * 22050 / 1000 + i] * std::cos(2 * M_PI * hz[k] * t);
                im += s[ms * 22050 / 1000 + i] * std::sin(2 * M_PI * hz[k] * t);
            }
            power[k] = re * re + im * im;
        }
        // Silence gives equal powers and so reads as 0, the 440 Hz answer; a pitch means something
        // only where the level is checked too.
        return power[1] > power[0];
    }
    std::string folder;
    MusicHost host;
};

}  // namespace

TEST_F(MusicPlayer, FadesInChangesPieceThroughAFadeAndLoops) {
    EXPECT_TRUE(Play(100).empty()) << "nothing asked for, yet something played";
    MusicSelect(MusicTitle);
    MusicUpdate();
    EXPECT_TRUE(host.source->MusicActive());
    // The title lasts 2 seconds, so the reading at 2500 ms below falls in its second pass.
    std::vector<int16_t> s = Play(3000);
    ASSERT_FALSE(s.empty());
    // A sine's RMS is its peak over the square root of 2: 16383.5 / 1.414 is about 11585.
    const double full = 0.5 * 32767 / std::sqrt(2.0);
    EXPECT_LT(LevelAt(s, 0), 0.1 * full);
    EXPECT_NEAR(LevelAt(s, MusicFadeMs / 2), 0.5 * full, 0.1 * full);
    EXPECT_NEAR(LevelAt(s, 1500), full, 0.05 * full);
    EXPECT_NEAR(LevelAt(s, 2500), full, 0.05 * full) << "the loop came round with a gap";
    EXPECT_EQ(PitchAt(s, 1500), 0);
    EXPECT_EQ(MusicPlaying(), MusicTitle);

    MusicSelect(MusicCalm);
    MusicUpdate();
    // The old piece fades out over the first MusicFadeMs, and only then does the new one rise, so
    // the level dips close to silence between them.
    s = Play(2000);
    EXPECT_NEAR(LevelAt(s, MusicFadeMs / 2), 0.5 * full, 0.1 * full);
    EXPECT_EQ(PitchAt(s, MusicFadeMs / 2), 0) << "the old piece should fade out";
    EXPECT_LT(LevelAt(s, MusicFadeMs), 0.1 * full);
    EXPECT_NEAR(LevelAt(s, 1800), full, 0.05 * full);
    EXPECT_EQ(PitchAt(s, 1800), 1);
    EXPECT_LT(MusicMemoryBytes(), 2u * 1024 * 1024) << "with the old piece not yet freed";
    MusicUpdate();  // frees the title's track, which the audio side is done with
    // Less than a third of the earlier bound, about 699050 bytes, so the title's track must really
    // be gone.
    EXPECT_LT(MusicMemoryBytes(), 2u * 1024 * 1024 / 3);
}

TEST_F(MusicPlayer, PauseAndVolumeHoldAndScaleTheMusic) {
    MusicSelect(MusicTitle);
    MusicUpdate();
    Play(1500);
    const double full = 0.5 * 32767 / std::sqrt(2.0);
    MusicSetVolume(50);
    std::vector<int16_t> s = Play(1000);
    // Read late in the stretch, once the change of volume has settled.
    EXPECT_NEAR(LevelAt(s, 900), 0.5 * full, 0.05 * full);

    MusicSetPaused(true);
    EXPECT_FALSE(host.source->MusicActive()) << "a paused piece keeps the device awake";
    // The source is inactive at once but still hands out the short fade to silence; only the fill
    // after it returns nothing.
    s = Play(100);
    ASSERT_FALSE(s.empty());
    EXPECT_LT(LevelAt(s, 75), 0.02 * full) << "the pause's fade is too slow";
    EXPECT_TRUE(Play(100).empty()) << "held music still plays";
    MusicSetPaused(false);
    s = Play(500);
    ASSERT_FALSE(s.empty());
    // The piece comes back at the volume of 50 set before the pause, hence half of full.
    EXPECT_NEAR(LevelAt(s, 400), 0.5 * full, 0.05 * full);

    MusicSetVolume(0);
    EXPECT_FALSE(host.source->MusicActive());
    // Takes up what is left of the fade, so that the next fill must be empty.
    Play(200);
    EXPECT_TRUE(Play(100).empty()) << "the Off step still plays";
}

TEST_F(MusicPlayer, AMissingOrDamagedPieceIsSaidOnceAndStaysSilent) {
    std::vector<uint8_t> bad = OggVorbisBytes(Tone(440, 1.0), -0.1f);
    // One flipped bit in the middle is enough to have the file refused.
    bad[bad.size() / 2] ^= 1;
    Write("music-title.ogg", bad);
    ::testing::internal::CaptureStderr();
    MusicSelect(MusicTitle);
    MusicUpdate();
    MusicUpdate();
    MusicSelect(MusicScores);  // not in the folder at all
    MusicUpdate();
    MusicUpdate();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Four updates over two bad pieces must print two lines: the second update for each piece
    // stays quiet.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("music-title.ogg"), std::string::npos) << said;
    EXPECT_NE(said.find("music-scores.ogg"), std::string::npos) << said;
    EXPECT_FALSE(host.source->MusicActive());
    const std::vector<int16_t> silence = Play(100);
    // Either answer counts as silence: no output at all, or a buffer of zeros.
    EXPECT_TRUE(silence.empty() || Rms(silence.data(), silence.size()) == 0);

    MusicSelect(MusicCalm);  // the good piece still plays
    MusicUpdate();
    const std::vector<int16_t> s = Play(1500);
    ASSERT_FALSE(s.empty());
    // A loose bound, under half of the full level of about 11585: it shows only that the earlier
    // failures did not stop the player.
    EXPECT_GT(LevelAt(s, 1400), 5000);
}
