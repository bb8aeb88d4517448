// The file layer with an installed game's folders: absolute prefixes for the shipped files and
// the player's, while the program folder is still set.
#include "core/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/memory_pool.h"
#include "core_temp_dir.h"

namespace {

using InstalledPathsTest = TempProgramDir;

TEST_F(InstalledPathsTest, AbsolutePrefixesLeaveTheProgramFolderOut) {
    namespace fs = std::filesystem;
    const std::string share = root + "/share/zentile/", player = root + "/xdg/zentile/";
    fs::create_directories(share + "data");
    fs::create_directories(player);
    WriteWholeFile(share + "data/sounds.kar", "shipped");
    ASSERT_TRUE(ModuleDirectorySet((root + "/bin").c_str()));
    ASSERT_TRUE(FileSetDataFolder(share.c_str()));
    ASSERT_TRUE(FileSetUserFolder(player.c_str()));

    char path[FilePathCapacity];
    ASSERT_TRUE(FileFullPath("data\\sounds.kar", FileReadData, path));
    EXPECT_EQ(std::string(path), share + "data/sounds.kar");
    ASSERT_TRUE(FileFullPath("config.xml", FileWriteUser, path));
    EXPECT_EQ(std::string(path), player + "config.xml");

    // Reading the shipped file and writing a player's file land in the two folders.
    void* block = FileLoad("data/sounds.kar", nullptr, FileReadData);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(block), 7), "shipped");
    ASSERT_TRUE(FileSave("scores.khs", block, 7, FileWriteUser));
    PoolFree(block);
    EXPECT_EQ(ReadWholeText(player + "scores.khs"), "shipped");
    EXPECT_FALSE(fs::exists(root + "/bin"));
    EXPECT_TRUE(fs::is_empty(root + "/data"));

    // A relative name still gets the program folder in front.
    ASSERT_TRUE(FileSetUserFolder("data/"));
    ASSERT_TRUE(FileFullPath("config.xml", FileWriteUser, path));
    EXPECT_EQ(std::string(path), root + "/bin/data/config.xml");
}

}  // namespace
