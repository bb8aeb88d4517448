// Fuzzing support: a temporary program folder for a fuzz target's files, made its program folder and removed at exit.
#pragma once

#include <cstdlib>
#include <string>

#include "core/files.h"
#include "core/platform_services.h"
#include "temp_program_folder.h"

// Makes /tmp/PREFIX_XXXXXX with an empty data/, removed when the program exits, and makes it the
// program folder with "data/" as the user folder. Its path, or "" when a step fails. Call it once.
inline std::string FuzzProgramFolderInstall(const char* prefix) {
    static std::string folder;
    folder = TempProgramFolderMake(prefix);
    if (folder.empty()) return "";
    std::atexit([] { TempFolderRemove(folder); });
    if (!ModuleDirectorySet(folder.c_str()) || !FileSetUserFolder("data/")) return "";
    return folder;
}
