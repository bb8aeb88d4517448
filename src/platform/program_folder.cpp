#include "platform/program_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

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

ProgramLockResult ProgramFolderLock(const std::string& folder) {
    const std::string data = folder + "/data";
    struct stat st {};
    if (stat(data.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ProgramLockNoDataFolder;
    const std::string lockPath = data + "/.zentile.lock";
    // The descriptor stays open for the life of the process: closing it would drop the lock.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return ProgramLockFailed;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? ProgramLockHeldElsewhere : ProgramLockFailed;
    }
    return ProgramLockTaken;
}
