// Test helper: a fresh temporary program folder with an empty data/ user folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/platform_services.h"
#include "support/program_folder_fixture.h"
#include "support/whole_file.h"

// Gives each test a program folder of its own through the base fixture and moves whole files in
// and out of its data/ folder, with text sharing the byte path.
class ProgramFolderTest : public ProgramFolderFixture {
protected:
    ProgramFolderTest() : ProgramFolderFixture("zk_frontend") {}

    std::string DataPath(const char* name) const { return root + "/data/" + name; }

    std::vector<uint8_t> ReadData(const char* name) const { return ReadWholeFile(DataPath(name)); }

    // A failed write ends only this helper: ASSERT_TRUE returns from here, and the test body goes
    // on.
    void WriteData(const char* name, const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(WriteWholeFile(DataPath(name), bytes)) << name;
    }

    void WriteText(const char* name, const std::string& text) const {
        WriteData(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
};
