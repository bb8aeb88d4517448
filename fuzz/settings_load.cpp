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

// A private folder for the file copy of each input, made on first use.
const char* FolderReady() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/zk_fuzz_settings_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        folder = pattern;
        std::atexit([] {
            std::remove((folder + "/config.xml").c_str());
            std::remove(folder.c_str());
        });
        if (!ModuleDirectorySet(folder.c_str()) || !FileSetUserFolder("")) std::abort();
    }
    return folder.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = std::string(FolderReady()) + "/config.xml";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    SettingsClear();
    SettingsSet("Sound", "1");  // a default the file may override
    SettingsLoadMemory(data, size);
    std::vector<std::string> fromMemory = Snapshot();

    SettingsClear();
    SettingsSet("Sound", "1");
    // Every file loads but an empty one, which is refused and sets nothing.
    if (!SettingsLoad("config.xml", FileReadUser) && size != 0) std::abort();
    if (Snapshot() != fromMemory) std::abort();
    if (FileOpenCount() != 0) std::abort();
    SettingsClear();
    return 0;
}
