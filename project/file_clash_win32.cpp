// The file system's view of a path for the comparison of the build's files.
#include <windows.h>

#include <cstdio>
#include <string>

#include "engine/file_helpers.h"
#include "project/file_clash.h"
#include "project/project_platform.h"

std::string ComparablePath(const std::string& path) {
    char full[4 * MAX_PATH];
    if (!GetFullPath(path.c_str(), full, sizeof full, nullptr)) return PathComparisonKey(path);
    // A file that is not there yet keeps its name as written; the folders
    // above it that are there come in their long form.
    char longForm[4 * MAX_PATH];
    GetLongPathForm(full, longForm, sizeof longForm);
    return PathComparisonKey(longForm[0] ? longForm : full);
}

std::string FileIdentity(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!known) return std::string();
    char identity[128];
    std::snprintf(identity, sizeof identity, "%08lX:%08lX%08lX:%08lX%08lX:%08lX%08lX",
                  static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh), static_cast<unsigned long>(info.nFileIndexLow),
                  static_cast<unsigned long>(info.nFileSizeHigh), static_cast<unsigned long>(info.nFileSizeLow),
                  static_cast<unsigned long>(info.ftLastWriteTime.dwHighDateTime),
                  static_cast<unsigned long>(info.ftLastWriteTime.dwLowDateTime));
    return identity;
}
