// A temporary program folder for core tests: ModuleDirectory points at it and "data/" is the user folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/files.h"
#include "core/platform_services.h"
#include "support/temp_program_folder.h"
#include "support/whole_file.h"

class TempProgramDir : public ::testing::Test {
protected:
    void SetUp() override {
        root = TempProgramFolderMake("zk_core");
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
    // Path of a file in the user folder.
    std::string UserPath(const std::string& name) const { return root + "/data/" + name; }
    void WriteUserFile(const std::string& name, const std::string& bytes) const {
        WriteWholeFile(UserPath(name), bytes);
    }
    std::string ReadUserFile(const std::string& name) const { return ReadWholeText(UserPath(name)); }
    std::string root;
};
