// The file helpers on real files in a folder of their own under the
// temporary folder, and the rich-edit load and save on a real control.
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/win32_windows.h"
#include "engine/file_helpers.h"

namespace file_helpers_win32_test {

namespace {

// Binary mode brings carriage returns and bytes above 0x7F back unchanged. A file that cannot be
// opened reads as "<missing>", which keeps an absent file apart from an empty one.
std::string ReadFileText(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "<missing>";
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    std::fclose(file);
    return text;
}

// "wb" cuts an existing file to nothing first, so the tests also use this to replace contents. A
// failed ASSERT leaves only this helper; the calling test records the failure and runs on.
void WriteFileText(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// The size test comes first, so that the comparison is never told to read more bytes than text
// holds. The invariant locale keeps the result independent of the user's language settings.
bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
    return text.size() >= start.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(), static_cast<int>(start.size()),
                          start.c_str(), static_cast<int>(start.size())) == CSTR_EQUAL;
}

class FileHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        // The system returns this path with a trailing backslash, so the folder name is appended
        // without one.
        GetTempPathA(sizeof temp, temp);
        dir = std::string(temp) + "qvx_file_helpers";
        // CreateDirectoryA fails on a folder that already exists, so the old tree has to go before
        // the new one is made.
        RemoveAll();
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((dir + "\\Long Folder Name").c_str(), nullptr));
        WriteFileText(dir + "\\Long Folder Name\\test.prf", "print 1\r\n");
    }
    void TearDown() override { RemoveAll(); }

    // Whatever an earlier, interrupted run left behind goes too.
    void RemoveAll() {
        // With an error code the call does not throw when the folder is missing or a file is in
        // use. A folder that could not be removed then shows up in SetUp, where creating it fails.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Set in SetUp before the first RemoveAll. It has no trailing backslash, so the tests append
    // "\\name".
    std::string dir;
};

TEST_F(FileHelpers, PathExistsTellsFilesFromFolders) {
    std::string file = dir + "\\Long Folder Name\\test.prf";
    // clang-format off
    struct Case { std::string path; bool directoryOnly; bool exists; };
    // With directoryOnly set, an existing file counts as not found. The "test.pr?" row matters
    // most among the wildcards: as a search pattern it would match the test.prf that SetUp wrote,
    // so false shows that a pattern is not taken for a name.
    const Case cases[] = {
        {"C:\\Windows", true, true},
        {"C:\\Windows\\notepad.exe", true, false},
        {"C:\\Windows\\notepad.exe", false, true},
        {dir, true, true},
        {file, false, true},
        {file, true, false},
        {dir + "\\missing.prf", false, false},
        {dir + "\\*.prf", false, false},
        {dir + "\\Long Folder Name\\test.pr?", false, false},
        {"", false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(PathExists(c.path.c_str(), c.directoryOnly), c.exists) << c.path << " " << c.directoryOnly;
    }
}

TEST_F(FileHelpers, BackupCopiesGetTheFirstFreeNumber) {
    WriteFileText(dir + "\\test.prf", "erste Fassung");
    WriteFileText(dir + "\\a.b.prf", "ab");
    WriteFileText(dir + "\\noext", "ohne");
    // clang-format off
    struct Case { const char* source; const char* backup; };
    // The rows depend on their order, since each copy stays on disk. The first finds test.bak
    // free, the second finds it taken and gets test.bak1, the third test.bak2.
    const Case cases[] = {
        {"test.prf", "test.bak"},
        {"test.prf", "test.bak1"},
        {"test.prf", "test.bak2"},
        {"a.b.prf", "a.bak"},  // the name is cut at its first dot
        {"noext", "noext.bak"},
    };
    // clang-format on
    for (const Case& c : cases) {
        char backup[BackupPathSize];
        EXPECT_TRUE(MakeBackupCopy((dir + "\\" + c.source).c_str(), backup)) << c.source;
        EXPECT_EQ(std::string(backup), dir + "\\" + c.backup);
        EXPECT_EQ(ReadFileText(backup), ReadFileText(dir + "\\" + c.source));
    }

    // An existing backup is never overwritten.
    WriteFileText(dir + "\\test.prf", "zweite Fassung");
    // This opens a gap between test.bak and test.bak2. The next copy has to fill it with number 1
    // instead of going on with 3.
    DeleteFileA((dir + "\\test.bak1").c_str());
    char backup[BackupPathSize];
    EXPECT_TRUE(MakeBackupCopy((dir + "\\test.prf").c_str(), backup));
    EXPECT_EQ(std::string(backup), dir + "\\test.bak1");
    EXPECT_EQ(ReadFileText(dir + "\\test.bak"), "erste Fassung");
    EXPECT_EQ(ReadFileText(dir + "\\test.bak1"), "zweite Fassung");

    // The backup's name is given even when there is nothing to copy.
    EXPECT_FALSE(MakeBackupCopy((dir + "\\missing.prf").c_str(), backup));
    EXPECT_EQ(std::string(backup), dir + "\\missing.bak");
}

TEST_F(FileHelpers, LongPathFormSpellsEveryExistingComponentAsStored) {
    char shortForm[MAX_PATH] = {};
    // The short form can only be asked for a file that exists, which SetUp has seen to; 0 means
    // the call failed.
    ASSERT_GT(GetShortPathNameA((dir + "\\Long Folder Name\\test.prf").c_str(), shortForm, sizeof shortForm), 0u);
    std::string shouted = shortForm;
    CharUpperA(&shouted[0]);
    // "Long Folder Name" does not fit the 8.3 pattern, so its short name carries a "~". On a
    // volume that keeps no short names the path can come back without one, and the test ends here.
    ASSERT_NE(shouted.find("~"), std::string::npos) << shouted;

    char out[MAX_PATH];
    EXPECT_TRUE(GetLongPathForm(shouted.c_str(), out, sizeof out));
    std::string longForm = out;
    // Only the part from the test's own folder on has a known spelling. The temporary folder
    // before it may be stored in other letter case, so the start is compared ignoring case.
    const std::string tail = "\\qvx_file_helpers\\Long Folder Name\\test.prf";
    ASSERT_GE(longForm.size(), tail.size());
    EXPECT_EQ(longForm.substr(longForm.size() - tail.size()), tail) << longForm;
    EXPECT_TRUE(StartsWithIgnoringCase(longForm, dir)) << longForm;

    // clang-format off
    struct Case { std::string path; std::string longForm; };
    // A bare drive gains its backslash and keeps the case of its letter, while a folder loses a
    // trailing one. The ".." row shows that the names after the dots are still looked up.
    const Case cases[] = {
        {"C:\\", "C:\\"},
        {"c:", "c:\\"},
        {dir + "\\LONG FOLDER NAME\\", dir + "\\Long Folder Name"},
        // Missing components, dots and wildcards stay as written.
        {dir + "\\Missing\\TEST.PRF", dir + "\\Missing\\TEST.PRF"},
        {dir + "\\long folder name\\..\\LONG FOLDER NAME\\TEST.PRF",
         dir + "\\Long Folder Name\\..\\Long Folder Name\\test.prf"},
        {dir + "\\LONG FOLDER NAME\\*.PRF", dir + "\\Long Folder Name\\*.PRF"},
    };
    // clang-format on
    // Our own folder, as the system stores it, to build the expectations on.
    ASSERT_TRUE(GetLongPathForm(dir.c_str(), out, sizeof out));
    const std::string storedDir = out;
    for (const Case& c : cases) {
        std::string expected = c.longForm;
        // Rows below the test folder get its stored spelling in front; "C:\\" and "c:" do not
        // begin with dir and stay as they are.
        if (expected.compare(0, dir.size(), dir) == 0) expected = storedDir + expected.substr(dir.size());
        EXPECT_TRUE(GetLongPathForm(c.path.c_str(), out, sizeof out)) << c.path;
        EXPECT_EQ(std::string(out), expected) << c.path;
    }

    // Too long for the buffer: the path as given, or nothing at all.
    std::vector<char> justShort(shouted.size() + 1);
    // The buffer holds the short path and its terminator exactly. The long form needs more, as an
    // 8.3 name of at most 12 characters stands for the 16 of "Long Folder Name", so the input
    // comes back.
    EXPECT_FALSE(GetLongPathForm(shouted.c_str(), justShort.data(), justShort.size()));
    EXPECT_EQ(std::string(justShort.data()), shouted);
    char small[8];
    // Here even the input does not fit: 11 characters and the terminator against 8 bytes. The
    // result is an empty string, not a cut path.
    EXPECT_FALSE(GetLongPathForm("C:\\PROGRA~1", small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(GetLongPathForm("C:\\x", small, 2));
    EXPECT_STREQ(small, "");
}

// A rich-edit control of the kind the program uses.
class RichEditFiles : public FileHelpers {
protected:
    void SetUp() override {
        FileHelpers::SetUp();
        SKIP_WITHOUT_WINDOWS();
        // Loading the library registers the "RichEdit" window class; without it CreateWindowExA
        // would return null.
        library = LoadLibraryA("RICHED32.DLL");
        ASSERT_NE(library, nullptr);
        // The window is never shown, as WS_VISIBLE is not among its styles. Messages reach it all
        // the same.
        control = CreateWindowExA(0, "RichEdit", "", WS_POPUP | ES_MULTILINE, 0, 0, 300, 200, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(control, nullptr);
    }
    // This also runs when SetUp stopped early, so control may still be null.
    void TearDown() override {
        if (control) DestroyWindow(control);
        FileHelpers::TearDown();
    }
    // Holds up to 1023 characters and cuts longer text, so the long-file test reads with a buffer
    // of its own.
    std::string Text() {
        char text[1024] = {};
        GetWindowTextA(control, text, sizeof text);
        return text;
    }
    bool Modified() { return SendMessageA(control, EM_GETMODIFY, 0, 0) != 0; }

    HMODULE library = nullptr;
    HWND control = nullptr;
};

TEST_F(RichEditFiles, LoadPutsTheFileIntoTheControlAsPlainText) {
    // The last part looks like RTF: read as such, the braces and the control word would vanish
    // from the text.
    const std::string content = "Zeile eins\r\nZeile zwei \xE4\xF6\xFC\xDF {\\rtf1 kein RTF}";
    WriteFileText(dir + "\\saved.txt", content);
    SetWindowTextA(control, "alt");
    // Set beforehand, so that the cleared flag below is the work of the load.
    SendMessageA(control, EM_SETMODIFY, 1, 0);

    EXPECT_TRUE(LoadRichEditFromFile(control, (dir + "\\saved.txt").c_str()));
    EXPECT_EQ(Text(), content);
    EXPECT_FALSE(Modified());

    // A file that cannot be opened leaves the control as it was.
    SendMessageA(control, EM_SETMODIFY, 1, 0);
    EXPECT_FALSE(LoadRichEditFromFile(control, (dir + "\\missing.txt").c_str()));
    EXPECT_EQ(Text(), content);
    EXPECT_TRUE(Modified());
}

TEST_F(RichEditFiles, LoadKeepsLineBreaksThatFallBetweenTwoReads) {
    // Every carriage return at an odd offset: each read of an even size
    // ends with one.
    std::string content = "x\r\n";
    // The "x" puts the first carriage return at offset 1 and the others at 3, 5 and so on. A read
    // of 4096 bytes, for example, ends at offset 4095, on a carriage return whose line feed comes
    // with the next read.
    for (int line = 0; line < 20000; ++line) content += "\r\n";
    WriteFileText(dir + "\\long.txt", content);
    // The second rich edit keeps a line break as one character: there a
    // split one came in as two.
    ASSERT_NE(LoadLibraryA("RICHED20.DLL"), nullptr);
    HWND newer = CreateWindowExA(0, "RichEdit20A", "", WS_POPUP | ES_MULTILINE, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(newer, nullptr);
    for (HWND window : {control, newer}) {
        // The file has 40,003 bytes, more than the control's default limit of 32,767 characters.
        SendMessageA(window, EM_EXLIMITTEXT, 0, 0xFFFFF);
        EXPECT_TRUE(LoadRichEditFromFile(window, (dir + "\\long.txt").c_str()));
        // The 16 spare bytes let surplus characters show in the length instead of being cut off at
        // the expected size.
        std::string text(content.size() + 16, '\0');
        text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not 40,000 bytes
        // of line breaks.
        EXPECT_TRUE(text == content) << text.size() << " of " << content.size() << " bytes";
    }
    DestroyWindow(newer);
}

TEST_F(RichEditFiles, SaveWritesThePlainTextAndClearsTheModifiedFlag) {
    const std::string content = "Hallo\r\nWelt \xC4\xD6\xDC";
    SetWindowTextA(control, content.c_str());
    SendMessageA(control, EM_SETMODIFY, 1, 0);
    // The old contents are longer than the new, so a save that did not cut the file would leave
    // their tail behind.
    WriteFileText(dir + "\\saved.txt", "eine viel l\xE4ngere alte Fassung der Datei");

    EXPECT_TRUE(SaveRichEditToFile(control, (dir + "\\saved.txt").c_str()));
    EXPECT_EQ(ReadFileText(dir + "\\saved.txt"), content);
    EXPECT_FALSE(Modified());

    // An empty text is saved too, and then counts as saved.
    SetWindowTextA(control, "");
    SendMessageA(control, EM_SETMODIFY, 1, 0);
    EXPECT_TRUE(SaveRichEditToFile(control, (dir + "\\saved.txt").c_str()));
    EXPECT_EQ(ReadFileText(dir + "\\saved.txt"), "");
    EXPECT_FALSE(Modified());

    // After a failed save the text must still count as changed.
    SendMessageA(control, EM_SETMODIFY, 1, 0);
    EXPECT_FALSE(SaveRichEditToFile(control, (dir + "\\no such folder\\saved.txt").c_str()));
    EXPECT_TRUE(Modified());
}

}  // namespace

}  // namespace file_helpers_win32_test
