// Files: the open-file table, full paths, whole-file load and save, and the digest trailer.
#include "core/files.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "core/md5.h"
#include "core/memory_pool.h"
#include "core/text_bytes.h"
#include "platform/program_folder.h"

namespace {

struct FileStream {
    FileHandle handle;
    int32_t size;         // bytes in the file when it was opened
    int32_t position;     // bytes read or written since then
    int32_t transferred;  // running total of bytes moved
    // As passed to FileOpen; FileWrite uses them to refuse streams opened with FileReadData.
    uint8_t flags;
};

// Allocated on first open; records in use are packed at the front.
FileStream* table = nullptr;
// Records 0 to openCount - 1 are in use, so this is also the place where the next open puts its
// record.
int openCount = 0;

char userPrefix[FilePathCapacity] = "";
char dataPrefix[FilePathCapacity] = "";

// One of these bits is enough to choose the user folder; flags with none of them lead to the data
// folder.
constexpr uint8_t UserFolderFlags = FileFlagUser | FileFlagUpdate | FileFlagAppend;

// Returns null for a null handle or one that is not open. The pointer is good only until the next
// FileClose, which may move another record into its place.
FileStream* FindStream(FileHandle handle) {
    if (!handle || !table) return nullptr;
    for (int i = 0; i < openCount; ++i) {
        if (table[i].handle == handle) return &table[i];
    }
    return nullptr;
}

bool SetPrefix(char* prefix, const char* text) {
    // The length must stay below the capacity to leave room for the terminator. A refused text
    // leaves the earlier prefix in force.
    if (!text || StrLength(text) >= FilePathCapacity) return false;
    StrCopy(prefix, text);
    return true;
}

// The player's files held back for the rest of the run, by full path.
struct HeldFile {
    char path[FilePathCapacity];
    char reason[200];
};
constexpr int HeldFileCapacity = 16;
HeldFile* heldFiles = nullptr;  // allocated by the first hold
int heldCount = 0;

void ForgetHeldFiles() { heldCount = 0; }

const HeldFile* FindHeld(const char* fullPath) {
    for (int i = 0; i < heldCount; ++i)
        if (std::strcmp(heldFiles[i].path, fullPath) == 0) return &heldFiles[i];
    return nullptr;
}

// Reads exactly length bytes or reports false.
bool ReadExactly(FileHandle handle, void* buffer, int32_t length) { return FileRead(handle, buffer, length) == length; }

}  // namespace

void FileResetPrefixes() {
    userPrefix[0] = '\0';
    dataPrefix[0] = '\0';
    ForgetHeldFiles();
}

bool FileSetUserFolder(const char* prefix) {
    if (!SetPrefix(userPrefix, prefix)) return false;
    ForgetHeldFiles();
    return true;
}

bool FileSetDataFolder(const char* prefix) { return SetPrefix(dataPrefix, prefix); }

// Expects out to hold FilePathCapacity bytes. The path is built in a local buffer and copied at
// the end, so on failure out is an empty string and not a half-made path.
bool FileFullPath(const char* name, uint8_t flags, char* out) {
    out[0] = '\0';
    if (!name || StrLength(name) >= FilePathCapacity) return false;
    char path[FilePathCapacity];
    StrCopy(path, name);
    const char* prefix = (flags & UserFolderFlags) ? userPrefix : dataPrefix;
    if (!StrPrepend(path, sizeof path, prefix)) return false;
    // The game writes paths with either separator; the platform's is '/'.
    for (char* p = path; *p; ++p) {
        if (*p == '\\') *p = '/';
    }
    if (!Platform().MakeFullPath(path, sizeof path)) return false;
    StrCopy(out, path);
    return true;
}

bool FileExists(const char* name, uint8_t flags) {
    char path[FilePathCapacity];
    if (!FileFullPath(name, flags, path)) return false;
    // Opens past the table, so the check takes no record and works even when the table is full.
    // The flags choose the folder and have no part in this open.
    FileHandle handle = Platform().Open(path, 0);
    if (!handle) return false;
    Platform().Close(handle);
    return true;
}

FileHandle FileOpen(const char* name, uint8_t flags) {
    char path[FilePathCapacity];
    if (!FileFullPath(name, flags, path)) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    EnterShared(0);
    if (!table) {
        table = static_cast<FileStream*>(std::calloc(FileTableCapacity, sizeof(FileStream)));
        if (!table) {
            LeaveShared(0);
            return nullptr;
        }
    }
    if (openCount >= FileTableCapacity) {
        LeaveShared(0);
        errno = EMFILE;
        return nullptr;
    }
    FileHandle handle = Platform().Open(path, flags);
    if (!handle) {
        LeaveShared(0);
        return nullptr;
    }
    FileStream& stream = table[openCount++];
    stream.handle = handle;
    stream.size = Platform().Size(handle);
    stream.flags = flags;
    stream.position = 0;
    stream.transferred = 0;
    LeaveShared(0);
    return handle;
}

void FileClose(FileHandle handle) {
    EnterShared(0);
    // A null handle, or one that is already closed, finds no record and is ignored.
    if (FileStream* stream = FindStream(handle)) {
        Platform().Close(stream->handle);
        // Lowered first, so that openCount is then the index of the last record. With three files
        // open, closing the first makes it 2, copies record 2 into place 0 and clears record 2.
        // Closing the last one copies it onto itself before it is cleared.
        --openCount;
        *stream = table[openCount];  // the last record fills the gap
        table[openCount] = FileStream{};
    }
    LeaveShared(0);
}

void FileCloseAll() {
    // Records in use always hold a handle (a failed open claims none), and each
    // close moves the last record into place 0, so keep closing the first.
    while (openCount > 0) FileClose(table[0].handle);
}

int FileOpenCount() { return openCount; }

bool FileDelete(const char* name, uint8_t flags) {
    char path[FilePathCapacity];
    return FileFullPath(name, flags, path) && Platform().Delete(path);
}

// Returns the number of bytes really read, which may be less than asked for, and 0 at the end or
// on any failure.
int32_t FileRead(FileHandle handle, void* buffer, int32_t length) {
    if (!buffer || length <= 0) return 0;
    FileStream* stream = FindStream(handle);
    if (!stream) return 0;
    // With size 100 and position 90, a request for 16 bytes is cut to 10. Bytes written beyond the
    // size found at opening are not reachable by reading through the same handle.
    int32_t left = stream->size - stream->position;
    if (left <= 0) return 0;
    int32_t count = Platform().Read(handle, buffer, length < left ? length : left);
    if (count <= 0) return 0;
    stream->position += count;
    stream->transferred += count;
    return count;
}

int32_t FileWrite(FileHandle handle, const void* data, int32_t length) {
    if (!data || length <= 0) return 0;
    FileStream* stream = FindStream(handle);
    // Compares the whole flags value, not a single bit, so just streams opened with exactly
    // FileReadData are refused here.
    if (!stream || stream->flags == FileReadData) return 0;
    // The count the platform really wrote, not the length asked for: a full
    // disk must not look like a saved file to the caller.
    int32_t count = Platform().Write(handle, data, length);
    if (count <= 0) return 0;
    stream->position += count;
    stream->transferred += count;
    return count;
}

bool FileSeek(FileHandle handle, int32_t offset) {
    FileStream* stream = FindStream(handle);
    if (!stream) return false;
    // Writing can carry the position past the size taken at opening. A file opened empty and then
    // given 100 bytes can therefore be sought anywhere in 0..100.
    int32_t end = stream->size > stream->position ? stream->size : stream->position;
    if (offset < 0 || offset > end) return false;
    // The position changes only after the platform has moved, so a failed seek leaves both where
    // they were.
    if (!Platform().Seek(handle, offset)) return false;
    stream->position = offset;
    return true;
}

// Gives the size at opening, without the bytes written since. An unknown handle gives 0, as an
// empty file does.
int32_t FileSize(FileHandle handle) {
    FileStream* stream = FindStream(handle);
    return stream ? stream->size : 0;
}

int32_t FilePosition(FileHandle handle) {
    FileStream* stream = FindStream(handle);
    return stream ? stream->position : 0;
}

int FilePrintf(FileHandle handle, const char* format, ...) {
    if (!FindStream(handle) || !format) return 0;
    char text[5000];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return 0;
    // vsnprintf returns the length the full text would have had, which may exceed the buffer. Of
    // 6000 characters, the 4999 that fit before the terminator are written.
    int32_t length = n < static_cast<int>(sizeof text) ? n : static_cast<int32_t>(sizeof text - 1);
    // An empty text counts as success without a write.
    if (length == 0) return 1;
    return FileWrite(handle, text, length) == length ? 1 : 0;
}

uint8_t FileReadByte(FileHandle handle) {
    uint8_t byte = 0;
    // The end of the file and a failed read also give 0, so a caller that must tell them from a
    // stored zero byte has to check FilePosition.
    return FileRead(handle, &byte, 1) == 1 ? byte : 0;
}

// Reads up to a zero byte or the end of the file, and the buffer is terminated either way. True
// means that the handle was open, not that any characters were found.
bool FileReadString(FileHandle handle, char* buffer, int32_t capacity) {
    if (!buffer || capacity <= 0) return false;
    buffer[0] = '\0';
    if (!FindStream(handle)) return false;
    int32_t stored = 0;
    for (;;) {
        uint8_t byte = 0;
        if (FileRead(handle, &byte, 1) != 1 || byte == 0) break;
        // The reading stops here and does not skip to the string's end. With capacity 4 and
        // "abcdef" in the file, "abc" is stored, d is dropped and the next read starts at e.
        if (stored >= capacity - 1) break;  // no room: the byte is dropped
        buffer[stored++] = static_cast<char>(byte);
    }
    buffer[stored] = '\0';
    return true;
}

uint32_t FileReadNumber(FileHandle handle, int width, FileByteOrder order) {
    if (width < 1 || width > 4) return 0;
    uint8_t bytes[4] = {};
    // The count is not checked: after a short read the missing bytes stay 0 and take part in the
    // value.
    FileRead(handle, bytes, width);
    uint32_t value = 0;
    // Takes the most significant byte first. The bytes 12 34 (hex) give 0x1234 in big-endian order
    // and 0x3412 in little-endian order.
    for (int i = 0; i < width; ++i) value = value << 8 | bytes[order == FileBigEndian ? i : width - 1 - i];
    return value;
}

bool FileWriteNumber(FileHandle handle, uint32_t value, int width, FileByteOrder order) {
    if (width < 1 || width > 4) return false;
    uint8_t bytes[4];
    // Starts from the least significant byte: for 0x1234 in two big-endian bytes, 0x34 goes to
    // bytes[1] and then 0x12 to bytes[0]. Bits above the width are dropped.
    for (int i = 0; i < width; ++i) bytes[order == FileBigEndian ? width - 1 - i : i] = uint8_t(value >> (8 * i));
    return FileWrite(handle, bytes, width) == width;
}

// With a null block the contents come in a new pool block that the caller must free with PoolFree.
// Otherwise they go into the given block, which is returned when the whole file fitted. An empty
// file gives null, like a failure.
void* FileLoad(const char* name, void* block, uint8_t flags) {
    FileHandle handle = FileOpen(name, flags);
    if (!handle) return nullptr;
    int32_t size = FileSize(handle);
    void* result = nullptr;
    if (size > 0) {
        if (!block) {
            void* fresh = PoolAlloc(static_cast<uint32_t>(size), 0);
            if (fresh && ReadExactly(handle, fresh, size)) {
                result = fresh;
            } else {
                PoolFree(fresh);
            }
        } else {
            // A block's room is known only from the pool; any other buffer
            // could be overrun by a file larger than its owner expected.
            uint32_t room = PoolBlockSize(block);
            if (room >= static_cast<uint32_t>(size)) {
                if (ReadExactly(handle, block, size)) result = block;
            } else if (room > 0) {
                // The block is filled as far as it goes, yet null is still returned, since the
                // file is not complete.
                FileRead(handle, block, static_cast<int32_t>(room));
            }
        }
    }
    FileClose(handle);
    return result;
}

bool FileSave(const char* name, const void* block, uint32_t length, uint8_t flags) {
    if (!block) return false;
    // A length of 0 means the whole pool block. If the pool gives no size for it either, the save
    // is refused below.
    if (length == 0) length = PoolBlockSize(block);
    if (length == 0 || length > 0x7FFFFFFFu) return false;
    return FileReplace(name, flags, block, length, false).ok;
}

// Expects 32 hex digits in hex and writes them in reverse order, each subtracted from 255.
void FileDigestTrailer(const char hex[33], uint8_t trailer[FileDigestLength]) {
    for (int i = 0; i < FileDigestLength; ++i) {
        // If the digest ends in 'a' (97), the first trailer byte is 255 - 97 = 158.
        trailer[i] = static_cast<uint8_t>(255 - static_cast<uint8_t>(hex[31 - i]));
    }
}

// Treats the file's whole contents as the body. Calling it on a file that is already sealed hashes
// the old trailer too and adds a second one.
bool FileAppendDigest(const char* name) {
    uint32_t length = 0;
    FileResult result{};
    void* contents = FileLoadLimited(name, FileReadUser, FileSealedLimit, &length, &result);
    if (!contents) return false;
    const bool sealed = FileReplace(name, FileWriteUser, contents, length, true).ok;
    PoolFree(contents);
    return sealed;
}

namespace {

// True when the last 32 bytes of image seal the bytes before them.
bool TrailerMatches(const uint8_t* image, uint32_t size) {
    // A file of 32 bytes or fewer has no body to seal, and the subtraction below would wrap for a
    // shorter one.
    if (size <= FileDigestLength) return false;
    // For a file of 132 bytes, the first 100 are hashed and bytes 100 to 131 are compared with the
    // expected trailer.
    const uint32_t bodyLength = size - FileDigestLength;
    char hex[33];
    Md5Hex(image, bodyLength, hex);
    uint8_t expected[FileDigestLength];
    FileDigestTrailer(hex, expected);
    return std::memcmp(image + bodyLength, expected, FileDigestLength) == 0;
}

// The reason text for an errno of an open or a read.
const char* OpenFailureReason(int error) {
    if (error == PlatformErrorNotRegular) return "not a regular file";
    if (error == EISDIR) return "a folder, not a file";
    return std::strerror(error);
}

}  // namespace

// False covers a file that is missing, unreadable or over the limit as well as one with a wrong
// trailer; FileLoadSealed tells these apart.
bool FileCheckDigest(const char* name) {
    uint32_t size = 0;
    FileResult result{};
    auto* image = static_cast<uint8_t*>(FileLoadLimited(name, FileReadUser, FileSealedLimit, &size, &result));
    const bool sealed = image && TrailerMatches(image, size);
    PoolFree(image);
    return sealed;
}

FileResult FileFailedWithError(int error) { return FileFailed(OpenFailureReason(error)); }

namespace {

// A failure that says the bytes were never seen.
FileResult Unreadable(const char* reason) {
    FileResult result = FileFailed(reason);
    result.unreadable = true;
    return result;
}

// "cannot be opened: REASON" and the like, in a buffer that lives until the next call.
const char* Explained(const char* what, int error) {
    static char text[160];
    std::snprintf(text, sizeof text, "%s: %s", what, std::strerror(error));
    return text;
}

}  // namespace

void* FileLoadLimited(const char* name, uint8_t flags, uint32_t limit, uint32_t* length, FileResult* result) {
    *length = 0;
    errno = 0;
    FileHandle handle = FileOpen(name, flags);
    if (!handle) {
        const int error = errno ? errno : ENOENT;
        if (error == ENOENT) {
            *result = FileFailedWithError(error);
            result->missing = true;
        } else if (error == PlatformErrorNotRegular || error == EISDIR) {
            // Looked at and found to be no file of the game's: damaged.
            *result = FileFailedWithError(error);
        } else {
            // No permission, an I/O error, too many open files: nothing is known against it.
            *result = Unreadable(Explained("cannot be opened", error));
        }
        return nullptr;
    }
    const int32_t size = FileSize(handle);
    void* block = nullptr;
    if (size <= 0) {
        *result = FileFailed("empty");
    } else if (static_cast<uint32_t>(size) > limit) {
        // Refused before a byte is read or hashed: a huge file costs nothing.
        *result = FileFailed("far larger than the game ever writes it");
    } else if (!(block = PoolAlloc(static_cast<uint32_t>(size), 0))) {
        *result = Unreadable("not enough memory to read it");
    } else {
        errno = 0;
        if (!ReadExactly(handle, block, size)) {
            const int error = errno;
            PoolFree(block);
            block = nullptr;
            *result = error ? Unreadable(Explained("cannot be read", error)) : Unreadable("cannot be read to its end");
        } else {
            *length = static_cast<uint32_t>(size);
            *result = FileSucceeded();
        }
    }
    FileClose(handle);
    return block;
}

// The limit applies to the whole file, trailer included. *result already holds FileLoadLimited's
// outcome and is overwritten here only when the seal is at fault.
void* FileLoadSealed(const char* name, uint32_t limit, uint32_t* bodyLength, FileResult* result) {
    uint32_t size = 0;
    auto* image = static_cast<uint8_t*>(FileLoadLimited(name, FileReadUser, limit, &size, result));
    *bodyLength = 0;
    if (!image) return nullptr;
    if (size <= FileDigestLength) {
        *result = FileFailed("too short to be sealed");
    } else if (!TrailerMatches(image, size)) {
        *result = FileFailed("digest does not match");
    } else {
        *bodyLength = size - FileDigestLength;
        // The trailer is still in the block after the body, so the caller must go by *bodyLength
        // and not by the block's size. The block is the caller's to free.
        return image;
    }
    PoolFree(image);
    return nullptr;
}

namespace {

// Why a file of the user folder may not be changed now, or null: it is held
// back, or the player's folder is no longer this copy's.
const char* WriteRefusal(const char* fullPath) {
    if (const HeldFile* held = FindHeld(fullPath)) return held->reason;
    const char* lockLost = nullptr;
    if (!PlayerFolderLockCheck(&lockLost)) return lockLost;
    return nullptr;
}

bool InUserFolder(uint8_t flags) { return (flags & UserFolderFlags) != 0; }

}  // namespace

FileResult FileReplace(const char* name, uint8_t flags, const void* data, uint32_t length, bool seal) {
    char path[FilePathCapacity];
    if (!FileFullPath(name, flags, path)) return FileFailed("the path is too long");
    if (!data && length > 0) return FileFailed("nothing to write");
    if (InUserFolder(flags)) {
        if (const char* refusal = WriteRefusal(path)) return FileFailed(refusal);
    }
    // The whole image, trailer included, is made in memory and written with
    // one call: the file on disk is never a body waiting for its seal.
    const uint32_t total = length + (seal ? FileDigestLength : 0);
    auto* image = static_cast<uint8_t*>(PoolAlloc(total ? total : 1, 0));
    if (!image) return FileFailed("not enough memory to save it");
    if (length) std::memcpy(image, data, length);
    if (seal) {
        char hex[33];
        Md5Hex(image, length, hex);
        FileDigestTrailer(hex, image + length);
    }
    const PlatformReplace replaced = Platform().ReplaceWhole(path, image, total);
    PoolFree(image);
    if (replaced.error == 0) return FileSucceeded();
    if (!replaced.renamed) return FileFailedWithError(replaced.error);
    // The new file is in place; only the flush of the folder's entries failed.
    static char unsure[200];
    std::snprintf(unsure, sizeof unsure, "the folder could not be flushed to the disk (%s)",
                  std::strerror(replaced.error));
    FileResult result = FileSucceeded();
    result.reason = unsure;
    return result;
}

FileResult FileRemove(const char* name) {
    char path[FilePathCapacity];
    if (!FileFullPath(name, FileReadUser, path)) return FileFailed("the path is too long");
    if (const char* refusal = WriteRefusal(path)) return FileFailed(refusal);
    const int error = Platform().Remove(path);
    return error == 0 ? FileSucceeded() : FileFailedWithError(error);
}

namespace {

// The full path of kept copy number index (0: NAME.damaged, i: NAME.damaged.(i + 1)).
bool KeptPath(const char* path, int index, char* out, size_t capacity) {
    const int n = index == 0 ? std::snprintf(out, capacity, "%s%s", path, FileDamagedSuffix)
                             : std::snprintf(out, capacity, "%s%s.%d", path, FileDamagedSuffix, index + 1);
    return n > 0 && static_cast<size_t>(n) < capacity;
}

}  // namespace

FileResult FileMoveAside(const char* name, char* kept, size_t keptCapacity) {
    char path[FilePathCapacity];
    if (kept && keptCapacity) kept[0] = '\0';
    if (!FileFullPath(name, FileReadUser, path)) return FileFailed("the path is too long");
    if (const char* refusal = WriteRefusal(path)) return FileFailed(refusal);
    PlatformServices& platform = Platform();
    char slots[FileDamagedKeep][FilePathCapacity + 24];
    int next = 0;  // one after the newest copy kept so far
    for (int i = 0; i < FileDamagedKeep; ++i) {
        if (!KeptPath(path, i, slots[i], sizeof slots[i])) return FileFailed("the path is too long");
        if (platform.Exists(slots[i])) next = i + 1;
    }
    if (next == FileDamagedKeep) {
        // Every name is taken: the oldest copy goes, the others move down one.
        const int removed = platform.Remove(slots[0]);
        if (removed != 0) return FileFailedWithError(removed);
        next = 0;
        for (int i = 1; i < FileDamagedKeep; ++i) {
            if (!platform.Exists(slots[i])) continue;
            const int moved = platform.RenameNoReplace(slots[i], slots[next]);
            if (moved != 0) return FileFailedWithError(moved);
            ++next;
        }
    }
    const int error = platform.RenameNoReplace(path, slots[next]);
    if (error != 0) return FileFailedWithError(error);
    if (kept && keptCapacity) {
        // The name as the player knows it: the file's own name with the kept suffix.
        const char* suffix = slots[next] + std::strlen(path);
        std::snprintf(kept, keptCapacity, "%s%s", name, suffix);
    }
    return FileSucceeded();
}

void FileReport(const char* name, const char* reason, const char* consequence) {
    if (consequence && consequence[0])
        std::fprintf(stderr, "zentile: %s: %s, %s\n", name ? name : "?", reason ? reason : "failed", consequence);
    else
        std::fprintf(stderr, "zentile: %s: %s\n", name ? name : "?", reason ? reason : "failed");
}

void FileReportSave(const char* name, const FileResult& result, const char* consequence) {
    if (!result.ok) {
        FileReport(name, result.reason, consequence);
    } else if (result.reason) {
        char text[300];
        std::snprintf(text, sizeof text, "written, but %s, so it may not survive a power loss", result.reason);
        FileReport(name, text, nullptr);
    }
}

bool FileHeldBack(const char* name, const char** why) {
    char path[FilePathCapacity];
    const HeldFile* held = FileFullPath(name, FileReadUser, path) ? FindHeld(path) : nullptr;
    if (why) *why = held ? held->reason : nullptr;
    return held != nullptr;
}

bool FileHoldBack(const char* name, const char* reason) {
    char path[FilePathCapacity];
    if (!FileFullPath(name, FileReadUser, path)) return false;
    if (FindHeld(path)) return true;
    if (!heldFiles) heldFiles = static_cast<HeldFile*>(std::calloc(HeldFileCapacity, sizeof(HeldFile)));
    if (!heldFiles || heldCount >= HeldFileCapacity) return false;
    HeldFile& held = heldFiles[heldCount++];
    std::snprintf(held.path, sizeof held.path, "%s", path);
    std::snprintf(held.reason, sizeof held.reason, "%s", reason ? reason : "held back");
    return true;
}

FileResult PlayerFileLoad(const char* name, uint32_t limit, bool sealed, PlayerFileCheck check, void* context,
                          const char* fallback) {
    uint32_t length = 0;
    FileResult result{};
    auto* image = static_cast<uint8_t*>(sealed ? FileLoadSealed(name, limit, &length, &result)
                                               : FileLoadLimited(name, FileReadUser, limit, &length, &result));
    if (image) {
        const char* fault = check ? check(image, length, context) : nullptr;
        PoolFree(image);
        if (!fault) return FileSucceeded();
        result = FileFailed(fault);
    }
    if (result.missing) return result;
    char line[FilePathCapacity + 512];
    if (!result.unreadable) {
        // Read and found wrong: kept aside under a name of its own, and the
        // defaults may take its place.
        char kept[FilePathCapacity];
        const FileResult aside = FileMoveAside(name, kept, sizeof kept);
        if (aside.ok) {
            std::snprintf(line, sizeof line, "kept as %s, %s", kept, fallback);
            FileReport(name, result.reason, line);
            return result;
        }
        // Not kept: then it must not be written over either.
        char why[200];
        std::snprintf(why, sizeof why, "not written, since it could not be kept aside (%s)", aside.reason);
        FileHoldBack(name, why);
        std::snprintf(line, sizeof line, "%s; it could not be kept aside (%s), so it is left as it is", fallback,
                      aside.reason);
        FileReport(name, result.reason, line);
        result.unreadable = true;
        return result;
    }
    char why[200];
    std::snprintf(why, sizeof why, "not written, since it could not be read (%s)", result.reason);
    FileHoldBack(name, why);
    std::snprintf(line, sizeof line, "%s; it is left as it is and not written in this run", fallback);
    FileReport(name, result.reason, line);
    return result;
}

FileResult PlayerFileSave(const char* name, const void* data, uint32_t length, bool seal, const char* consequence) {
    const FileResult result = FileReplace(name, FileWriteUser, data, length, seal);
    FileReportSave(name, result, consequence);
    return result;
}

FileResult PlayerFileErase(const char* name, const char* consequence) {
    const FileResult result = FileRemove(name);
    if (!result.ok) FileReport(name, result.reason, consequence);
    return result;
}

FileKeep FileKeptState(const char* name) {
    char path[FilePathCapacity];
    if (!FileFullPath(name, FileReadUser, path)) return FileKeepFailed;
    switch (Platform().KeptState(path)) {
    case PlatformKept:
        return FileKept;
    case PlatformKeepPending:
        return FileKeepPending;
    default:
        return FileKeepFailed;
    }
}
