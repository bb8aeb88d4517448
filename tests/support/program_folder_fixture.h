// Test support: a fixture that runs each test in a fresh temporary program folder with an empty data/ user folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/files.h"
#include "core/platform_services.h"
#include "temp_program_folder.h"

// Before each test: a new /tmp/PREFIX_XXXXXX with an empty data/, made the program folder with
// "data/" as the user folder. After it: every file closed, the folders forgotten, the folder removed.
class ProgramFolderFixture : public ::testing::Test {
protected:
    explicit ProgramFolderFixture(const char* prefix) : prefix_(prefix) {}

    void SetUp() override {
        root = TempProgramFolderMake(prefix_);
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(ModuleDirectorySet(root.c_str()));
        ASSERT_TRUE(FileSetUserFolder("data/"));
    }
    void TearDown() override {
        FileCloseAll();
        ModuleDirectorySet("");
        FileResetPrefixes();
        TempFolderRemove(root);
    }

    std::string root;  // the program folder, without a trailing separator

private:
    const char* prefix_;
};
