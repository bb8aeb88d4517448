// Fuzzing support: a temporary program folder for a fuzz target's files, made its program folder and removed at exit.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "core/files.h"
#include "core/platform_services.h"
#include "temp_program_folder.h"

// Makes PREFIX_XXXXXX with an empty data/, removed when the program exits, and makes it the program
// folder with "data/" as the user folder. Its path, or "" when a step fails. Call it once, from
// LLVMFuzzerInitialize. The folder goes in memory (/dev/shm) where the machine has it: a target
// writes a file for every input, and on a disk file system each rewrite of a file cut to length
// starts a write-back that costs far more than the loader under test.
inline std::string FuzzProgramFolderInstall(const char* prefix) {
    static std::string folder;
    struct stat info {};
    const bool inMemory = stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode);
    folder = TempProgramFolderMake(prefix, inMemory ? "/dev/shm" : "/tmp");
    if (folder.empty()) return "";
    std::atexit([] { TempFolderRemove(folder); });
    if (!ModuleDirectorySet(folder.c_str()) || !FileSetUserFolder("data/")) return "";
    return folder;
}
