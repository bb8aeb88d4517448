// Program folder: where the executable lives, and the lock that keeps a second copy off the same data/ folder.
#pragma once

#include <string>

// The folder of the running executable (no trailing separator), or "." when unknown.
std::string ProgramFolderOfExecutable();

// Result of taking the folder lock.
enum ProgramLockResult {
    ProgramLockTaken = 0,       // this process now owns the folder
    ProgramLockNoDataFolder,    // DIR/data/ does not exist or is not a folder
    ProgramLockHeldElsewhere,   // another process holds the lock
    ProgramLockFailed,          // the lock file could not be made
};

// Takes an exclusive lock on DIR/data/.zentile.lock (an advisory flock held
// until the process ends), before anything in data/ is read. Another copy
// started on the same folder gets ProgramLockHeldElsewhere and must not touch
// the folder's files.
ProgramLockResult ProgramFolderLock(const std::string& folder);
