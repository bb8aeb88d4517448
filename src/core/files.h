// Files: the engine's file layer, a table of open files over PlatformServices, full paths, whole-file load and save, and the digest trailer.
#pragma once

#include <cstdint>

#include "core/platform_services.h"

// Open flags, one byte combined by OR. The mode is chosen in this order:
// FileFlagUpdate "r+", else FileFlagAppend "a+", else FileFlagWrite "wb",
// else "rb". FileFlagUpdate, FileFlagAppend and FileFlagUser place the file in
// the user folder; otherwise it is in the program-data folder.
enum : uint8_t {
    FileFlagWrite = 1,   // create or truncate
    FileFlagUpdate = 2,  // read and update
    FileFlagAppend = 4,  // append
    FileFlagUser = 32,   // the file lives in the user folder
    // The combinations the game uses.
    FileReadData = 0,     // read shipped data
    FileReadUser = 32,    // read a file of the player's
    FileWriteUser = 33,   // write a file of the player's
    FileAppendUser = 36,  // append to a file of the player's
};

constexpr int FileTableCapacity = 1000;  // files open at once
constexpr int FilePathCapacity = 256;    // bytes of a full path, terminator included
constexpr int FileDigestLength = 32;     // bytes of the digest trailer

// Empties both folder prefixes; done at process start.
void FileResetPrefixes();
// Sets the user-folder prefix (the game uses "data/" in a portable copy, the
// player's absolute folder when installed). False, old prefix kept,
// for a null text or one of 256 characters or more.
bool FileSetUserFolder(const char* prefix);
// Sets the program-data prefix (a portable copy sets none, shipped files being
// named with their folder; an installed game sets its absolute data folder).
// Same rules as FileSetUserFolder.
bool FileSetDataFolder(const char* prefix);

// Builds the full path of name for the folder the flags choose: the prefix in
// front, every '\' made '/', then the platform's MakeFullPath (the program
// folder in front). False, and out empty, when the result would not fit in
// FilePathCapacity bytes or name is null. out must hold FilePathCapacity bytes.
bool FileFullPath(const char* name, uint8_t flags, char* out);

// True when name can be opened for reading in the flags' folder. Opens and
// closes at once; does not use the file table.
bool FileExists(const char* name, uint8_t flags);
// Opens name in the flags' folder and records it in the table. Null when the
// path does not fit, the table holds FileTableCapacity files, or the platform
// cannot open it (the table is then left as it was).
FileHandle FileOpen(const char* name, uint8_t flags);
// Closes and forgets a file; does nothing for null or an unknown handle.
void FileClose(FileHandle handle);
// Closes every open file; called at shutdown before the pool is swept.
void FileCloseAll();
// Files open now.
int FileOpenCount();
// Deletes name in the flags' folder through the platform. False when the path
// does not fit or the platform cannot delete it.
bool FileDelete(const char* name, uint8_t flags);

// Reads at most length bytes, never past the size the file had when opened.
// Returns the count read; 0 for a null buffer, a length of 0 or less, an
// unknown handle, or at the end.
int32_t FileRead(FileHandle handle, void* buffer, int32_t length);
// Writes length bytes and flushes. Returns the count the platform wrote; 0 for
// null data, a length of 0 or less, an unknown handle, or a file opened with
// flags 0 (read shipped data).
int32_t FileWrite(FileHandle handle, const void* data, int32_t length);
// Moves to offset bytes from the start (0..size). False for an unknown handle,
// an offset outside the file, or when the platform refuses.
bool FileSeek(FileHandle handle, int32_t offset);
// The file's size when it was opened; 0 for an unknown handle.
int32_t FileSize(FileHandle handle);
// Bytes read or written since opening (or the last FileSeek); 0 for an
// unknown handle.
int32_t FilePosition(FileHandle handle);
// Formats like printf into a 5000-byte buffer (longer text is cut to 4999
// bytes) and writes it without its terminator. 1 when written, 0 otherwise.
int FilePrintf(FileHandle handle, const char* format, ...) __attribute__((format(printf, 2, 3)));

// One byte; 0 at the end of the file.
uint8_t FileReadByte(FileHandle handle);
// Reads a NUL-terminated string into buffer (capacity bytes, terminator
// included). A zero byte or the end of the file ends it and is consumed; once
// capacity - 1 characters are stored, the next byte is read and dropped and
// reading stops. Always leaves buffer terminated (when capacity > 0); false
// for an unknown handle, with buffer empty.
bool FileReadString(FileHandle handle, char* buffer, int32_t capacity);

// Byte order of a number in a file: the shipped packages and the sound
// archive are big-endian, the game's own files little-endian.
enum FileByteOrder : uint8_t { FileLittleEndian, FileBigEndian };
// Reads an unsigned number of width bytes (1 to 4); bytes not available read as 0.
uint32_t FileReadNumber(FileHandle handle, int width, FileByteOrder order);
// Writes the low width bytes (1 to 4) of value. False when not all were written.
bool FileWriteNumber(FileHandle handle, uint32_t value, int width, FileByteOrder order);

// Loads a whole file. With block null, into a new pool block of exactly the
// file's size, which the caller owns and frees with PoolFree. With a pool
// block given, into it when its recorded size holds the file (returning
// block); when it is smaller, only that many bytes are read and the result is
// null. Null when the file cannot be opened, is empty, no block can be had, or
// block is not a pool block (its size cannot be known).
void* FileLoad(const char* name, void* block, uint8_t flags);
// Replaces name whole (FileReplace) with length bytes of block; flags as
// FileOpen, normally FileWriteUser. A length of 0 means the block's whole pool
// size. False for a null block, a length of 0 that finds no pool size, or a
// replace that fails.
bool FileSave(const char* name, const void* block, uint32_t length, uint8_t flags);

// Seals a file of the user folder with the 32-byte digest trailer of
// everything in it. The sealed copy replaces the file whole (FileReplace), so
// a kill leaves the unsealed file or the sealed one. False when it cannot be
// loaded or replaced.
bool FileAppendDigest(const char* name);
// True when a file of the user folder, no larger than FileSealedLimit, is
// longer than 32 bytes and ends in a trailer that matches the rest of it; a
// changed, shortened or unsealed file fails.
bool FileCheckDigest(const char* name);
// The 32 trailer bytes for the given MD5 hexadecimal text (32 characters):
// byte i is 255 minus character 31 - i.
void FileDigestTrailer(const char hex[33], uint8_t trailer[FileDigestLength]);

// --- Player files: loads that say why, and saves that are whole or nothing ---

// The outcome of loading or saving a file. reason is a fixed text (or the
// system's error text), never bytes from the file; missing marks a file that
// is simply not there, a first start rather than damage.
struct FileResult {
    bool ok;
    bool missing;
    const char* reason;  // null when ok
    explicit operator bool() const { return ok; }
};
inline FileResult FileSucceeded() { return FileResult{true, false, nullptr}; }
inline FileResult FileFailed(const char* reason) { return FileResult{false, false, reason}; }
// The failure of a system call, by its errno.
FileResult FileFailedWithError(int error);

// The largest sealed file FileCheckDigest hashes.
constexpr uint32_t FileSealedLimit = 1u << 20;

// Loads a whole file of at most limit bytes into a new pool block the caller
// frees (PoolFree), its size in *length. Before anything is read it refuses a
// file that is missing, not a regular file, empty or larger than limit; a
// short read is refused too. Null on failure, with *result saying why.
void* FileLoadLimited(const char* name, uint8_t flags, uint32_t limit, uint32_t* length, FileResult* result);
// FileLoadLimited of a file of the user folder sealed by a digest trailer:
// the block holds the whole file, *bodyLength the bytes before the trailer.
// Refused with "too short to be sealed" or "digest does not match".
void* FileLoadSealed(const char* name, uint32_t limit, uint32_t* bodyLength, FileResult* result);

// Replaces name (folder by flags as FileOpen, normally FileWriteUser) whole:
// the bytes, and with seal their digest trailer computed here, go to a
// temporary file in the same folder, which is fsynced and renamed over the
// old file; the folder is fsynced. A kill at any instant leaves the old file
// or the new one; on failure the old file is untouched.
FileResult FileReplace(const char* name, uint8_t flags, const void* data, uint32_t length, bool seal);
// Removes a file of the user folder (unlink). Ok when it was not there.
FileResult FileRemove(const char* name);
// Moves a refused file of the user folder aside as name + ".damaged",
// replacing an older one, so defaults can take its place without losing it.
FileResult FileMoveAside(const char* name);

// The suffix FileMoveAside adds.
constexpr const char* FileDamagedSuffix = ".damaged";

// One line on standard error for the player: "zentile: NAME: REASON" and,
// when given, ", CONSEQUENCE". Never say bytes from a file in it.
void FileReport(const char* name, const char* reason, const char* consequence);
// Moves a refused file aside (FileMoveAside) and says so in one line:
// "zentile: NAME: REASON, kept as NAME.damaged, FALLBACK". True when moved.
bool FileSetAside(const char* name, const char* reason, const char* fallback);
