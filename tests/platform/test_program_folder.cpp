#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

TEST(ProgramFolder, LockNeedsADataFolderAndKeepsOutASecondTaker) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("zk_lock_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    EXPECT_EQ(ProgramFolderLock(root.string()), ProgramLockNoDataFolder);
    fs::create_directories(root / "data");
    EXPECT_EQ(ProgramFolderLock(root.string()), ProgramLockTaken);
    // A lock is held per open file, so even this process cannot take it twice.
    EXPECT_EQ(ProgramFolderLock(root.string()), ProgramLockHeldElsewhere);
    fs::remove_all(root);
}

TEST(ProgramFolder, ExecutableFolderIsTheFolderThisTestWasBuiltIn) {
    const std::string folder = ProgramFolderOfExecutable();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    // The build puts the test programs in the tests/ folder of the build tree.
    std::error_code error;
    EXPECT_EQ(std::filesystem::canonical(folder, error), std::filesystem::canonical(ZK_TEST_BINARY_DIR)) << folder;
}
