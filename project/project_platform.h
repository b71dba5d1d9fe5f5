// What the project and the build ask of the file system
// (project_platform_win32.cpp; project_platform_console.cpp in native builds,
// where a backslash in a path stands for "/"). None of them shows a message:
// the caller tells the user, naming the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/file_helpers.h"  // OpenFile

// The longest path Windows opens (MAX_PATH without its terminating NUL).
constexpr size_t MaxWindowsPath = 259;

// The full form of path against the current directory (GetFullPathName).
// fileName receives the offset of the file-name part in out (the length of
// out when the path names a folder). False when it does not fit.
bool GetFullPath(const char* path, char* out, size_t outSize, size_t* fileName);
// The current directory, without a trailing separator.
bool GetCurrentFolder(char* out, size_t outSize);
bool SetCurrentFolder(const char* folder);
// A new empty file in the system's temporary folder, named prefix and a
// number the system chooses; out holds at least 292 bytes. Such files that
// a killed run left behind go first (Win32); RemoveFile removes one when
// its build is done with it.
bool CreateTemporaryFile(const char* prefix, char* out, size_t outSize);
// The same in another folder (one that others share, such as a compiler
// folder), swept the same way.
bool CreateTemporaryFileIn(const char* folder, const char* prefix, char* out, size_t outSize);
bool RemoveFile(const char* path);
// Removes the files of the system's temporary folder named prefix, a number
// and ".tmp" that a killed run left behind (those whose owner has ended),
// as making a temporary file does; those of a run beside this one stay.
void RemoveLeftOverTemporaryFiles(const char* prefix);
// Renames a file over another one, replacing it in one step where the
// system can (a reader never sees a half-written target).
bool MoveFileReplacing(const char* from, const char* to);
// Copies a file, replacing an existing target.
bool CopyFileReplacing(const char* from, const char* to);
// Right after a call above failed: whether the disk was full.
bool FailedForFullDisk();
// The disk a path lies on, as the user knows it ("C:\", a share, a mount
// point); the path itself when that cannot be found.
std::string DiskOf(const char* path);
// Creates one folder level; the parent must exist.
bool CreateFolder(const char* path);
// Seconds since 1 January 1970, UTC.
uint32_t CurrentUnixTime();
