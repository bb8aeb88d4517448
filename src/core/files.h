// Files: the engine's file layer, a table of open files over PlatformServices, full paths, whole-file load and save, and the digest trailer.
#pragma once

#include <cstddef>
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
constexpr int FilePathCapacity = int(PlatformPathCapacity);  // bytes of a full path, terminator included
constexpr int FileDigestLength = 32;     // bytes of the digest trailer

// Empties both folder prefixes; done at process start.
void FileResetPrefixes();
// Sets the user-folder prefix (the game uses "data/" in a portable copy, the
// player's absolute folder when installed). False, old prefix kept, for a null
// text or one that does not fit FilePathCapacity. Forgets which files are
// held back (FileHoldBack): a new folder is a new start.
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
// path does not fit (errno ENAMETOOLONG), the table holds FileTableCapacity
// files (EMFILE), or the platform cannot open it (its errno; the table is then
// left as it was).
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
// system's error text), never bytes from the file. A failed load is one of
// three kinds: missing (simply not there: a first start), unreadable (there,
// but it could not be opened or read: no permission, an I/O error, too many
// open files; its bytes were never seen, so nothing is known against it), or
// neither: damaged (its bytes, or what it is, were looked at and found wrong).
// A save that is ok may still carry a reason: the file was written, but the
// folder could not be flushed, so it may not survive a power loss.
struct FileResult {
    bool ok;
    bool missing;
    const char* reason;  // null when ok, unless a written file is not yet safe
    bool unreadable = false;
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
// file that cannot be opened or read to its end is refused as unreadable.
// Null on failure, with *result saying why.
void* FileLoadLimited(const char* name, uint8_t flags, uint32_t limit, uint32_t* length, FileResult* result);
// FileLoadLimited of a file of the user folder sealed by a digest trailer:
// the block holds the whole file, *bodyLength the bytes before the trailer.
// Refused with "too short to be sealed" or "digest does not match".
void* FileLoadSealed(const char* name, uint32_t limit, uint32_t* bodyLength, FileResult* result);

// Replaces name (folder by flags as FileOpen, normally FileWriteUser) whole:
// the bytes, and with seal their digest trailer computed here, go to a
// temporary file in the same folder, which is fsynced and renamed over the
// old file; the folder is fsynced (PlatformServices::ReplaceWhole). A kill at
// any instant leaves the old file or the new one; on failure the old file is
// untouched. A file of the user folder is refused, untouched, while it is
// held back (FileHeldBack) or the player's folder is no longer this copy's
// (its lock, PlayerFolderLockCheck). Ok with a reason when the new file is in
// place but the folder flush failed.
FileResult FileReplace(const char* name, uint8_t flags, const void* data, uint32_t length, bool seal);
// Removes a file of the user folder (unlink). Ok when it was not there, also
// in a folder that cannot be written. Refused like FileReplace.
FileResult FileRemove(const char* name);

// The suffix a kept-aside copy gets: NAME.damaged, then NAME.damaged.2 and on.
constexpr const char* FileDamagedSuffix = ".damaged";
// Kept-aside copies of one file at most; the oldest goes when one more comes.
constexpr int FileDamagedKeep = 5;
// Moves a refused file of the user folder aside under the next free kept
// name, never over an earlier copy: NAME.damaged, NAME.damaged.2, up to
// FileDamagedKeep of them (oldest first); when all are taken the oldest is
// removed and the others move down one. On success kept (when given, of
// keptCapacity bytes) holds the name used, e.g. "scores.khs.damaged.2".
// Refused like FileReplace.
FileResult FileMoveAside(const char* name, char* kept = nullptr, size_t keptCapacity = 0);

// One line on standard error for the player: "zentile: NAME: REASON" and,
// when given, ", CONSEQUENCE". Never say bytes from a file in it.
void FileReport(const char* name, const char* reason, const char* consequence);
// The line after a save: a failure as "zentile: NAME: REASON, CONSEQUENCE"; a
// file written whose folder could not be flushed as "zentile: NAME: written,
// but ..." (the save counts as done); nothing after a save that went well.
void FileReportSave(const char* name, const FileResult& result, const char* consequence);

// --- Player files: one call to load, keep aside or hold back, one to save ---
//
// PlayerFileLoad is the whole of reading a file of the player's (config.xml,
// scores.khs, zentback.dat, and any new one) and of what happens when that
// goes wrong. It reads the file (at most limit bytes; with sealed, checking
// and removing its digest trailer) and hands the bytes to check, which parses
// them and returns null when they are good or a fixed text saying what is
// wrong. Then, by what it found:
//   - loaded: result.ok; nothing is said.
//   - missing: result.missing; a first start, nothing is said. The caller puts
//     its defaults in place, and saving goes on as usual.
//   - damaged (read and found wrong: empty, larger than limit, not a regular
//     file, a broken seal, refused by check): the file is moved aside with
//     FileMoveAside, so no earlier kept copy is ever lost, and one line says
//     "zentile: NAME: REASON, kept as NAME.damaged, FALLBACK". The caller puts
//     its defaults in place and may save over the name. When it cannot be
//     moved aside it is held back instead, as below.
//   - unreadable (result.unreadable: it could not be opened or read: EACCES,
//     EIO, EMFILE...): the file is left exactly as it is and held back: one
//     line says "zentile: NAME: REASON, FALLBACK; it is left as it is and not
//     written in this run", and every later FileReplace, FileRemove or
//     FileMoveAside of it is refused with a reason that says why, so the
//     caller's own save line tells the player it was not written.
// A check that fails must leave the caller's data as its defaults would (it
// is called at most once, on the bytes before the trailer).
using PlayerFileCheck = const char* (*)(const uint8_t* data, uint32_t length, void* context);
FileResult PlayerFileLoad(const char* name, uint32_t limit, bool sealed, PlayerFileCheck check, void* context,
                          const char* fallback);
// Replaces a player file whole (FileReplace in the user folder) and says in
// one line what went wrong (FileReportSave with consequence, e.g. "the high
// scores were not saved"). ok when the new file is in place.
FileResult PlayerFileSave(const char* name, const void* data, uint32_t length, bool seal, const char* consequence);
// Removes a player file (FileRemove) and says in one line when that failed.
FileResult PlayerFileErase(const char* name, const char* consequence);

// Whether the file of the user folder is held back for the rest of the run
// (it could not be read, or could not be kept aside); with why (when given).
bool FileHeldBack(const char* name, const char** why = nullptr);
// Holds a file of the user folder back for the rest of the run: nothing
// writes, moves or removes it. reason says why ("it could not be read:
// Permission denied") and is copied. False when the table of held files is full.
bool FileHoldBack(const char* name, const char* reason);

// Whether the last save of a player file has reached the place that keeps it
// beyond this run (PlatformServices::KeptState): always on the desktop, after
// a frame or two in a browser page, whose storage may also refuse it.
enum FileKeep : uint8_t { FileKept, FileKeepPending, FileKeepFailed };
FileKeep FileKeptState(const char* name);
