// One build at a time per output folder: two builds writing the same
// "<name>_cpp" folder mix their files, and the one whose make.bat ends first
// may report the other's program as its own. A build holds its folder from
// creating it to the end of make.bat (output_lock_win32.cpp: a named mutex,
// which the system lets go when a killed build's process ends;
// output_lock_console.cpp: native builds run one build and hold nothing).
// GUI thread only: the mutex belongs to the thread that took it.
#pragma once

#include <cstdint>
#include <string>

// The most an object name may hold on Windows.
constexpr size_t OutputLockNameLimit = 259;

// The lock's name for a folder given as a full path: letters in capitals,
// "/" and "\" alike, runs of them and a trailing one dropped, so that every
// spelling of one folder names one lock. The separators become "/" (a mutex
// name holds no backslash); a path too long for a name keeps its end and a
// hash of the whole.
std::string OutputLockName(const std::string& fullFolder);

// Takes the lock of that name, waiting at most waitMs for it; true when this
// process holds it now (also when it held it already). A lock held for
// another name is let go first. A lock that cannot be made at all is taken
// as held: the build goes on as it would without the lock.
bool AcquireOutputLock(const std::string& name, uint32_t waitMs);
// Lets the held lock go; nothing when none is held.
void ReleaseOutputLock();
