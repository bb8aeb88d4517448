// Platform services: the portable defaults and the desktop implementation.
#include "core/platform_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/host.h"

namespace {

// Gives the engine its files, clock, sleeping, caption and clipboard through one object, which
// Platform() returns: the installed one, or else a desktop instance built at first use.
// PlatformServices does the file work over POSIX calls and stdio, and its clock, caption and
// clipboard do nothing. DesktopPlatformServices passes those to the current host; without one,
// time and sleeping fall back on the monotonic clock. A whole-file save goes through a temporary
// file, a sync and a rename. The module directory is shared state that ModuleDirectorySet fills
// and MakeFullPath puts before relative paths, so it has to be set first.
FILE* AsFile(FileHandle handle) { return reinterpret_cast<FILE*>(handle); }

// Null means that Platform() gives the desktop instance. The object pointed to is not owned here
// and is never deleted.
PlatformServices* installed = nullptr;

// The desktop instance lives in static storage that is never destroyed, so the
// engine can still reach the platform from exit handlers run after static
// destruction has begun.
DesktopPlatformServices& DesktopInstance() {
    alignas(DesktopPlatformServices) static unsigned char storage[sizeof(DesktopPlatformServices)];
    // The initialiser runs once, at the first call. The static itself is a plain pointer, so no
    // destructor is registered for the object behind it.
    static DesktopPlatformServices* instance = new (storage) DesktopPlatformServices();
    return *instance;
}

// Either empty or ending in a separator, so that a relative path can be joined on directly.
char moduleDirectory[PlatformPathCapacity] = "";

}  // namespace

void* PlatformServices::Allocate(size_t size) { return std::malloc(size); }

void PlatformServices::Release(void* pointer) { std::free(pointer); }

void PlatformServices::Fill(void* buffer, int value, size_t length) {
    if (buffer && length) std::memset(buffer, value & 0xFF, length);
}

// The two ranges must not overlap, as memcpy requires.
void PlatformServices::Copy(void* destination, const void* source, size_t length) {
    if (destination && source && length) std::memcpy(destination, source, length);
}

// Returns null on failure with the reason in errno, so each cleanup step on the way out has to
// preserve it.
FileHandle PlatformServices::Open(const char* fullPath, uint8_t flags) {
    if (!fullPath) {
        errno = EINVAL;
        return nullptr;
    }
    // The flags are tested in the order 2, 4, 1, and the first one set decides: 3 opens an
    // existing file for update and does not truncate it. The access bits must agree with the stdio
    // mode, because fdopen neither creates nor truncates; O_CREAT and O_TRUNC do that here.
    const char* mode = "rb";
    int access = O_RDONLY;
    if (flags & 2) {
        mode = "r+b";
        access = O_RDWR;
    } else if (flags & 4) {
        mode = "a+b";
        access = O_RDWR | O_CREAT | O_APPEND;
    } else if (flags & 1) {
        mode = "wb";
        access = O_WRONLY | O_CREAT | O_TRUNC;
    }
    // Without blocking, so a FIFO standing in a file's place cannot hang the
    // game, and checked to be a regular file before anything is read.
    const int fd = ::open(fullPath, access | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // If fstat itself failed, st is still all zero, so this gives PlatformErrorNotRegular, not
        // EISDIR.
        const int error = S_ISDIR(st.st_mode) ? EISDIR : PlatformErrorNotRegular;
        ::close(fd);
        // Set after the close, which may change errno itself.
        errno = error;
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return reinterpret_cast<FileHandle>(file);
}

void PlatformServices::Close(FileHandle handle) {
    if (handle) std::fclose(AsFile(handle));
}

int32_t PlatformServices::Read(FileHandle handle, void* buffer, int32_t length) {
    if (!handle || !buffer || length <= 0) return 0;
    return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(length), AsFile(handle)));
}

int32_t PlatformServices::Write(FileHandle handle, const void* data, int32_t length) {
    if (!handle || !data || length <= 0) return 0;
    size_t written = std::fwrite(data, 1, static_cast<size_t>(length), AsFile(handle));
    // Flushed on every call, so that a full disk shows up here and not at a later close. A failed
    // flush reports 0 even when fwrite took all the bytes.
    if (std::fflush(AsFile(handle)) != 0) return 0;
    return static_cast<int32_t>(written);
}

bool PlatformServices::Seek(FileHandle handle, int32_t offset) {
    return handle && std::fseek(AsFile(handle), offset, SEEK_SET) == 0;
}

bool PlatformServices::Delete(const char*) { return false; }

namespace {

// The folder part of a path ("." for a bare name, "/" for the root).
bool FolderOf(const char* fullPath, char* folder, size_t capacity) {
    const char* slash = std::strrchr(fullPath, '/');
    if (!slash) {
        std::snprintf(folder, capacity, ".");
        return true;
    }
    size_t n = static_cast<size_t>(slash - fullPath);
    if (n == 0) n = 1;  // the root folder
    // Leaves room for the terminator. "save/config.xml" gives n = 4 and the folder "save".
    if (n >= capacity) return false;
    std::memcpy(folder, fullPath, n);
    folder[n] = '\0';
    return true;
}

}  // namespace

int PlatformServices::ReplaceCreate(const char* tempPath, int* descriptor) {
    *descriptor = -1;
    // A temporary file left by a killed save is stale: it is never loaded.
    if (::unlink(tempPath) != 0 && errno != ENOENT) return errno;
    // The unlink above has cleared the name, so O_EXCL makes sure that this call creates the file
    // and never writes into one that has appeared since.
    const int fd = ::open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    *descriptor = fd;
    return 0;
}

int PlatformServices::ReplaceWrite(int descriptor, const void* data, size_t length) {
    // All of it, going on after short writes and interruptions.
    const char* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = ::write(descriptor, p, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing would otherwise keep this loop going for ever.
        if (n == 0) return EIO;
        p += n;
        length -= static_cast<size_t>(n);
    }
    return 0;
}

int PlatformServices::ReplaceSync(int descriptor) { return fsync(descriptor) == 0 ? 0 : errno; }

int PlatformServices::ReplaceClose(int descriptor) { return ::close(descriptor) == 0 ? 0 : errno; }

void PlatformServices::ReplaceDiscard(const char* tempPath) { ::unlink(tempPath); }

int PlatformServices::FolderSync(const char* fullPath) {
    char folder[PlatformPathCapacity];
    if (!FolderOf(fullPath, folder, sizeof folder)) return ENAMETOOLONG;
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename itself is done.
    return error == EINVAL || error == EROFS ? 0 : error;
}

// The flag in the result tells whether the new file is in place. With false, the old file still
// stands as it was; with true and an error, the new contents are there but the folder could not be
// synced.
PlatformReplace PlatformServices::ReplaceWhole(const char* fullPath, const void* data, size_t length) {
    if (!fullPath || (!data && length > 0)) return {EINVAL, false};
    char temp[PlatformPathCapacity];
    if (std::snprintf(temp, sizeof temp, "%s%s", fullPath, PlatformTempSuffix) >= static_cast<int>(sizeof temp))
        return {ENAMETOOLONG, false};
    int fd = -1;
    int error = ReplaceCreate(temp, &fd);
    if (error != 0) return {error, false};
    error = ReplaceWrite(fd, data, length);
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (error == 0) error = ReplaceSync(fd);
    // Closed even after a failed write or sync, so the descriptor does not leak; the earlier error
    // is the one reported.
    const int closed = ReplaceClose(fd);
    if (error == 0) error = closed;
    if (error == 0) error = Rename(temp, fullPath);
    if (error != 0) {
        ReplaceDiscard(temp);
        return {error, false};
    }
    return {FolderSync(fullPath), true};
}

int PlatformServices::Rename(const char* from, const char* to) {
    if (!from || !to) return EINVAL;
    return ::rename(from, to) == 0 ? 0 : errno;
}

int PlatformServices::RenameNoReplace(const char* from, const char* to) {
    if (!from || !to) return EINVAL;
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    // The kernel checks and renames in one step, so an existing target gives EEXIST and stays
    // untouched.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // A file system that cannot rename without replacing falls back on a look first.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (Exists(to)) return EEXIST;
    return Rename(from, to);
}

bool PlatformServices::Exists(const char* fullPath) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as existing. So does a name that
    // cannot be examined, for instance for lack of permission: only ENOENT means that the name is
    // free.
    return fullPath && (::lstat(fullPath, &st) == 0 || errno != ENOENT);
}

// A file that is already gone counts as success, unlike in the desktop Delete, which returns false
// for it.
int PlatformServices::Remove(const char* fullPath) {
    if (!fullPath) return EINVAL;
    if (::unlink(fullPath) == 0 || errno == ENOENT) return 0;
    const int error = errno;
    // A read-only folder refuses the unlink of a file that is not there too.
    struct stat st {};
    if (::lstat(fullPath, &st) != 0 && errno == ENOENT) return 0;
    return error;
}

int PlatformServices::KeptState(const char*) { return PlatformKept; }

void PlatformServices::Rewind(FileHandle handle) {
    if (handle) std::fseek(AsFile(handle), 0, SEEK_SET);
}

int32_t PlatformServices::Size(FileHandle handle) {
    if (!handle) return 0;
    FILE* file = AsFile(handle);
    // The position is remembered and put back, so asking for the size does not disturb a read in
    // progress.
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    if (end < 0) return 0;
    // The file layer counts in 32-bit signed sizes; a larger file is seen as
    // its first 2 GiB, which no game file comes near.
    return end > 0x7FFFFFFFL ? 0x7FFFFFFF : static_cast<int32_t>(end);
}

double PlatformServices::SquareRoot(double value) { return std::sqrt(value); }

bool PlatformServices::MakeFullPath(char*, size_t) { return true; }

void PlatformServices::SetWindowCaption(const char*) {}

bool PlatformServices::ClipboardSet(const char*) { return false; }

bool PlatformServices::ClipboardGet(char*, size_t) { return false; }

uint32_t PlatformServices::TickCount() { return 0; }

void PlatformServices::Sleep(uint32_t) {}

void PlatformServices::SleepUntil(uint32_t) {}

void PlatformServices::ShutdownHook() {}

void PlatformServices::IdleHook() {}

bool DesktopPlatformServices::Delete(const char* fullPath) { return fullPath && std::remove(fullPath) == 0; }

bool DesktopPlatformServices::MakeFullPath(char* path, size_t capacity) {
    if (!path) return false;
    size_t dirLength = std::strlen(moduleDirectory);
    // An absolute path (an installed game's folders) is already full.
    if (dirLength == 0 || path[0] == '/') return true;
    size_t pathLength = std::strlen(path);
    if (dirLength + pathLength + 1 > capacity) return false;
    // The path moves up first, its terminator included, to make room for the directory; memmove,
    // as the two ranges may overlap. With "game/" and "a.xml" the buffer needs 5 + 5 + 1 = 11
    // bytes.
    std::memmove(path + dirLength, path, pathLength + 1);
    std::memcpy(path, moduleDirectory, dirLength);
    return true;
}

void DesktopPlatformServices::SetWindowCaption(const char* text) {
    if (Host* host = HostCurrent()) host->WindowSetCaption(text ? text : "");
}

bool DesktopPlatformServices::ClipboardSet(const char* text) {
    Host* host = HostCurrent();
    return host && text && host->ClipboardSet(text);
}

bool DesktopPlatformServices::ClipboardGet(char* out, size_t size) {
    Host* host = HostCurrent();
    return host && host->ClipboardGet(out, size);
}

uint32_t DesktopPlatformServices::TickCount() {
    if (Host* host = HostCurrent()) return host->TickCount();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; compare ticks by their
    // difference.
    return static_cast<uint32_t>(ms);
}

void DesktopPlatformServices::Sleep(uint32_t ms) {
    if (Host* host = HostCurrent()) {
        host->Sleep(ms);
        return;
    }
    // nanosleep wants less than a full second in the nanoseconds: 1500 ms becomes 1 s and
    // 500000000 ns.
    timespec request{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec left{};
    while (nanosleep(&request, &left) != 0) request = left;
}

void DesktopPlatformServices::SleepUntil(uint32_t tick) {
    if (Host* host = HostCurrent()) {
        host->SleepUntil(tick);
        return;
    }
    // The signed difference stays right across the wrap: tick 5 seen from 0xFFFFFFFB is 10 ahead.
    // A tick already past, or five minutes or more ahead, returns at once.
    const int32_t ahead = static_cast<int32_t>(tick - TickCount());
    if (ahead <= 0 || ahead >= 300000) return;
    // One sleep to an absolute instant of the monotonic clock: a signal that
    // interrupts it resumes towards the same instant, not a fresh interval.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Taking off the part of a millisecond already gone puts the wake-up on the edge where
    // TickCount reaches tick. At 12.3456789 s the count is 12345; 10 ahead wakes at 12.355 s.
    const int64_t wake = static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec +
                         static_cast<int64_t>(ahead) * 1000000LL - (now.tv_nsec % 1000000L);
    const timespec at{static_cast<time_t>(wake / 1000000000LL), static_cast<long>(wake % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

PlatformServices& Platform() {
    if (installed) return *installed;
    return DesktopInstance();
}

// The object must outlive its use, as only the pointer is kept; null goes back to the desktop
// instance.
void PlatformInstall(PlatformServices* services) { installed = services; }

const char* ModuleDirectory() { return moduleDirectory; }

bool ModuleDirectorySet(const char* directory) {
    if (!directory || directory[0] == '\0') {
        moduleDirectory[0] = '\0';
        return true;
    }
    size_t length = std::strlen(directory);
    char last = directory[length - 1];
    bool needsSeparator = last != '/' && last != '\\';
    // Counts the added separator and leaves a byte for the terminator. A directory that is too
    // long leaves the previous one in force.
    if (length + (needsSeparator ? 1 : 0) >= sizeof moduleDirectory) return false;
    std::memcpy(moduleDirectory, directory, length);
    if (needsSeparator) moduleDirectory[length++] = '/';
    moduleDirectory[length] = '\0';
    return true;
}
