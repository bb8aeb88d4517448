#include "platform/program_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#ifndef ZENTILE_INSTALLED_DATA_FROM_PROGRAM
#define ZENTILE_INSTALLED_DATA_FROM_PROGRAM "../share/zentile"
#endif

namespace {

// The file layer takes full paths of up to 255 bytes; a folder prefix leaves
// this much room for the names that go after it ("data/desktop-pda.kvp",
// "zentback.dat" and what saving adds to it).
constexpr size_t FolderNameRoom = 48;
constexpr size_t FolderPathLimit = 255 - FolderNameRoom;

// The package whose presence marks a data/ folder as the game's.
constexpr char MarkerPackage[] = "/data/zentile-pda.kvp";

constexpr char PlayerFolderName[] = "zentile";

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// The path without trailing separators ("/" stays "/").
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string WithSlash(const std::string& folder) { return folder == "/" ? folder : folder + "/"; }

ProgramFolders& Current() {
    static ProgramFolders folders = [] {
        ProgramFolders f;
        f.programFolder = ProgramFolderOfExecutable();
        f.dataFolder = f.playerFolder = f.programFolder + "/data";
        return f;
    }();
    return folders;
}

}  // namespace

std::string ProgramFolderOfExecutable() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    std::string s(path);
    const size_t slash = s.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : s.substr(0, slash);
}

FolderEnvironment FolderEnvironmentOfProcess() {
    FolderEnvironment environment;
    environment.xdgDataHome = std::getenv("XDG_DATA_HOME");
    environment.home = std::getenv("HOME");
    if (const passwd* account = getpwuid(getuid()); account && account->pw_dir)
        environment.accountHome = account->pw_dir;
    return environment;
}

bool PlayerFolderFind(const FolderEnvironment& environment, std::string* folder, std::string* reason) {
    // An empty or relative XDG_DATA_HOME is to be ignored, as if it were unset.
    if (IsAbsolute(environment.xdgDataHome)) {
        *folder = WithSlash(WithoutTrailingSlash(environment.xdgDataHome)) + PlayerFolderName;
        return true;
    }
    std::string home;
    if (IsAbsolute(environment.home))
        home = environment.home;
    else if (IsAbsolute(environment.accountHome.c_str()))
        home = environment.accountHome;
    if (home.empty()) {
        *reason =
            "no home folder for the player's files: HOME is not set and the account names none "
            "(set HOME or XDG_DATA_HOME)";
        return false;
    }
    *folder = WithSlash(WithoutTrailingSlash(home)) + ".local/share/" + PlayerFolderName;
    return true;
}

const char* InstalledDataFromProgram() { return ZENTILE_INSTALLED_DATA_FROM_PROGRAM; }

bool ProgramFoldersChoose(const std::string& programDir, const std::string& executableFolder,
                          const FolderEnvironment& environment, ProgramFolders* folders, std::string* reason) {
    ProgramFolders chosen;
    if (!programDir.empty() || IsRegularFile(executableFolder + MarkerPackage)) {
        // Portable: the names stay relative to the program folder, as they always were.
        chosen.programFolder = programDir.empty() ? executableFolder : WithoutTrailingSlash(programDir);
        chosen.dataFolder = chosen.playerFolder = chosen.programFolder + "/data";
        if (!IsFolder(chosen.dataFolder)) {
            *reason = "no data folder at " + chosen.dataFolder;
            return false;
        }
        *folders = chosen;
        return true;
    }

    chosen.layout = FolderLayoutInstalled;
    chosen.programFolder = executableFolder;
    const std::string installed = executableFolder + "/" + InstalledDataFromProgram();
    char resolved[PATH_MAX];
    if (!realpath(installed.c_str(), resolved) || !IsRegularFile(std::string(resolved) + MarkerPackage)) {
        *reason =
            "no game data: neither " + executableFolder + "/data nor " + installed + "/data holds the picture packages";
        return false;
    }
    chosen.dataFolder = WithSlash(resolved) + "data";
    chosen.dataPrefix = WithSlash(resolved);
    if (!PlayerFolderFind(environment, &chosen.playerFolder, reason)) return false;
    chosen.userPrefix = chosen.playerFolder + "/";
    if (chosen.dataPrefix.size() > FolderPathLimit) {
        *reason = "the path of the game's data folder is too long: " + chosen.dataFolder;
        return false;
    }
    if (chosen.userPrefix.size() > FolderPathLimit) {
        *reason = "the path of the player's folder is too long: " + chosen.playerFolder;
        return false;
    }
    *folders = chosen;
    return true;
}

bool PlayerFolderCreate(const std::string& folder, std::string* reason) {
    if (!IsAbsolute(folder.c_str())) {
        *reason = "the player's folder " + folder + " is not an absolute path";
        return false;
    }
    // Each missing folder from the top down, as the XDG rules ask: mode 0700.
    for (size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && folder[end] != '/') continue;
        const std::string part = folder.substr(0, end);
        if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) {
            if (IsFolder(part)) continue;
            *reason = "cannot make the player's folder " + folder + ": " + part + " is not a folder";
            return false;
        }
        *reason = "cannot make the player's folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

const ProgramFolders& ProgramFoldersCurrent() { return Current(); }

void ProgramFoldersSet(const ProgramFolders& folders) { Current() = folders; }

namespace {

// The lock this process holds: its descriptor (open for the life of the
// process: closing it would drop the lock) and where it was taken.
int lockDescriptor = -1;
std::string lockFolder;

std::string LockPathOf(const std::string& folder) { return folder + "/.zentile.lock"; }

// Opens and locks FOLDER/.zentile.lock; the descriptor, or -1 with errno.
int LockOpen(const std::string& folder) {
    const int fd = open(LockPathOf(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

ProgramLockResult PlayerFolderLock(const std::string& playerFolder) {
    if (!IsFolder(playerFolder)) return ProgramLockNoDataFolder;
    // A lock file left by an earlier run opens even in a folder that can no
    // longer be written, where no save could succeed.
    if (access(playerFolder.c_str(), W_OK | X_OK) != 0) return ProgramLockFailed;
    const int fd = LockOpen(playerFolder);
    if (fd < 0) return errno == EWOULDBLOCK ? ProgramLockHeldElsewhere : ProgramLockFailed;
    if (lockDescriptor >= 0) close(lockDescriptor);
    lockDescriptor = fd;
    lockFolder = playerFolder;
    return ProgramLockTaken;
}

bool PlayerFolderLockCheck(const char** reason) {
    if (lockDescriptor < 0) return true;
    // Still ours when the name in the folder is the very file we hold locked.
    struct stat held {}, named {};
    if (fstat(lockDescriptor, &held) == 0 && stat(LockPathOf(lockFolder).c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return true;
    static std::string why;
    const int fd = IsFolder(lockFolder) ? LockOpen(lockFolder) : -1;
    if (fd < 0) {
        const int error = errno;
        why = !IsFolder(lockFolder) ? "the player's folder " + lockFolder + " is gone"
              : error == EWOULDBLOCK
                  ? "the player's folder " + lockFolder + " was made anew and another copy of the game now uses it"
                  : "the player's folder " + lockFolder + " was made anew and cannot be locked: " + std::strerror(error);
        *reason = why.c_str();
        return false;
    }
    // The folder was made anew and nobody else holds it: it is this copy's again.
    close(lockDescriptor);
    lockDescriptor = fd;
    return true;
}

void PlayerFolderUnlock() {
    if (lockDescriptor >= 0) close(lockDescriptor);
    lockDescriptor = -1;
    lockFolder.clear();
}
