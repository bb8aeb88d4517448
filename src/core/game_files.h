// Game files: the one table of the game's file names, shipped data and the player's own, with the largest size each loader reads.
#pragma once

#include <cstdint>

#include "core/files.h"
#include "core/settings_store.h"

// Every file the game reads or writes, by what it holds.
enum GameFile : uint8_t {
    GameFileMainSheet,  // the main sprite sheet
    GameFileTextures,   // the board textures of the fifteen levels
    GameFileLogo,       // the title logo
    GameFileFont,       // the game font
    GameFileGlyphs,     // the font's letters beyond ASCII
    GameFileSmallFont,  // the font's smaller size, all its letters
    GameFileDesktop,    // the frame picture around the game
    GameFileLabels,     // the frame's labels in every language
    GameFileSounds,     // the sound archive
    GameFileSettings,   // the player's settings
    GameFileScores,     // the player's high-score table
    GameFileSavedGame,  // the player's saved game
    GameFileCount,
};

// The largest package and sound archive read.
constexpr uint32_t GameFilePackageLimit = 64u << 20;
constexpr uint32_t GameFileArchiveLimit = 64u << 20;

struct GameFileEntry {
    const char* name;    // as the file layer takes it: shipped files with their folder
    uint8_t readFlags;   // FileReadData for shipped files, FileReadUser for the player's
    uint32_t sizeLimit;  // a larger file is refused before a byte of it is read
};

// Shipped files are named with their folder; the player's files live in the
// user folder. The limits sit far above anything the game or its asset
// generator writes and far below what would hurt to read.
inline constexpr GameFileEntry GameFiles[GameFileCount] = {
    {"data/zentile-pda.kvp", FileReadData, GameFilePackageLimit},
    {"data/textures-pda.kvp", FileReadData, GameFilePackageLimit},
    {"data/logo-pda.kvp", FileReadData, GameFilePackageLimit},
    {"data/font-pda.kvp", FileReadData, GameFilePackageLimit},
    {"data/glyphs-pda.kvp", FileReadData, GameFilePackageLimit},
    {"data/font-small-pda.kvp", FileReadData, GameFilePackageLimit},
    {"data/desktop-pda.kvp", FileReadData, GameFilePackageLimit},
    {"data/labels-pda.kvp", FileReadData, GameFilePackageLimit},
    {"data/sounds.kar", FileReadData, GameFileArchiveLimit},
    {"config.xml", FileReadUser, SettingsFileLimit},
    {"scores.khs", FileReadUser, 1u << 20},
    {"zentback.dat", FileReadUser, 64u << 10},
};

inline const char* GameFileName(GameFile file) { return GameFiles[file].name; }
inline uint32_t GameFileLimit(GameFile file) { return GameFiles[file].sizeLimit; }
