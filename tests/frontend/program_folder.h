// Test helper: a fresh temporary program folder with an empty data/ user folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/platform_services.h"
#include "support/temp_program_folder.h"
#include "support/whole_file.h"

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = TempProgramFolderMake("zk_frontend");
        ASSERT_FALSE(root_.empty());
        ASSERT_TRUE(ModuleDirectorySet(root_.c_str()));
        ASSERT_TRUE(FileSetUserFolder("data/"));
    }
    void TearDown() override {
        FileCloseAll();
        ModuleDirectorySet("");
        TempFolderRemove(root_);
    }

    std::string DataPath(const char* name) const { return root_ + "/data/" + name; }

    std::vector<uint8_t> ReadData(const char* name) const { return ReadWholeFile(DataPath(name)); }

    void WriteData(const char* name, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(WriteWholeFile(DataPath(name), bytes)) << name;
    }

    void WriteText(const char* name, const std::string& text) const {
        WriteData(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    std::string root_;
};
