// FILESTATUS$ on real files and folders: their attribute letters, "" when
// the name names nothing.
#include <windows.h>

#include <string>

#include "../runtime_test.h"
#include "pfile.h"

namespace file_status_win32_test {

namespace {

// Makes a plain file and a locked one in a folder under the temp path, then compares the letters
// FileStatus gives for both, for the folder, for a missing name and for the empty name.
TEST(FileStatus, LettersOfFilesAndFoldersAndNothingForAMissingOne) {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string folder = std::string(temp) + "qvx_file_status";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string plain = folder + "\\plain.txt", locked = folder + "\\locked.txt";
    for (const std::string& file : {plain, locked}) {
        // A run that stopped early can leave locked.txt read-only, and CREATE_ALWAYS fails on such
        // a file; where the file does not exist yet, this call fails without harm.
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        CloseHandle(handle);
    }
    // A new file is to be archived
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    struct Case {
        std::string name;
        const char* status;
    };
    const Case cases[] = {
        {plain, "A"}, {locked, "RA"}, {folder, "D"}, {folder + "\\fehlt.txt", ""}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Bytes(FileStatus(_S(c.name.c_str()))), c.status) << c.name;
    // DeleteFileA refuses a read-only file, and RemoveDirectoryA a folder that is not empty.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(plain.c_str());
    DeleteFileA(locked.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

}  // namespace file_status_win32_test
