// The high-score table: insertion, invented entries and the "scores.khs" file.
#include "frontend/frontend.h"

#include <cstdio>
#include <cstring>

#include "core/files.h"
#include "core/game_files.h"
#include "core/memory_pool.h"
#include "core/random.h"
#include "core/text_bytes.h"

HighScoreTable HighScores;

namespace {
// The table starts with every entry empty, before anything else runs.
struct HighScoresInit {
    HighScoresInit() {
        HighScoresClear();
        HighScores.size = 30;
    }
} highScoresInit;
}  // namespace

namespace {

// Fixed choices of this game's file: the tag every inserted entry carries, the product
// text, the first byte of the text scramble and the spare block before "BONG".
const char ScoresCommonTag[] = "ZeNtIlE";
const char ScoresProduct[] = "ZENTILE1";  // "ZeNtIlE1" in capitals
constexpr uint8_t ScoresScrambleKey = 0x5B;
const uint8_t ScoresSpare[16] = {'Z',  'T',  0x01, 0x04, 0x03, 0x00, 0x09, 0x09,
                                 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78, 0x87};

const char* const ScoresDefaultNames[18] = {
    "Ada",  "Basil", "Clover", "Dex",  "Elska", "Finn", "Gus", "Hana", "Iris",
    "Jojo", "Kit",   "Luna",   "Milo", "Nell",  "Otto", "Pip", "Rosa", "Zed",
};

void CopyText(char* dst, const char* src) {
    size_t n = src ? strnlen(src, HighScoreTextLength - 1) : 0;
    if (n) memcpy(dst, src, n);
    dst[n] = 0;
}

void EmptyEntry(HighScoreEntry& e) {
    for (int t = 0; t < HighScoreTexts; ++t) e.texts[t][0] = 0;
    for (int v = 0; v < HighScoreValues; ++v) e.values[v] = HighScoreUnset;
    if (e.data) PoolFree(e.data);
    e.data = nullptr;
    e.dataLength = 0;
    e.tag[0] = 0;
    e.id = HighScoreUnset;
    e.reserved = 0;
}

HighScoreEntry& Working() { return HighScores.entries[HighScores.size]; }

bool IsEmpty(const HighScoreEntry& e) { return e.values[0] == HighScoreUnset; }

// Whether entry b belongs above entry a: a higher score, or any entry above an empty one.
bool GoesAbove(const HighScoreEntry& b, const HighScoreEntry& a) {
    return !IsEmpty(b) && (IsEmpty(a) || a.values[0] < b.values[0]);
}

bool SameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
    if (a.id != b.id || strcmp(a.tag, b.tag) != 0) return false;
    for (int t = 0; t < HighScoreTexts; ++t)
        if (strcmp(a.texts[t], b.texts[t]) != 0) return false;
    for (int v = 0; v < HighScoreValues; ++v)
        if (a.values[v] != b.values[v]) return false;
    return true;
}

// --- Writing -----------------------------------------------------------------

struct Writer {
    uint8_t* out;
    size_t capacity;
    size_t pos = 0;
    bool ok = true;

    void Bytes(const void* src, size_t n) {
        if (!ok || n > capacity - pos) {
            ok = false;
            return;
        }
        if (n) memcpy(out + pos, src, n);
        pos += n;
    }
    void Byte(uint8_t b) { Bytes(&b, 1); }
    void U32(uint32_t v) {
        uint8_t b[4];
        StoreU32LE(b, v);
        Bytes(b, 4);
    }
    // A scrambled text with its terminator.
    void Text(const char* s) {
        size_t n = strlen(s);
        for (size_t k = 0; k <= n; ++k) Byte(uint8_t(uint8_t(s[k]) + uint8_t(ScoresScrambleKey + k)));
    }
};

size_t TextSize(const char* s) { return strlen(s) + 1; }

// --- Reading -----------------------------------------------------------------

struct Reader {
    const uint8_t* data;
    size_t length;
    size_t pos = 0;
    bool ok = true;

    bool Has(size_t n) {
        if (!ok || n > length - pos) ok = false;
        return ok;
    }
    uint8_t Byte() {
        if (!Has(1)) return 0;
        return data[pos++];
    }
    uint32_t U32() {
        if (!Has(4)) return 0;
        const uint8_t* p = data + pos;
        pos += 4;
        return LoadU32LE(p);
    }
    void Skip(uint32_t n) {
        if (Has(n)) pos += n;
    }
    // Unscrambles a text up to and including its terminator; keeps at most
    // HighScoreTextLength - 1 characters (null dst: read and drop). A text that
    // runs to the end of the image fails the read.
    void Text(char* dst) {
        size_t kept = 0;
        for (size_t k = 0;; ++k) {
            if (!Has(1)) break;
            uint8_t c = uint8_t(data[pos++] - uint8_t(ScoresScrambleKey + k));
            if (c == 0) break;
            if (dst && kept < HighScoreTextLength - 1) dst[kept++] = char(c);
        }
        if (dst) dst[kept] = 0;
    }
};

bool ReadEntry(Reader& r, HighScoreEntry& e) {
    e.id = int32_t(r.U32());
    e.reserved = int32_t(r.U32());
    r.Text(e.tag);
    unsigned texts = r.Byte();
    for (unsigned t = 0; t < texts && r.ok; ++t) r.Text(t < HighScoreTexts ? e.texts[t] : nullptr);
    unsigned values = r.Byte();
    for (unsigned v = 0; v < values && r.ok; ++v) {
        int32_t value = int32_t(r.U32());
        if (v < HighScoreValues) e.values[v] = value;
    }
    r.Byte();  // marker
    uint32_t dataLength = r.U32();
    if (dataLength && r.Has(dataLength)) {
        e.data = static_cast<uint8_t*>(PoolAlloc(dataLength, PoolZeroFill));
        if (!e.data) {
            r.ok = false;
            return false;
        }
        memcpy(e.data, r.data + r.pos, dataLength);
        e.dataLength = dataLength;
        r.pos += dataLength;
    }
    r.Skip(r.U32());
    return r.ok;
}

}  // namespace

void HighScoresSetSize(int n) {
    if (n < 5) n = 5;
    if (n > HighScoreCapacity) n = HighScoreCapacity;
    HighScores.size = n;
}

void HighScoresClear() {
    for (HighScoreEntry& e : HighScores.entries) EmptyEntry(e);
}

void HighScoresBeginEntry() {
    EmptyEntry(Working());
    Working().id = RandomRange(1, 32767);
}

void HighScoresSetTexts(const char* const texts[HighScoreTexts]) {
    for (int t = 0; t < HighScoreTexts; ++t) CopyText(Working().texts[t], texts ? texts[t] : nullptr);
}

void HighScoresSetValues(const int32_t values[HighScoreValues]) {
    for (int v = 0; v < HighScoreValues; ++v) Working().values[v] = values[v];
}

void HighScoresInsert() {
    HighScoreEntry* e = HighScores.entries;
    const int size = HighScores.size;
    CopyText(e[size].tag, ScoresCommonTag);
    for (int k = 0; k < size; ++k)
        if (SameEntry(e[k], e[size])) return;
    // A stable insertion sort of the table and the working entry behind it, best
    // first and empty entries last. Equal scores keep their order, so a new entry
    // stays below those already there. The table is normally in order already:
    // then one pass finds the working entry's place and moves the entries below
    // it down by one. (Entry by entry: a copy of a whole entry is a plain memcpy,
    // where AddressSanitizer's memmove of a block goes a byte at a time.)
    for (int k = 1; k <= size; ++k) {
        if (!GoesAbove(e[k], e[k - 1])) continue;
        const HighScoreEntry moving = e[k];
        int j = k - 1;
        while (j > 0 && GoesAbove(moving, e[j - 1])) --j;
        for (int m = k; m > j; --m) e[m] = e[m - 1];
        e[j] = moving;
    }
}

void HighScoresFillDefaults(int32_t low, int32_t high) {
    // Each round that lands on an entry already present draws again; the bound only
    // stops a range too narrow to give enough different entries from looping forever.
    for (int attempts = 0; attempts < 100000 && IsEmpty(HighScores.entries[HighScores.size - 1]); ++attempts) {
        HighScoresBeginEntry();
        const char* texts[HighScoreTexts] = {ScoresDefaultNames[RandomBelow(18)], "", "", "", ""};
        HighScoresSetTexts(texts);
        int32_t d = RandomRange(low, high + 9);
        int32_t score = d - ((d % 10) + 10) % 10;  // rounded down to a multiple of 10
        const int32_t values[HighScoreValues] = {score, HighScoreUnset, HighScoreUnset, HighScoreUnset, HighScoreUnset};
        HighScoresSetValues(values);
        Working().id = 0;
        HighScoresInsert();
    }
    EmptyEntry(Working());
}

size_t HighScoresImageSize() {
    size_t n = 4 + 4 + 1 + TextSize(ScoresProduct) + 1 + 4 + 1 + 4 + 4;
    for (int i = 0; i < HighScores.size; ++i) {
        const HighScoreEntry& e = HighScores.entries[i];
        n += 4 + 4 + TextSize(e.tag) + 1;
        for (int t = 0; t < HighScoreTexts; ++t) n += TextSize(e.texts[t]);
        n += 1 + 4 * HighScoreValues + 1 + 4 + e.dataLength + 4;
    }
    return n + 4 + 16 + 4;
}

size_t HighScoresWriteImage(uint8_t* out, size_t capacity, int32_t variation) {
    Writer w{out, capacity};
    w.Bytes("KGLS", 4);
    w.U32(uint32_t(variation));
    w.Byte(1);
    w.Text(ScoresProduct);
    w.Byte(1);
    w.Bytes("KHSB", 4);
    w.Byte(0);
    w.U32(uint32_t(HighScores.size));
    w.U32(0);
    for (int i = 0; i < HighScores.size; ++i) {
        const HighScoreEntry& e = HighScores.entries[i];
        w.U32(uint32_t(e.id));
        w.U32(uint32_t(e.reserved));
        w.Text(e.tag);
        w.Byte(HighScoreTexts);
        for (int t = 0; t < HighScoreTexts; ++t) w.Text(e.texts[t]);
        w.Byte(HighScoreValues);
        for (int v = 0; v < HighScoreValues; ++v) w.U32(uint32_t(e.values[v]));
        w.Byte(1);
        w.U32(e.dataLength);
        w.Bytes(e.data, e.dataLength);
        w.U32(0);
    }
    w.Bytes("BING", 4);
    w.Bytes(ScoresSpare, sizeof ScoresSpare);
    w.Bytes("BONG", 4);
    return w.ok ? w.pos : 0;
}

namespace {

// Reads a file image into the table; null when it loaded, else why not.
const char* ReadImage(const uint8_t* data, size_t length) {
    Reader r{data, length};
    r.Skip(8);  // magic and variation
    if (r.Byte() != 1 || !r.ok) return "not a scores file of this version";
    char product[HighScoreTextLength];
    r.Text(product);
    if (!r.ok || strcmp(product, ScoresProduct) != 0) return "the scores file of another game";
    r.Skip(1 + 4 + 1);  // marker, "KHSB", marker
    uint32_t count = r.U32();
    r.Skip(r.U32());
    HighScoreEntry& w = Working();
    // Every stored entry competes for a place: a file listing more entries than the
    // table holds keeps the best of them. Each entry takes at least 22 bytes, so a
    // count larger than the image can hold runs out of bytes and refuses the file.
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        EmptyEntry(w);
        if (!ReadEntry(r, w)) break;
        if (w.id != HighScoreUnset) HighScoresInsert();
    }
    EmptyEntry(Working());
    if (!r.ok) {
        HighScoresClear();
        return "its entries run past the end of the file";
    }
    return nullptr;
}

}  // namespace

bool HighScoresReadImage(const uint8_t* data, size_t length) { return ReadImage(data, length) == nullptr; }

namespace {

const char* CheckScores(const uint8_t* data, uint32_t length, void*) {
    const char* fault = ReadImage(data, length);
    if (fault) HighScoresClear();
    return fault;
}

}  // namespace

FileResult HighScoresLoad(const char* name) {
    return PlayerFileLoad(name, GameFileLimit(GameFileScores), true, CheckScores, nullptr, "using an invented table");
}

FileResult HighScoresSave(const char* name) {
    constexpr const char* NotSaved = "the high scores were not saved (the old file is kept)";
    size_t need = HighScoresImageSize();
    size_t capacity = need > 10000 ? need : 10000;
    uint8_t* buffer = static_cast<uint8_t*>(PoolAlloc(uint32_t(capacity), PoolZeroFill));
    if (!buffer) {
        FileReport(name, "not enough memory to save it", NotSaved);
        return FileFailed("not enough memory to save it");
    }
    const size_t length = HighScoresWriteImage(buffer, capacity, RandomRange(0, 32767));
    FileResult result = FileFailed("the table does not fit the file");
    if (length)
        result = PlayerFileSave(name, buffer, uint32_t(length), true, NotSaved);
    else
        FileReport(name, result.reason, NotSaved);
    PoolFree(buffer);
    return result;
}

int32_t HighScoreValue(int entry, int field) {
    if (entry < 0 || entry >= HighScores.size || field < 0 || field >= HighScoreValues) return 0;
    int32_t v = HighScores.entries[entry].values[field];
    return v == HighScoreUnset ? 0 : v;
}

const char* HighScoreText(int entry, int field) {
    if (entry < 0 || entry >= HighScores.size || field < 0 || field >= HighScoreTexts) return "";
    return HighScores.entries[entry].texts[field];
}

void HighScoreNameTexts(const char* name, char* ascii, char* full) {
    AsciiFold(name, ascii, HighScoreTextLength);
    full[0] = 0;
    if (strcmp(ascii, name) != 0) StrCopyBounded(full, HighScoreTextLength, name);
}

const char* HighScoreName(int entry) {
    const char* ascii = HighScoreText(entry, 0);
    const char* full = HighScoreText(entry, HighScoreFullNameText);
    if (!full[0]) return ascii;
    char folded[HighScoreTextLength];
    AsciiFold(full, folded, sizeof folded);
    return strcmp(folded, ascii) == 0 ? full : ascii;
}

bool HighScoreReplayName(const HighScoreEntry& entry, char* out, size_t size) {
    if (IsEmpty(entry) || entry.id < 1 || entry.id > 32767) return false;
    std::snprintf(out, size, "replay-%d-%d.rpl", static_cast<int>(entry.id), static_cast<int>(entry.values[0]));
    return true;
}

void HighScoreReplayNamesTake(HighScoreReplayNames* out) {
    out->count = 0;
    for (int i = 0; i < HighScores.size && i < HighScoreCapacity; ++i)
        if (HighScoreReplayName(HighScores.entries[i], out->names[out->count], sizeof out->names[0])) ++out->count;
}

void HighScoreReplaysPrune(const HighScoreReplayNames& before) {
    HighScoreReplayNames now;
    HighScoreReplayNamesTake(&now);
    for (int i = 0; i < before.count; ++i) {
        bool kept = false;
        for (int j = 0; j < now.count && !kept; ++j) kept = strcmp(before.names[i], now.names[j]) == 0;
        if (!kept) FileRemove(before.names[i]);
    }
}
