// The sound archive: directory parsing, lookups, damaged archives and the game's thirteen sounds.
#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/files.h"
#include "core/platform_services.h"
#include "sound_fixture.h"

namespace {

class SoundArchiveTest : public SoundTest {
protected:
    SoundArchive archive;

    void TearDown() override {
        SoundArchiveClose(&archive);
        SoundTest::TearDown();
    }
    bool Take(const Bytes& image) {
        return SoundArchiveTake(&archive, static_cast<uint8_t*>(PoolCopy(image)), static_cast<uint32_t>(image.size()));
    }
};

TEST_F(SoundArchiveTest, LooksUpNamesIgnoringCaseAndTakesTheFirstMatch) {
    const Bytes first = PcmWav(40);
    const Bytes second = PcmWav(80);
    ASSERT_TRUE(Take(ArchiveImage({{"pick.wav", first}, {"Swap.wav", PcmWav(20)}, {"PICK.WAV", second}})));
    EXPECT_EQ(archive.count, 3u);

    EXPECT_TRUE(SoundArchiveLoad(&archive, 5, "PICK.WAV"));
    EXPECT_EQ(SoundSlots[5].dataLength, 40u);
    EXPECT_TRUE(SoundArchiveLoad(&archive, 6, "swap.WAV"));
    EXPECT_EQ(SoundSlots[6].dataLength, 20u);
    EXPECT_FALSE(SoundArchiveLoad(&archive, 7, "drop.wav"));
    EXPECT_FALSE(SoundIsLoaded(7));
}

TEST_F(SoundArchiveTest, EntriesPastTheEndOfTheFileAreRefusedAlone) {
    Bytes image = ArchiveImage({{"a.wav", PcmWav(40)}, {"b.wav", PcmWav(40)}});
    image.resize(image.size() - 1);  // b.wav lost its last byte
    ASSERT_TRUE(Take(image));
    EXPECT_TRUE(SoundArchiveLoad(&archive, 0, "a.wav"));
    EXPECT_FALSE(SoundArchiveLoad(&archive, 1, "b.wav"));

    // An offset that points past the payload.
    Bytes moved = ArchiveImage({{"a.wav", PcmWav(40)}});
    moved[8] = 0x7F;
    ASSERT_TRUE(Take(moved));
    EXPECT_FALSE(SoundArchiveLoad(&archive, 0, "a.wav"));
}

TEST_F(SoundArchiveTest, DamagedDirectoriesLeaveTheArchiveEmpty) {
    std::vector<std::pair<std::string, Bytes>> many;
    for (int i = 0; i < 201; ++i) many.push_back({"s" + std::to_string(i), PcmWav(2)});
    std::vector<std::pair<std::string, Bytes>> most(many.begin(), many.begin() + 200);
    ASSERT_TRUE(Take(ArchiveImage(most)));
    EXPECT_TRUE(SoundArchiveLoad(&archive, 0, "s199"));

    Bytes unterminated = ArchiveImage({{"a.wav", {}}});
    unterminated.pop_back();
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"201 entries", ArchiveImage(many)},
        {"64-character name", ArchiveImage({{std::string(64, 'n'), PcmWav(10)}})},
        {"count past the directory", Bytes{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 'a', 0}},
        {"name without its terminator", unterminated},
        {"three bytes", Bytes{0, 0, 0}},
    };
    for (const auto& [what, image] : cases) {
        EXPECT_FALSE(Take(image)) << what;
        EXPECT_EQ(archive.count, 0u) << what;
        EXPECT_EQ(archive.file, nullptr) << what;
    }
    ASSERT_TRUE(Take(ArchiveImage({{std::string(63, 'n'), PcmWav(10)}})));
    EXPECT_TRUE(SoundArchiveLoad(&archive, 0, std::string(63, 'N').c_str()));
}

// The game's sounds from an archive file in a program folder of our own.
class GameSoundsTest : public SoundArchiveTest {
protected:
    std::filesystem::path folder;

    void SetUp() override {
        SoundArchiveTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("zk_sound_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "data");
        ASSERT_TRUE(ModuleDirectorySet(folder.c_str()));
    }
    void TearDown() override {
        SoundArchiveClose(&GameSoundArchive);
        ModuleDirectorySet("");
        std::filesystem::remove_all(folder);
        SoundArchiveTest::TearDown();
    }
    void WriteArchive(const Bytes& image) {
        std::ofstream out(folder / "data" / "sounds.kar", std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
};

TEST_F(GameSoundsTest, LoadsTheThirteenSoundsIntoTheirSlots) {
    std::vector<std::pair<std::string, Bytes>> entries;
    for (int sound = GameSoundCount - 1; sound >= 0; --sound) {  // in another order than the slots
        entries.push_back({GameSoundFile(sound), PcmWav(10 + 2 * static_cast<uint32_t>(sound))});
    }
    WriteArchive(ArchiveImage(entries));
    EXPECT_EQ(SoundLoadGameSounds(), 13);
    for (int sound = 0; sound < GameSoundCount; ++sound) {
        ASSERT_TRUE(SoundIsLoaded(sound)) << sound;
        EXPECT_EQ(SoundSlots[sound].dataLength, 10u + 2 * sound) << GameSoundFile(sound);
    }
    EXPECT_STREQ(GameSoundFile(GameSoundOops), "oops.wav");
    EXPECT_STREQ(GameSoundFile(GameSoundBlockClear), "blockclear.wav");
    EXPECT_EQ(GameSoundFile(GameSoundCount), nullptr);
}

TEST_F(GameSoundsTest, MissingOrBrokenSoundsStaySilent) {
    WriteArchive(ArchiveImage({{"pick.wav", PcmWav(10)}, {"bad.wav", Bytes(30, 0)}}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SoundLoadGameSounds(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(SoundIsLoaded(GameSoundPick));
    EXPECT_FALSE(SoundIsLoaded(GameSoundBad));
    // One line names the archive and why each silent sound is silent.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("data/sounds.kar: cannot read remove.wav (not in the archive), "), std::string::npos) << said;
    EXPECT_NE(said.find("bad.wav (shorter than a WAV header)"), std::string::npos) << said;

    // A damaged archive, and a missing one, give one line and no sound at all.
    WriteArchive(Bytes{0, 0, 1, 0});
    testing::internal::CaptureStderr();
    EXPECT_EQ(SoundLoadGameSounds(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zentile: data/sounds.kar: more entries than an archive may hold, playing without sound\n");
    WriteArchive(ArchiveImage({{"pick.wav", PcmWav(10)}, {"bad.wav", Bytes(30, 0)}}));
    SoundLoadGameSounds();

    // A missing file leaves the archive as it was.
    std::filesystem::remove(folder / "data" / "sounds.kar");
    EXPECT_TRUE(SoundArchiveOpen(&GameSoundArchive, "data/sounds.kar"));
    EXPECT_EQ(GameSoundArchive.count, 2u);
    SoundArchiveClose(&GameSoundArchive);
    EXPECT_EQ(SoundLoadGameSounds(), 0);
}

}  // namespace

// The archive the build ships: every game sound loads, and the ADPCM ones
// come out as 16-bit samples of the length their blocks give.
TEST_F(GameSoundsTest, TheShippedArchiveLoadsEveryGameSound) {
    const std::filesystem::path shipped = std::filesystem::path(ZK_DATA_DIR) / "sounds.kar";
    // Every build makes data/ before its tests: a missing archive is a broken build, not a reason to skip.
    ASSERT_TRUE(std::filesystem::is_regular_file(shipped)) << shipped << " was not built";
    std::filesystem::copy_file(shipped, folder / "data" / "sounds.kar");
    EXPECT_EQ(SoundLoadGameSounds(), GameSoundCount);
    for (int sound = 0; sound < GameSoundCount; ++sound) {
        const SoundSlot& s = SoundSlots[sound];
        ASSERT_TRUE(SoundIsLoaded(sound)) << GameSoundFile(sound);
        EXPECT_EQ(s.bitsPerSample, 16) << GameSoundFile(sound);
        EXPECT_EQ(s.channels, 1) << GameSoundFile(sound);
        EXPECT_LT(s.duration, 2000u) << GameSoundFile(sound);  // short effects, never a long block
    }
}
