// Settings store: named text values in first-set order, the fixed file layout and its forgiving tag scanner.
#include "core/settings_store.h"

#include <cstdlib>
#include <cstring>

#include "core/files.h"
#include "core/memory_pool.h"
#include "core/text_bytes.h"

namespace {

struct SettingsEntry {
    char* name;     // heap copy, the spelling of the latest SettingsSet
    char* value;    // heap copy
    uint32_t hash;  // KeyHash of the name
    bool used;
};

SettingsEntry entries[SettingsCapacity];
int entryCount = 0;

// An index of the entries by name beside the table, which alone keeps their
// order: open addressing with linear probing, each slot 0 (free) or an entry's
// index + 1. Entries are only ever removed all at once, so no slot is freed
// on its own, and at most half the slots are in use.
constexpr uint32_t IndexSlots = 2048;
static_assert(IndexSlots >= 2 * SettingsCapacity && (IndexSlots & (IndexSlots - 1)) == 0);
int16_t indexSlots[IndexSlots];

// FNV-1a over the name with ASCII letters folded to lower case, so names that
// compare equal ignoring case hash alike.
uint32_t KeyHash(const char* name) {
    uint32_t h = 2166136261u;
    for (const char* c = name; *c; ++c) h = (h ^ static_cast<uint8_t>(AsciiLower(*c))) * 16777619u;
    return h;
}

char* CopyText(const char* text) {
    size_t length = StrLength(text);
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

// The slot holding the entry of that name, or the free slot where it would go.
uint32_t FindSlot(const char* name, uint32_t hash) {
    for (uint32_t slot = hash & (IndexSlots - 1);; slot = (slot + 1) & (IndexSlots - 1)) {
        const int stored = indexSlots[slot];
        if (stored == 0) return slot;
        const SettingsEntry& e = entries[stored - 1];
        if (e.hash == hash && StrEqual(e.name, name, false)) return slot;
    }
}

int FindEntry(const char* name) {
    if (!name) return -1;
    return indexSlots[FindSlot(name, KeyHash(name))] - 1;
}

// The scanner's state between chunks of the file.
struct TagScanner {
    char tag[SettingsTextCapacity];
    char value[SettingsTextCapacity];
    int tagLength;
    int tagStart;  // where the tag starts once trimmed
    int valueLength;
    bool insideTag;
    bool haveTag;
};

// Appends a byte unless the text already holds 255 characters: longer tags and
// values are cut to their first 255.
void Append(char* text, int* length, char c) {
    if (*length < SettingsTextCapacity - 1) text[(*length)++] = c;
}

// Ends the text at its length with the spaces at both ends cut off; where it
// now starts. The scanner reads every control byte as a space, so its texts
// hold no tabs and this is all StrTrim would do, without measuring the text
// again or moving it.
int TrimSpaces(char* text, int length) {
    while (length > 0 && text[length - 1] == ' ') --length;
    text[length] = '\0';
    int start = 0;
    while (text[start] == ' ') ++start;
    return start;
}

void ScanByte(TagScanner* scan, uint8_t byte) {
    // Control characters, line breaks, tabs and every non-ASCII byte read as spaces.
    char c = (byte < 0x20 || byte >= 0x80) ? ' ' : static_cast<char>(byte);
    if (scan->insideTag) {
        if (c == '>') {
            scan->tagStart = TrimSpaces(scan->tag, scan->tagLength);
            scan->insideTag = false;
            scan->haveTag = true;
            scan->valueLength = 0;
        } else {
            Append(scan->tag, &scan->tagLength, c);
        }
    } else if (c == '<') {
        if (scan->haveTag) {
            const char* value = scan->value + TrimSpaces(scan->value, scan->valueLength);
            if (value[0]) SettingsSet(scan->tag + scan->tagStart, value);
            scan->haveTag = false;
        }
        scan->insideTag = true;
        scan->tagLength = 0;
    } else if (scan->haveTag) {
        Append(scan->value, &scan->valueLength, c);
    }
}

}  // namespace

void SettingsClear() {
    for (int i = entryCount - 1; i >= 0; --i) {
        std::free(entries[i].name);
        std::free(entries[i].value);
        entries[i] = SettingsEntry{};
    }
    entryCount = 0;
    std::memset(indexSlots, 0, sizeof indexSlots);
}

bool SettingsSet(const char* name, const char* value) {
    if (!name || !value) return false;
    const uint32_t hash = KeyHash(name);
    const uint32_t slot = FindSlot(name, hash);
    int index = indexSlots[slot] - 1;
    if (index < 0 && entryCount >= SettingsCapacity) return false;
    // Copy first, so a failed copy leaves the entry (and name or value that
    // point into it) untouched.
    char* nameCopy = CopyText(name);
    char* valueCopy = CopyText(value);
    if (!nameCopy || !valueCopy) {
        std::free(nameCopy);
        std::free(valueCopy);
        return false;
    }
    if (index < 0) {
        index = entryCount++;
        indexSlots[slot] = static_cast<int16_t>(index + 1);
    } else {
        std::free(entries[index].name);
        std::free(entries[index].value);
    }
    entries[index] = SettingsEntry{nameCopy, valueCopy, hash, true};
    return true;
}

bool SettingsSetInt(const char* name, int32_t value) {
    char text[32];
    StrFormat(text, sizeof text, "%d", static_cast<int>(value));
    return SettingsSet(name, text);
}

const char* SettingsGet(const char* name) {
    int index = FindEntry(name);
    return index < 0 ? nullptr : entries[index].value;
}

int32_t SettingsGetInt(const char* name) { return StrToInt(SettingsGet(name)); }

bool SettingsValueIs(const char* name, const char* text) {
    const char* value = SettingsGet(name);
    return value && text && StrEqual(value, text, false);
}

int SettingsCount() { return entryCount; }

const char* SettingsNameAt(int index) { return index >= 0 && index < entryCount ? entries[index].name : nullptr; }

const char* SettingsValueAt(int index) { return index >= 0 && index < entryCount ? entries[index].value : nullptr; }

void SettingsLoadMemory(const uint8_t* data, size_t length) {
    TagScanner scan{};
    for (size_t i = 0; i < length; ++i) ScanByte(&scan, data[i]);
    // Text after the last tag is dropped.
}

FileResult SettingsLoad(const char* fileName, uint8_t flags, uint32_t limit) {
    uint32_t length = 0;
    FileResult result{};
    auto* image = static_cast<uint8_t*>(FileLoadLimited(fileName, flags, limit, &length, &result));
    if (!image) return result;
    SettingsLoadMemory(image, length);
    PoolFree(image);
    return result;
}

std::string SettingsImage() {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvexXML>\n";
    char line[5000];
    for (int i = 0; i < entryCount; ++i) {
        if (!entries[i].used) continue;
        // One line is bounded as the store has always written it: 4999 characters.
        StrFormat(line, sizeof line, "\t<%s>%s</%s>\n", entries[i].name, entries[i].value, entries[i].name);
        text += line;
    }
    text += "</KorvexXML>\n";
    return text;
}

FileResult SettingsSave(const char* fileName, uint8_t flags) {
    const std::string image = SettingsImage();
    return FileReplace(fileName, flags, image.data(), static_cast<uint32_t>(image.size()), false);
}
