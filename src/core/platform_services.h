// Platform services: the one object through which the engine reaches the operating system's memory, files, clock and window.
#pragma once

#include <cstddef>
#include <cstdint>

// An open file as the platform knows it. Opaque; null is never a valid handle.
struct FileHandleOpaque;
using FileHandle = FileHandleOpaque*;

// What ReplaceWhole did. error is 0 when the new file is in place and
// flushed, else the errno of the step that failed. renamed tells the two kinds
// of failure apart: false, the old file is untouched; true, the new file is in
// place and only the folder's flush failed (error is FolderSync's), so it may
// not survive a power loss.
struct PlatformReplace {
    int error;
    bool renamed;
};

// The platform's operations. The base class gives every operation a portable
// default (C run-time memory and files, a clock that stands still, no window);
// DesktopPlatformServices fills in what needs the operating system. Every
// operation is called on the one instance returned by Platform().
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Memory. Allocate gives null when memory runs out; Release ignores null.
    virtual void* Allocate(size_t size);
    virtual void Release(void* pointer);
    // Sets length bytes of buffer to the low byte of value.
    virtual void Fill(void* buffer, int value, size_t length);
    // Copies length bytes; the two areas must not overlap.
    virtual void Copy(void* destination, const void* source, size_t length);

    // Files. Open picks the mode from the open flags (2 "r+", else 4 "a+",
    // else 1 "wb", else "rb") and returns null on failure, with errno saying
    // why. A file opened for reading is opened without blocking and must be a
    // regular file: a FIFO, device, folder or socket is refused at once with
    // errno PlatformErrorNotRegular (a folder with EISDIR).
    virtual FileHandle Open(const char* fullPath, uint8_t flags);
    virtual void Close(FileHandle handle);
    // Reads up to length bytes; returns the count read (0 at end or on error).
    virtual int32_t Read(FileHandle handle, void* buffer, int32_t length);
    // Writes length bytes and flushes; returns the count the system took.
    virtual int32_t Write(FileHandle handle, const void* data, int32_t length);
    // Moves to offset bytes from the start. False when the system refuses.
    virtual bool Seek(FileHandle handle, int32_t offset);
    // Deletes a file. The base class deletes nothing and returns false.
    virtual bool Delete(const char* fullPath);
    // Replaces fullPath whole and atomically, in the steps below, each an
    // operation of its own so that a test can watch their order or fail one:
    // ReplaceCreate the temporary file fullPath + PlatformTempSuffix in the
    // same folder (a stale one is removed first), ReplaceWrite the bytes,
    // ReplaceSync them to the disk, ReplaceClose, Rename it over fullPath (a
    // symlink standing there is replaced, not followed), then FolderSync the
    // folder. A kill at any instant leaves the old file or the new one. On a
    // failure before the rename the temporary file is removed (ReplaceDiscard)
    // and the old file is untouched; see PlatformReplace for the result.
    virtual PlatformReplace ReplaceWhole(const char* fullPath, const void* data, size_t length);
    // The steps. ReplaceCreate opens a new file for writing (never through a
    // link) and gives its descriptor; each returns 0 or the errno.
    virtual int ReplaceCreate(const char* tempPath, int* descriptor);
    virtual int ReplaceWrite(int descriptor, const void* data, size_t length);
    virtual int ReplaceSync(int descriptor);
    virtual int ReplaceClose(int descriptor);
    virtual void ReplaceDiscard(const char* tempPath);
    // Flushes the entries of the folder holding fullPath (a rename in it) to
    // the disk. 0 also where the file system cannot sync a folder.
    virtual int FolderSync(const char* fullPath);
    // Renames from over to (replacing to). 0 or the errno.
    virtual int Rename(const char* from, const char* to);
    // Renames from to to only when nothing is at to: EEXIST otherwise, so an
    // earlier file there is never lost. 0 or the errno.
    virtual int RenameNoReplace(const char* from, const char* to);
    // Whether anything (a file, a folder, a link) stands at fullPath. A path
    // that cannot be looked at counts as taken.
    virtual bool Exists(const char* fullPath);
    // Unlinks a file. 0 when it is gone or was never there (also in a folder
    // that cannot be written), else the errno.
    virtual int Remove(const char* fullPath);
    // Whether the last replace of fullPath has reached the place that keeps the
    // player's files beyond this run: PlatformKept, PlatformKeepPending (still
    // on its way) or PlatformKeepFailed. On the desktop a replace that returned
    // is on the disk: always kept. A browser page keeps its files in its own
    // storage, written after the frame.
    virtual int KeptState(const char* fullPath);
    virtual void Rewind(FileHandle handle);
    // The file's size in bytes, leaving the position where it was; 0 on error.
    virtual int32_t Size(FileHandle handle);

    virtual double SquareRoot(double value);

    // Completes a path in place, in a buffer of capacity bytes. The base class
    // leaves it alone; the desktop puts ModuleDirectory() in front of a relative
    // path and leaves an absolute one alone. False (and the path unchanged)
    // when the result would not fit with its terminator.
    virtual bool MakeFullPath(char* path, size_t capacity);
    // Sets the main window's title. The base class does nothing.
    virtual void SetWindowCaption(const char* text);
    // The system's clipboard (a game code copied or pasted): false where there
    // is none, as in the base class. ClipboardGet ends out with 0.
    virtual bool ClipboardSet(const char* text);
    virtual bool ClipboardGet(char* out, size_t size);

    // Milliseconds, wrapping modulo 2^32. The base class always returns 0.
    virtual uint32_t TickCount();
    // Sleeps ms milliseconds. The base class returns at once.
    virtual void Sleep(uint32_t ms);
    // Sleeps until TickCount() reaches tick (unsigned difference), in one
    // sleep. The base class returns at once.
    virtual void SleepUntil(uint32_t tick);
    // Called as the very last step of shutdown; does nothing.
    virtual void ShutdownHook();
    // Called after each frame's sleep; does nothing.
    virtual void IdleHook();
};

// The desktop implementation: C and POSIX files, and the clock, sleep and
// window caption of the current Host (HostCurrent(), platform/host.h) when one
// is set, a monotonic system clock and a real sleep otherwise.
class DesktopPlatformServices : public PlatformServices {
public:
    bool Delete(const char* fullPath) override;
    bool MakeFullPath(char* path, size_t capacity) override;
    void SetWindowCaption(const char* text) override;
    bool ClipboardSet(const char* text) override;
    bool ClipboardGet(char* out, size_t size) override;
    uint32_t TickCount() override;
    void Sleep(uint32_t ms) override;
    void SleepUntil(uint32_t tick) override;
};

// What KeptState says.
enum : int { PlatformKept = 0, PlatformKeepPending = 1, PlatformKeepFailed = 2 };

// errno of an Open refused because the path is not a regular file (a FIFO,
// device or socket); no system errno has this value.
constexpr int PlatformErrorNotRegular = 0x10000;
// What ReplaceWhole adds to a file's name for its temporary file; loaders
// never open such a name, and the next save removes a stale one.
constexpr const char* PlatformTempSuffix = ".tmp";

// The process-wide instance: a DesktopPlatformServices made during static
// initialisation, unless another one has been installed.
PlatformServices& Platform();
// Installs services (owned by the caller, alive while installed) as the
// process-wide instance; null puts the desktop instance back. For tests.
void PlatformInstall(PlatformServices* services);

// The folder of the executable (or of --program-dir), ending in a separator,
// which MakeFullPath puts in front of every path. Empty at start.
const char* ModuleDirectory();
// The longest path the platform takes, terminator included (PATH_MAX).
constexpr size_t PlatformPathCapacity = 4096;

// Sets ModuleDirectory. A folder not ending in '/' or '\' gets a '/' added.
// False (and the old value kept) when the result would not fit in
// PlatformPathCapacity bytes. An empty text empties it.
bool ModuleDirectorySet(const char* directory);
