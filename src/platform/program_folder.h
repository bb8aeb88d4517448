// Program folders: where the game's shipped files and the player's files live, chosen once at start-up, and the lock that keeps a second copy off the player's folder.
//
// Two layouts. Portable (the build tree, an unpacked copy, --program-dir DIR):
// everything is in the data/ folder of the program folder, shipped files and
// the player's alike. Installed: the shipped files are in the data/ folder of
// the installed data folder, found relative to the executable so that a moved
// prefix keeps working, and the player's files are in $XDG_DATA_HOME/zentile
// (by default ~/.local/share/zentile). The choice ends up as the file layer's
// two folder prefixes; nothing else learns where a file lives.
#pragma once

#include <string>

// The folder of the running executable (no trailing separator), or "." when unknown.
std::string ProgramFolderOfExecutable();

enum FolderLayout {
    FolderLayoutPortable = 0,  // everything in PROGRAM/data/
    FolderLayoutInstalled,     // shipped files under the prefix, the player's in the XDG folder
};

// Where the files are. The prefixes are what the file layer puts in front of
// a shipped name ("data/sounds.kar") and of a player file's name
// ("config.xml"); the portable layout's are relative to the program folder.
struct ProgramFolders {
    FolderLayout layout = FolderLayoutPortable;
    std::string dataPrefix;            // "" (portable) or "/usr/share/games/zentile/"
    std::string userPrefix = "data/";  // "data/" (portable) or "/home/kim/.local/share/zentile/"
    std::string programFolder;         // the folder the shipped names and portable prefixes start from
    std::string dataFolder;            // the folder holding the packages, for messages
    std::string playerFolder;          // the folder of the player's files (and of the lock)
};

// The environment the player's folder is found from. Null stands for an unset
// variable; accountHome is the home folder of the password database, or "".
struct FolderEnvironment {
    const char* xdgDataHome = nullptr;
    const char* home = nullptr;
    std::string accountHome;
};

// The process's own environment: XDG_DATA_HOME, HOME and the user's entry of
// the password database.
FolderEnvironment FolderEnvironmentOfProcess();

// The player's folder by the XDG base-directory rules: $XDG_DATA_HOME/zentile
// when that is an absolute path, else HOME/.local/share/zentile, with HOME
// taken from the environment when it is absolute and from the account
// otherwise. False, with reason, when no absolute home can be found: the
// current folder is never used.
bool PlayerFolderFind(const FolderEnvironment& environment, std::string* folder, std::string* reason);

// The relative path from the installed executable's folder to the installed
// data folder (the one whose data/ holds the packages), as the build
// configured it, e.g. "../share/games/zentile".
const char* InstalledDataFromProgram();

// Chooses the layout once: --program-dir DIR (programDir not empty) or a
// data/ beside the executable that holds the picture packages is portable;
// anything else is installed, with the data found at executableFolder plus
// InstalledDataFromProgram(). Looks at the file system but writes nothing.
// False, with a one-line reason, when no data folder can be found or the
// player's folder cannot be named (or its path is too long for the file layer).
bool ProgramFoldersChoose(const std::string& programDir, const std::string& executableFolder,
                          const FolderEnvironment& environment, ProgramFolders* folders, std::string* reason);

// Makes the player's folder and any missing folder above it with mode 0700
// (an existing folder keeps its mode). False, with reason, when a part of the
// path is not a folder or cannot be made.
bool PlayerFolderCreate(const std::string& folder, std::string* reason);

// The folders chosen for this run; the portable layout of the executable's
// folder until ProgramFoldersSet is called.
const ProgramFolders& ProgramFoldersCurrent();
void ProgramFoldersSet(const ProgramFolders& folders);

// Result of taking the folder lock.
enum ProgramLockResult {
    ProgramLockTaken = 0,      // this process now owns the folder
    ProgramLockNoDataFolder,   // the folder does not exist or is not a folder
    ProgramLockHeldElsewhere,  // another process holds the lock
    ProgramLockFailed,         // the lock file could not be made (errno tells why)
};

// Takes an exclusive lock on FOLDER/.zentile.lock (an advisory flock held
// until the process ends), before any of the player's files is read. Another
// copy started on the same folder gets ProgramLockHeldElsewhere and must not
// touch the folder's files. ProgramLockFailed also stands for a folder that
// cannot be written.
ProgramLockResult PlayerFolderLock(const std::string& playerFolder);

// Before each save into the player's folder: whether the lock this process
// took (PlayerFolderLock) is still the lock of that folder. A folder removed
// and made again while the game runs has lost it: then the lock is taken
// again on the new folder, unless another copy holds it there. True when the
// lock is (again) this process's, or none was ever taken (tests, tools);
// false, with a fixed reason naming the folder, when another copy now owns
// the folder or the lock cannot be made, and nothing may be written there.
bool PlayerFolderLockCheck(const char** reason);
// Drops the lock this process holds (none is then checked). For tests.
void PlayerFolderUnlock();
