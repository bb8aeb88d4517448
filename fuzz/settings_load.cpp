// Fuzz target: the settings scanner must take any bytes without a crash, keep every tag and value within 255
// characters, and read a file in chunks exactly as it reads the same bytes in memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/platform_services.h"
#include "core/settings_store.h"

// Set-up shared by the fuzz targets, which do not have tests/ on their include path.
#include "../tests/support/fuzz_program_folder.h"

namespace {

std::vector<std::string> Snapshot() {
    std::vector<std::string> pairs;
    for (int i = 0; i < SettingsCount(); ++i) {
        const char* name = SettingsNameAt(i);
        const char* value = SettingsValueAt(i);
        if (!name || !value) std::abort();
        if (std::strlen(name) >= SettingsTextCapacity || std::strlen(value) >= SettingsTextCapacity) std::abort();
        if (value[0] == '\0' || SettingsGet(name) == nullptr) std::abort();
        pairs.push_back(std::string(name) + '\n' + value);
    }
    return pairs;
}

std::string path;  // the file copy of each input

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string folder = FuzzProgramFolderInstall("zk_fuzz_settings");
    if (folder.empty()) {
        std::fprintf(stderr, "fuzz_settings_load: cannot make a temporary program folder\n");
        std::abort();
    }
    path = folder + "/data/config.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SettingsClear();
    SettingsSet("Sound", "1");  // a default the file may override
    SettingsLoadMemory(data, size);
    const std::vector<std::string> fromMemory = Snapshot();

    // The file's chunked reading costs a write and a read of the file: one input in eight (by its
    // size) is enough to hold it to the scan in memory, across every chunk boundary.
    if (size % 8 == 0) {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) std::abort();
        if (size) std::fwrite(data, 1, size, file);
        std::fclose(file);
        SettingsClear();
        SettingsSet("Sound", "1");
        // Every file loads but an empty one, which is refused and sets nothing.
        if (!SettingsLoad("config.xml", FileReadUser) && size != 0) std::abort();
        if (Snapshot() != fromMemory) std::abort();
        if (FileOpenCount() != 0) std::abort();
    }
    SettingsClear();
    return 0;
}
