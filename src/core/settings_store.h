// Settings store: up to 1000 named text values kept in first-set order, saved to and scanned from an XML-shaped file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/files.h"

constexpr int SettingsCapacity = 1000;              // entries
constexpr int SettingsTextCapacity = 256;           // bytes of a tag or value read from a file, terminator included
constexpr uint32_t SettingsFileLimit = 256u << 10;  // bytes of the largest settings file read

// Frees every entry, last first; the store is then empty.
void SettingsClear();
// Sets a value. A key already present (ASCII case ignored) gets the new
// spelling and value in place; a new key is appended. False, nothing changed,
// for a null name or value, a full store, or when a copy cannot be allocated.
bool SettingsSet(const char* name, const char* value);
// SettingsSet with the integer as "%d".
bool SettingsSetInt(const char* name, int32_t value);
// The value of a key, owned by the store and valid until the key is set again
// or the store cleared; null when absent.
const char* SettingsGet(const char* name);
// The value read as a decimal integer (StrToInt); 0 when absent.
int32_t SettingsGetInt(const char* name);
// True when the key exists and its value equals text, ignoring ASCII case.
bool SettingsValueIs(const char* name, const char* text);

// Entries in use, and the name and value of entry index in first-set order
// (null outside 0..count-1).
int SettingsCount();
const char* SettingsNameAt(int index);
const char* SettingsValueAt(int index);

// Scans a file (flags as FileOpen, the game uses "config.xml" with 32) and
// sets every pair found. Does not clear the store first. Fails, setting
// nothing, when the file is missing (result.missing), is not a regular file,
// is empty, is larger than limit bytes or cannot be read; any bytes at all
// are otherwise safe: a tag or value longer than 255 characters is cut to its
// first 255.
FileResult SettingsLoad(const char* fileName, uint8_t flags, uint32_t limit = SettingsFileLimit);
// Scans bytes in memory exactly as SettingsLoad scans a file.
void SettingsLoadMemory(const uint8_t* data, size_t length);
// The whole store in the file's layout: the declaration, the root element and
// one "\t<name>value</name>" line per entry in table order, each line cut to
// 4999 characters.
std::string SettingsImage();
// Replaces the file whole with SettingsImage (FileReplace; flags as FileOpen,
// the game uses 33). A failure leaves the old file as it was.
FileResult SettingsSave(const char* fileName, uint8_t flags);
