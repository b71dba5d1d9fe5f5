// The file functions that need Windows: searching folders, long and short
// names, attributes and dates, INI entries, disk space and reading a text
// file into a list box. The channels are in files.cpp.
#include <windows.h>

#include "pbase.h"
#include "pfile.h"
#include "runtime_internal.h"

#include <stdio.h>
#include <string.h>

namespace {
// One search state serves FindFirst and FindNext, so a program has one search running at a time.
// INVALID_HANDLE_VALUE means none is open; code that closes the handle must put this value back or
// store a new search, or it would be closed twice.
HANDLE s_hFind = INVALID_HANDLE_VALUE;
DWORD s_dwFindAttributes = 0;

// FINDFIRST$ attribute bits beyond the plain files: hidden, system, folders
bool Wanted(const WIN32_FIND_DATAA& found, DWORD attributes) {
    if (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, "..")) return false;
    DWORD special = found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY);
    // The attributes only widen the choice, and a plain file passes with 0. With 0x02 (hidden)
    // asked for, a file that is hidden and system (0x06) leaves 0x04 and is skipped, while one
    // that is only hidden leaves 0 and is taken.
    return (special & ~attributes) == 0;
}

p_string NextWanted() {
    WIN32_FIND_DATAA found;
    while (s_hFind != INVALID_HANDLE_VALUE && FindNextFileA(s_hFind, &found))
        if (Wanted(found, s_dwFindAttributes)) return p_string(found.cFileName);
    // The search ends itself once the names run out: the handle is freed and a further FindNext
    // gives "" without asking the system again.
    if (s_hFind != INVALID_HANDLE_VALUE) FindClose(s_hFind);
    s_hFind = INVALID_HANDLE_VALUE;
    return p_string();
}

// A relative INI file name is taken from the current folder, not from the
// Windows folder where the profile functions would look
p_string IniPath(const p_string& file) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(file.Text(), sizeof full, full, NULL);
    // On success the length excludes the final zero; if the buffer is too small it is the size
    // needed, so both bounds are tested. Otherwise the name is used as given.
    return length > 0 && length < sizeof full ? p_string(full) : file;
}

bool LastWriteTime(const p_string& file, SYSTEMTIME* time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    // The file system's time is UTC and is made local before it is split into fields. After false
    // the fields of time are not to be read.
    return GetFileAttributesExA(file.Text(), GetFileExInfoStandard, &data) &&
           FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, time);
}

p_string WriteTimeText(const p_string& file, bool date) {
    SYSTEMTIME time;
    if (!LastWriteTime(file, &time)) return p_string();
    char text[16];
    if (date)
        snprintf(text, sizeof text, "%02u.%02u.%04u", time.wDay, time.wMonth, time.wYear);
    else
        snprintf(text, sizeof text, "%02u:%02u:%02u", time.wHour, time.wMinute, time.wSecond);
    return p_string(text);
}

p_string JoinPath(const p_string& folder, const char* name) {
    int length = folder.Length();
    // An empty folder gives the bare name, thus the current folder, and "C:\" gets no second
    // separator. "C:" becomes "C:\name", in the root of the drive.
    bool separator = length == 0 || folder.Text()[length - 1] == '\\' || folder.Text()[length - 1] == '/';
    return separator ? folder + p_string(name) : folder + p_string("\\") + p_string(name);
}

// The first file matching mask in folder or, depth first, below it
p_string SearchBelow(const p_string& folder, const p_string& mask, int depth) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(JoinPath(folder, mask.Text()).Text(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                FindClose(find);
                return JoinPath(folder, found.cFileName);
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    // The starting folder is depth 0, so folders up to 32 levels below it are still searched. The
    // limit also ends the recursion where a folder link leads back to a folder above it.
    if (depth >= 32) return p_string();
    // A second pass over all names, because a mask such as "*.txt" would not match the subfolders
    // to descend into.
    find = FindFirstFileA(JoinPath(folder, "*").Text(), &found);
    if (find == INVALID_HANDLE_VALUE) return p_string();
    p_string result;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && strcmp(found.cFileName, ".") &&
            strcmp(found.cFileName, ".."))
            result = SearchBelow(JoinPath(folder, found.cFileName), mask, depth + 1);
    } while (result.Length() == 0 && FindNextFileA(find, &found));
    FindClose(find);
    return result;
}
}  // namespace

p_string FindFirst(const p_string& mask, long attributes) {
    // A search the program left before its end still holds its handle, which would be lost when
    // the new one is stored.
    if (s_hFind != INVALID_HANDLE_VALUE) FindClose(s_hFind);
    s_dwFindAttributes = (DWORD)attributes;
    WIN32_FIND_DATAA found;
    s_hFind = FindFirstFileA(mask.Text(), &found);
    if (s_hFind == INVALID_HANDLE_VALUE) return p_string();
    // FindFirstFileA already delivers a name, which needs the same test as the later ones; if it
    // fails, the search moves on at once.
    return Wanted(found, s_dwFindAttributes) ? p_string(found.cFileName) : NextWanted();
}

p_string FindNext() { return NextWanted(); }

p_string FileSearch(const p_string& folder, const p_string& mask) { return SearchBelow(folder, mask, 0); }

p_string LongName(const p_string& path) {
    char name[MAX_PATH];
    DWORD length = GetLongPathNameA(path.Text(), name, sizeof name);
    // A path that cannot be converted, such as one that does not exist, comes back unchanged.
    return length > 0 && length < sizeof name ? p_string(name) : path;
}

p_string ShortName(const p_string& path) {
    char name[MAX_PATH];
    DWORD length = GetShortPathNameA(path.Text(), name, sizeof name);
    return length > 0 && length < sizeof name ? p_string(name) : path;
}

// -1 when there is no such file
long GetFileAttributes_prf(const p_string& file) {
    DWORD attributes = GetFileAttributesA(file.Text());
    return attributes == INVALID_FILE_ATTRIBUTES ? -1 : (long)attributes;
}

void SetFileAttributes_prf(const p_string& file, long attributes) {
    // 0 would be refused; it means a plain file
    SetLastError(0);
    // The value replaces the whole set: 1 on a hidden file makes it read only and no longer
    // hidden.
    SetFileAttributesA(file.Text(), attributes ? (DWORD)attributes : FILE_ATTRIBUTE_NORMAL);
}

// The date and time of the last change, "TT.MM.JJJJ" and "HH:MM:SS"; ""
// when there is no such file
p_string GetFileDate_prf(const p_string& file) { return WriteTimeText(file, true); }
p_string GetFileTime_prf(const p_string& file) { return WriteTimeText(file, false); }

p_string ReadIni(const p_string& file, const p_string& section, const p_string& key) {
    char value[4096];
    // A missing file, section or key gives ""; a value is cut after 4095 characters.
    GetPrivateProfileStringA(section.Text(), key.Text(), "", value, sizeof value, IniPath(file).Text());
    return p_string(value);
}

void WriteIni(const p_string& file, const p_string& section, const p_string& key, const p_string& value) {
    WritePrivateProfileStringA(section.Text(), key.Text(), value.Text(), IniPath(file).Text());
}

double DiskFree(const p_string& drive) {
    ULARGE_INTEGER available, total, free;
    if (!GetDiskFreeSpaceExA(drive.Text(), &available, &total, &free)) return 0;
    // The bytes this user may still take, which a quota can make fewer than the free ones. A
    // double holds sizes beyond the 32 bits of a Windows long; 0 also stands for a drive that
    // cannot be asked.
    return (double)available.QuadPart;
}

double DiskSize(const p_string& drive) {
    ULARGE_INTEGER available, total, free;
    if (!GetDiskFreeSpaceExA(drive.Text(), &available, &total, &free)) return 0;
    return (double)total.QuadPart;
}

// Each line of the file becomes an entry of the list box
void ReadText(const p_string& file, long list) {
    FILE* input = fopen(file.Text(), "rb");
    if (!input) return;
    p_string line;
    char buffer[1024];
    // fgets delivers at most 1023 characters, so a longer line arrives in pieces, gathered in line
    // until one ends in LF. If CR is the last byte of a piece, it is dropped there and the next
    // piece, a lone LF, just ends the line.
    while (fgets(buffer, sizeof buffer, input)) {
        size_t length = strlen(buffer);
        bool ends = length > 0 && buffer[length - 1] == '\n';
        while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) --length;
        line += p_string(buffer, (int)length);
        if (!ends) continue;
        // SendMessageA returns only after the list box has handled the text, so line can be
        // emptied afterwards.
        SendMessageA((HWND)(LONG_PTR)list, LB_ADDSTRING, 0, (LPARAM)line.Text());
        line = p_string();
    }
    // A last line without LF is still added, while a file ending in LF gets no extra empty entry.
    if (line.Length() > 0) SendMessageA((HWND)(LONG_PTR)list, LB_ADDSTRING, 0, (LPARAM)line.Text());
    fclose(input);
}

void pfile_InitLib() {}

void pfile_CleanUp() {
    p_CloseAllFiles();
    if (s_hFind != INVALID_HANDLE_VALUE) FindClose(s_hFind);
    // With the handle reset, a second clean-up or a late FindNext finds no search to touch.
    s_hFind = INVALID_HANDLE_VALUE;
}
