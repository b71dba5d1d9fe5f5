// Small file and system helpers of the platform (file_helpers_win32.cpp;
// file_helpers_console.cpp stands in for GetLongPathForm, PathExists,
// FlushFileToDisk and ToBatchFileText in native builds).
// None of them shows a message: failures give false or do nothing.
// Windows handles are passed as void*.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The long form of path (every existing component as stored on disk, a
// missing component as written) into out. When the long form does not fit,
// out receives path as given, or "" when that does not fit either; the
// result says whether out holds the long form. The console stand-in copies
// path as given.
bool GetLongPathForm(const char* path, char* out, size_t outSize);

// A file search finds path; with directoryOnly the entry must be a folder.
// Paths holding wildcards never exist.
bool PathExists(const char* path, bool directoryOnly);

// Copies path to a backup beside it without overwriting anything: the file
// name up to its first "." plus ".bak", or ".bak1", ".bak2", ... when that
// exists. outBackupPath (292 bytes) receives the backup's path in every case
// it could be formed; true when the copy was made.
constexpr size_t BackupPathSize = 292;
bool MakeBackupCopy(const char* path, char* outBackupPath);

// Opens a file with the C runtime (mode as for fopen, binary modes only);
// natively a backslash in path stands for "/", as the paths the project
// builds are in Windows form.
FILE* OpenFile(const char* path, const char* mode);

// text, in the ANSI code page, as the command interpreter reads a batch
// file: in the OEM code page. Written as it is, a folder's "\xFC" named
// another folder there. False, and out left alone, when a character has no
// place in the OEM code page. The console stand-in keeps the text as it is.
bool ToBatchFileText(const std::string& text, std::string& out);

// Flushes an existing file's buffers to disk; nothing when it cannot be opened.
void FlushFileToDisk(const char* path);

bool IsWin9x();
// The system's major version is above 5.
bool IsVistaOrLater();

// Plain text of a rich-edit control from and to a file. The control's
// modified flag is cleared once the text has been streamed without error;
// false (and the control untouched) when the file cannot be opened.
bool LoadRichEditFromFile(void* window, const char* path);
bool SaveRichEditToFile(void* window, const char* path);

// Opens an Explorer window with the folder tree at folder.
void OpenExplorerAt(const char* folder);
