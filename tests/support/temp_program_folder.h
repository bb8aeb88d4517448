// Test support: temporary program folders, with an empty data/ or with the build's shipped files linked into it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Makes a fresh folder ROOT/PREFIX_XXXXXX (ROOT is /tmp unless given) holding an empty data/; its
// path, or "" when it cannot be made.
inline std::string TempProgramFolderMake(const char* prefix, const char* root = "/tmp") {
    std::string pattern = std::string(root) + "/" + prefix + "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return "";
    if (mkdir((pattern + "/data").c_str(), 0755) != 0) {
        std::error_code error;
        std::filesystem::remove_all(pattern, error);
        return "";
    }
    return pattern;
}

#ifdef ZK_DATA_DIR
// Links the shipped packages, sound archive and catalogues of the build's data/ (ZK_DATA_DIR) into FOLDER/data,
// so start-up loading finds them while the player's files are written in FOLDER alone; false when a
// link cannot be made. Only where the build gives ZK_DATA_DIR (tests and benches).
inline bool ShippedDataLink(const std::string& folder) {
    for (const char* name :
         {"zentile-pda.kvp", "textures-pda.kvp", "logo-pda.kvp", "font-pda.kvp", "glyphs-pda.kvp", "font-small-pda.kvp",
          "desktop-pda.kvp", "labels-pda.kvp",
          "sounds.kar"}) {
        const std::string from = std::string(ZK_DATA_DIR) + "/" + name, to = folder + "/data/" + name;
        if (symlink(from.c_str(), to.c_str()) != 0) return false;
    }
    // The languages' catalogues, whichever the build compiled.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ZK_DATA_DIR, error)) {
        if (entry.path().extension() != ".mo") continue;
        const std::string to = folder + "/data/" + entry.path().filename().string();
        if (symlink(entry.path().c_str(), to.c_str()) != 0) return false;
    }
    return !error;
}
#endif

// Removes FOLDER and everything in it (links, not what they point at); "" is left alone. False when
// something could not be removed.
inline bool TempFolderRemove(const std::string& folder) {
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return !error;
}
