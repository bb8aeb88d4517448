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
#include "support/program_folder_fixture.h"
#include "support/whole_file.h"

class TempProgramDir : public ProgramFolderFixture {
protected:
    TempProgramDir() : ProgramFolderFixture("zk_core") {}

    // Path of a file in the user folder.
    std::string UserPath(const std::string& name) const { return root + "/data/" + name; }
    void WriteUserFile(const std::string& name, const std::string& bytes) const {
        WriteWholeFile(UserPath(name), bytes);
    }
    std::string ReadUserFile(const std::string& name) const { return ReadWholeText(UserPath(name)); }
};
