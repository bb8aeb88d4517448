// Files: the open-file table, full paths, whole-file load and save, and the digest trailer.
#include "core/files.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "core/md5.h"
#include "core/memory_pool.h"
#include "core/text_bytes.h"

namespace {

struct FileStream {
    FileHandle handle;
    int32_t size;         // bytes in the file when it was opened
    int32_t position;     // bytes read or written since then
    int32_t transferred;  // running total of bytes moved
    char path[FilePathCapacity];
    uint8_t flags;
};

// Allocated on first open; records in use are packed at the front.
FileStream* table = nullptr;
int openCount = 0;

char userPrefix[FilePathCapacity] = "";
char dataPrefix[FilePathCapacity] = "";

constexpr uint8_t UserFolderFlags = FileFlagUser | FileFlagUpdate | FileFlagAppend;

FileStream* FindStream(FileHandle handle) {
    if (!handle || !table) return nullptr;
    for (int i = 0; i < openCount; ++i) {
        if (table[i].handle == handle) return &table[i];
    }
    return nullptr;
}

bool SetPrefix(char* prefix, const char* text) {
    if (!text || StrLength(text) >= FilePathCapacity) return false;
    StrCopy(prefix, text);
    return true;
}

// Reads exactly length bytes or reports false.
bool ReadExactly(FileHandle handle, void* buffer, int32_t length) {
    return FileRead(handle, buffer, length) == length;
}

}  // namespace

void FileResetPrefixes() {
    userPrefix[0] = '\0';
    dataPrefix[0] = '\0';
}

bool FileSetUserFolder(const char* prefix) { return SetPrefix(userPrefix, prefix); }

bool FileSetDataFolder(const char* prefix) { return SetPrefix(dataPrefix, prefix); }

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
    FileHandle handle = Platform().Open(path, 0);
    if (!handle) return false;
    Platform().Close(handle);
    return true;
}

FileHandle FileOpen(const char* name, uint8_t flags) {
    char path[FilePathCapacity];
    if (!FileFullPath(name, flags, path)) return nullptr;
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
        return nullptr;
    }
    FileHandle handle = Platform().Open(path, flags);
    if (!handle) {
        LeaveShared(0);
        return nullptr;
    }
    FileStream& stream = table[openCount++];
    stream.handle = handle;
    StrCopy(stream.path, path);
    stream.size = Platform().Size(handle);
    stream.flags = flags;
    stream.position = 0;
    stream.transferred = 0;
    LeaveShared(0);
    return handle;
}

void FileClose(FileHandle handle) {
    EnterShared(0);
    if (FileStream* stream = FindStream(handle)) {
        Platform().Close(stream->handle);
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

int32_t FileRead(FileHandle handle, void* buffer, int32_t length) {
    if (!buffer || length <= 0) return 0;
    FileStream* stream = FindStream(handle);
    if (!stream) return 0;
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
    int32_t end = stream->size > stream->position ? stream->size : stream->position;
    if (offset < 0 || offset > end) return false;
    if (!Platform().Seek(handle, offset)) return false;
    stream->position = offset;
    return true;
}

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
    int32_t length = n < static_cast<int>(sizeof text) ? n : static_cast<int32_t>(sizeof text - 1);
    if (length == 0) return 1;
    return FileWrite(handle, text, length) == length ? 1 : 0;
}

uint8_t FileReadByte(FileHandle handle) {
    uint8_t byte = 0;
    return FileRead(handle, &byte, 1) == 1 ? byte : 0;
}

bool FileReadString(FileHandle handle, char* buffer, int32_t capacity) {
    if (!buffer || capacity <= 0) return false;
    buffer[0] = '\0';
    if (!FindStream(handle)) return false;
    int32_t stored = 0;
    for (;;) {
        uint8_t byte = 0;
        if (FileRead(handle, &byte, 1) != 1 || byte == 0) break;
        if (stored >= capacity - 1) break;  // no room: the byte is dropped
        buffer[stored++] = static_cast<char>(byte);
    }
    buffer[stored] = '\0';
    return true;
}

uint32_t FileReadU32BE(FileHandle handle) {
    uint8_t bytes[4] = {};
    FileRead(handle, bytes, 4);
    return LoadU32BE(bytes);
}

uint16_t FileReadU16BE(FileHandle handle) {
    uint8_t bytes[2] = {};
    FileRead(handle, bytes, 2);
    return LoadU16BE(bytes);
}

uint32_t FileReadU32LE(FileHandle handle) {
    uint8_t bytes[4] = {};
    FileRead(handle, bytes, 4);
    return LoadU32LE(bytes);
}

uint16_t FileReadU16LE(FileHandle handle) {
    uint8_t bytes[2] = {};
    FileRead(handle, bytes, 2);
    return LoadU16LE(bytes);
}

void FileWriteU32BE(FileHandle handle, uint32_t value) {
    uint8_t bytes[4];
    StoreU32BE(bytes, value);
    FileWrite(handle, bytes, 4);
}

void FileWriteU32LE(FileHandle handle, uint32_t value) {
    uint8_t bytes[4];
    StoreU32LE(bytes, value);
    FileWrite(handle, bytes, 4);
}

void FileWriteU16LE(FileHandle handle, uint16_t value) {
    uint8_t bytes[2];
    StoreU16LE(bytes, value);
    FileWrite(handle, bytes, 2);
}

void FileWriteByte(FileHandle handle, uint32_t value) {
    uint8_t byte = static_cast<uint8_t>(value);
    FileWrite(handle, &byte, 1);
}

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
                FileRead(handle, block, static_cast<int32_t>(room));
            }
        }
    }
    FileClose(handle);
    return result;
}

bool FileSave(const char* name, const void* block, uint32_t length, uint8_t flags) {
    if (!block) return false;
    if (length == 0) length = PoolBlockSize(block);
    if (length == 0 || length > 0x7FFFFFFFu) return false;
    FileHandle handle = FileOpen(name, flags);
    if (!handle) return false;
    int32_t written = FileWrite(handle, block, static_cast<int32_t>(length));
    FileClose(handle);
    return written == static_cast<int32_t>(length);
}

void FileDigestTrailer(const char hex[33], uint8_t trailer[FileDigestLength]) {
    for (int i = 0; i < FileDigestLength; ++i) {
        trailer[i] = static_cast<uint8_t>(255 - static_cast<uint8_t>(hex[31 - i]));
    }
}

bool FileAppendDigest(const char* name) {
    void* contents = FileLoad(name, nullptr, FileReadUser);
    if (!contents) return false;
    char hex[33];
    Md5Hex(contents, PoolBlockSize(contents), hex);
    PoolFree(contents);
    FileHandle handle = FileOpen(name, FileAppendUser);
    if (!handle) return false;
    uint8_t trailer[FileDigestLength];
    FileDigestTrailer(hex, trailer);
    int32_t written = FileWrite(handle, trailer, FileDigestLength);
    FileClose(handle);
    return written == FileDigestLength;
}

bool FileCheckDigest(const char* name) {
    if (!FileExists(name, FileReadUser)) return false;
    FileHandle handle = FileOpen(name, FileReadUser);
    if (!handle) return false;
    bool sealed = false;
    int32_t size = FileSize(handle);
    if (size > FileDigestLength) {
        int32_t bodyLength = size - FileDigestLength;
        void* body = PoolAlloc(static_cast<uint32_t>(bodyLength), 0);
        uint8_t stored[FileDigestLength];
        if (body && ReadExactly(handle, body, bodyLength) && ReadExactly(handle, stored, FileDigestLength)) {
            char hex[33];
            Md5Hex(body, static_cast<size_t>(bodyLength), hex);
            uint8_t expected[FileDigestLength];
            FileDigestTrailer(hex, expected);
            sealed = std::memcmp(stored, expected, FileDigestLength) == 0;
        }
        PoolFree(body);
    }
    FileClose(handle);
    return sealed;
}
