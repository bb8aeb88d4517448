// The sound archive: a directory of named WAV files followed by their bytes, and the game's thirteen sounds.
//
// Layout, numbers big-endian: count; per entry size, offset (from the start
// of the payload) and a NUL-terminated name; then the payload. The whole
// file is read into one pool block and parsed in place, each number checked
// against the bytes really there.
#include <string>

#include "core/files.h"
#include "core/game_files.h"
#include "core/memory_pool.h"
#include "core/text_bytes.h"
#include "sound/sound.h"

SoundArchive GameSoundArchive;

namespace {
// Why the last SoundArchiveLoad found no usable entry; null when it reached SoundLoad.
const char* missingReason = nullptr;
}  // namespace

namespace {

FileResult lastResult = FileResult{false, true, "not opened"};

// Reads the directory of an archive image; false when it does not fit the
// archive's tables or runs past the end of the image.
bool ParseDirectory(SoundArchive* archive, const uint8_t* bytes, uint32_t length) {
    lastResult = FileFailed("its directory runs past the end of the file");
    if (length < 4) return false;
    const uint32_t count = LoadU32BE(bytes);
    if (count > SoundArchiveMaxEntries) {
        lastResult = FileFailed("more entries than an archive may hold");
        return false;
    }
    uint32_t at = 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (length - at < 8) return false;
        archive->sizes[i] = LoadU32BE(bytes + at);
        archive->offsets[i] = LoadU32BE(bytes + at + 4);
        at += 8;
        uint32_t n = 0;
        while (at + n < length && bytes[at + n] != 0) {
            if (n + 1 >= SoundArchiveNameCapacity) {
                lastResult = FileFailed("an entry name longer than 63 characters");
                return false;
            }
            archive->names[i][n] = static_cast<char>(bytes[at + n]);
            ++n;
        }
        if (at + n >= length) return false;  // no terminator before the end
        archive->names[i][n] = 0;
        at += n + 1;
    }
    lastResult = FileSucceeded();
    archive->count = count;
    archive->payload = bytes + at;
    archive->total = length - at;
    return true;
}

}  // namespace

void SoundArchiveClose(SoundArchive* archive) {
    if (archive == nullptr) return;
    PoolFree(archive->file);
    *archive = SoundArchive{};
}

bool SoundArchiveTake(SoundArchive* archive, uint8_t* block, uint32_t length) {
    if (archive == nullptr) {
        PoolFree(block);
        return false;
    }
    SoundArchiveClose(archive);
    if (block == nullptr) {
        lastResult = FileFailed("no bytes");
        return false;
    }
    if (!ParseDirectory(archive, block, length)) {
        PoolFree(block);
        *archive = SoundArchive{};
        return false;
    }
    archive->file = block;
    return true;
}

bool SoundArchiveOpen(SoundArchive* archive, const char* fileName) {
    if (archive == nullptr) return false;
    uint32_t length = 0;
    uint8_t* block = static_cast<uint8_t*>(
        FileLoadLimited(fileName, FileReadData, GameFileLimit(GameFileSounds), &length, &lastResult));
    if (block == nullptr) return archive->file != nullptr;
    return SoundArchiveTake(archive, block, length);
}

bool SoundArchiveLoad(SoundArchive* archive, int slot, const char* name) {
    if (archive == nullptr || name == nullptr) return false;
    for (uint32_t i = 0; i < archive->count; ++i) {
        if (!StrEqual(archive->names[i], name, false)) continue;
        // The first entry of that name decides; one whose bytes are not all here is refused.
        const uint64_t end = uint64_t{archive->offsets[i]} + archive->sizes[i];
        if (end > archive->total) {
            missingReason = "its bytes run past the end of the archive";
            return false;
        }
        missingReason = nullptr;
        return SoundLoad(slot, archive->payload + archive->offsets[i], archive->sizes[i], false);
    }
    missingReason = "not in the archive";
    return false;
}

FileResult SoundArchiveLastResult() { return lastResult; }

const char* GameSoundFile(int sound) {
    static const char* const files[GameSoundCount] = {
        "remove.wav", "appear.wav",  "rotate.wav",     "place.wav", "bad.wav",   "pick.wav", "swap.wav",
        "drop.wav",   "explode.wav", "blockclear.wav", "menu.wav",  "click.wav", "oops.wav",
    };
    if (sound < 0 || sound >= GameSoundCount) return nullptr;
    return files[sound];
}

int SoundLoadGameSounds() {
    // Slots 0 to 4, then 12, then 5 to 11: the order the game has always loaded them in.
    static const int order[GameSoundCount] = {
        GameSoundRemove,     GameSoundAppear, GameSoundRotate, GameSoundPlace, GameSoundBad,
        GameSoundOops,       GameSoundPick,   GameSoundSwap,   GameSoundDrop,  GameSoundExplode,
        GameSoundBlockClear, GameSoundMenu,   GameSoundClick,
    };
    const char* archiveName = GameFileName(GameFileSounds);
    if (!SoundArchiveOpen(&GameSoundArchive, archiveName)) {
        FileReport(archiveName, lastResult.reason, "playing without sound");
        return 0;
    }
    int loaded = 0;
    std::string refused;  // "name (why)" of each sound that stays silent
    for (int sound : order) {
        if (SoundArchiveLoad(&GameSoundArchive, sound, GameSoundFile(sound))) {
            ++loaded;
            continue;
        }
        if (!refused.empty()) refused += ", ";
        refused +=
            std::string(GameSoundFile(sound)) + " (" + (missingReason ? missingReason : SoundLoadFailure()) + ")";
    }
    if (!refused.empty()) {
        const std::string what = "cannot read " + refused;
        FileReport(archiveName, what.c_str(), "those sounds stay silent");
    }
    return loaded;
}
