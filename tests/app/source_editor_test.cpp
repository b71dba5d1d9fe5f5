// The source editor under Wine with real windows: it runs modally on a
// thread of its own, as the syntax list opens it, and the test drives it and
// its find dialog and message boxes from outside, as a user would.
#include "app/source_editor.h"

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/resource.h"
#include "app/syntax_colouring.h"
#include "app/syntax_colouring_win32.h"
#include "support/quorvantix_program.h"
#include "support/temp_folder.h"
#include "support/win32_windows.h"
#include "syntaxcheck/syntax_check_engine.h"

namespace source_editor_test {

namespace {

// A source of more than 64 KB: the control's default limit would cut it at
// 32 K, a 16-bit position at 64 K.
std::string LargeSource() {
    std::string text;
    for (int i = 0; text.size() < 70000; ++i) {
        text += "proc Test" + std::to_string(i) +
                "\r\n  declare a%, text$\r\n  if a% = 1 ' note\r\n    print \"x\"\r\n  endif\r\nendproc\r\n";
    }
    return text + "' the last line\r\n";
}

struct ThreadSearch {
    const char* title;
    HWND skip;
    HWND found;
};

BOOL CALLBACK FindThreadDialog(HWND window, LPARAM parameter) {
    ThreadSearch* search = reinterpret_cast<ThreadSearch*>(parameter);
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (window == search->skip || std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
    if (search->title && WindowText(window).rfind(search->title, 0) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

class SourceEditor : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_WINDOWS();
        ProgramInstance = GetModuleHandleA(nullptr);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        BuildKeywordTable();
        message.kind = 0;
        message.code = 9;
        message.firstLine = 3;
        message.lastLine = 5;
        message.hasFile = true;
        message.text = "Klammern unausgewogen.";
        message.hasInfo = true;
        message.info = "print (1";
    }
    void TearDown() override {
        if (editor.joinable()) {
            if (dialog && IsWindow(dialog)) PostMessageA(dialog, WM_COMMAND, IDC_EDITOR_DISCARD, 0);
            editor.join();
        }
        FreeKeywordTable();
    }

    // Opens the editor on file; false when its window did not come.
    bool Open(const std::string& file) {
        message.file = file;
        editor = std::thread([this] {
            editorThread = GetCurrentThreadId();
            ShowSourceEditor(nullptr, &message);
        });
        const bool opened = WaitFor([&] { return (dialog = Dialog("Quellcode bearbeiten: ")) != nullptr; }, 20);
        if (opened) control = GetDlgItem(dialog, IDC_EDITOR_TEXT);
        return opened;
    }
    // A visible dialog of the editor's thread whose title starts so, other
    // than the editor itself; null when there is none.
    HWND Dialog(const char* title, HWND skip = nullptr) {
        if (!editorThread) return nullptr;
        ThreadSearch search = {title, skip, nullptr};
        EnumThreadWindows(editorThread, FindThreadDialog, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    HWND WaitForBox(const char* title) {
        HWND box = nullptr;
        WaitFor([&] { return (box = Dialog(title, dialog)) != nullptr; }, 20);
        return box;
    }
    // The text of a message box.
    static std::string BoxText(HWND box) { return WindowText(GetDlgItem(box, 0xFFFF)); }
    bool Closed() {
        if (!WaitUntilGone(dialog)) return false;
        editor.join();
        return true;
    }
    std::string Text() { return WindowText(control); }
    CHARRANGE Selection() {
        CHARRANGE range = {};
        SendMessageA(control, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    std::string Selected() {
        char text[512] = "";
        SendMessageA(control, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }
    void Select(LONG start, LONG end) {
        CHARRANGE range = {start, end};
        SendMessageA(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    std::string StatusPart(int part) {
        char text[256] = "";
        SendMessageA(FindWindowExA(dialog, nullptr, STATUSCLASSNAMEA, nullptr), SB_GETTEXTA, part,
                     reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The screen pixels of the text from index on (length characters of the
    // first line) that are mostly of colour.
    int PixelsOfColour(LONG index, int width, COLORREF colour) {
        POINTL at = {};
        SendMessageA(control, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), index);
        POINT origin = {at.x, at.y};
        ClientToScreen(control, &origin);
        HDC screen = GetDC(nullptr);
        int count = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF pixel = GetPixel(screen, origin.x + x, origin.y + y);
                const int red = GetRValue(pixel), green = GetGValue(pixel), blue = GetBValue(pixel);
                const int wantRed = GetRValue(colour), wantGreen = GetGValue(colour), wantBlue = GetBValue(colour);
                if (std::abs(red - wantRed) < 60 && std::abs(green - wantGreen) < 60 &&
                    std::abs(blue - wantBlue) < 60) {
                    ++count;
                }
            }
        }
        ReleaseDC(nullptr, screen);
        return count;
    }
    // The find or replace dialog that a request opened, once it is there.
    HWND OpenFind(UINT request, const char* title) {
        PostMessageA(dialog, request, 0, reinterpret_cast<LPARAM>(control));
        HWND find = nullptr;
        WaitFor([&] { return (find = Dialog(title, dialog)) != nullptr; }, 20);
        return find;
    }

    TempFolder folder;
    SyntaxMessage message;
    std::thread editor;
    DWORD editorThread = 0;
    HWND dialog = nullptr;
    HWND control = nullptr;
};

TEST_F(SourceEditor, LoadsALargeFileWholeMarksTheMessageAndColoursOnTheScreenOnly) {
    const std::string source = LargeSource();
    folder.Write("big.prf", source);
    ASSERT_TRUE(Open(folder.File("big.prf")));
    EXPECT_EQ(WindowText(dialog), "Quellcode bearbeiten: big.prf");
    const std::string loaded = Text();
    EXPECT_TRUE(loaded == source) << loaded.size() << " of " << source.size() << " bytes, first difference at "
                                  << std::mismatch(loaded.begin(), loaded.end(), source.begin(), source.end()).first -
                                         loaded.begin();
    EXPECT_EQ(SendMessageA(control, EM_GETMODIFY, 0, 0), 0);
    // Nothing to undo on an untouched file: the line mark is no edit.
    EXPECT_EQ(SendMessageA(control, EM_CANUNDO, 0, 0), 0);

    // The caret at the end of the message's last line; the message and the
    // caret's place in the status line.
    const LONG line5 = static_cast<LONG>(SendMessageA(control, EM_LINEINDEX, 4, 0));
    const LONG line5Length = static_cast<LONG>(SendMessageA(control, EM_LINELENGTH, line5, 0));
    EXPECT_EQ(Selection().cpMin, line5 + line5Length);
    EXPECT_EQ(StatusPart(0), "Meldung: Klammern unausgewogen. / print (1");
    EXPECT_EQ(StatusPart(1), "Zeile 5, Spalte " + std::to_string(line5Length + 1));

    // The message's lines 3 to 5 have the pale background, line 1 not; the
    // document holds no colour of its own.
    const auto formatAt = [&](LONG index) {
        Select(index, index + 1);
        CHARFORMAT2A format = {};
        format.cbSize = sizeof format;
        SendMessageA(control, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    };
    const LONG line3 = static_cast<LONG>(SendMessageA(control, EM_LINEINDEX, 2, 0));
    const CHARFORMAT2A keywordFormat = formatAt(0);
    const CHARFORMAT2A nameFormat = formatAt(5);
    EXPECT_EQ(formatAt(line3 + 2).crBackColor, MarkedLineColour);
    EXPECT_NE(keywordFormat.crBackColor, MarkedLineColour);
    EXPECT_EQ(keywordFormat.crTextColor, nameFormat.crTextColor);
    EXPECT_EQ(keywordFormat.dwEffects & CFE_AUTOCOLOR, nameFormat.dwEffects & CFE_AUTOCOLOR);

    // On the screen "proc" is blue and "Test0" after it is not; the comment
    // of line 3 is grey.
    Select(line5, line5);
    const LONG comment = line3 + static_cast<LONG>(std::string("  if a% = 1 ").size());
    ASSERT_TRUE(WaitFor(
        [&] {
            RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            return PixelsOfColour(0, 30, 0xFF0000) > 5 && PixelsOfColour(comment, 40, CommentColour) > 5;
        },
        10));
    EXPECT_EQ(PixelsOfColour(5, 40, 0xFF0000), 0);

    // Verwerfen closes without asking and without saving.
    PressButton(dialog, IDC_EDITOR_DISCARD);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(message.edited, 0);
}

TEST_F(SourceEditor, FindsDownAndUpAndReplacesThroughTheDialogs) {
    folder.Write("find.prf", "proc one\r\nendproc\r\nproc two\r\nendproc\r\n");
    message.firstLine = 1;
    message.lastLine = 1;
    ASSERT_TRUE(Open(folder.File("find.prf")));

    // The selected word becomes the search text; a second line of the
    // selection is left out.
    Select(0, 4);
    HWND find = OpenFind(OpenFindMessage, nullptr);
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(find, 1152)), "proc");
    // Whole words: "endproc" is passed over.
    SendDlgItemMessageA(find, 1040, BM_CLICK, 0, 0);
    PressButton(find, IDOK);
    ASSERT_TRUE(WaitFor([&] { return Selection().cpMin == 17; }, 10)) << Selection().cpMin;
    // Upwards from there: the match before it.
    SendDlgItemMessageA(find, 1056, BM_CLICK, 0, 0);
    PressButton(find, IDOK);
    ASSERT_TRUE(WaitFor([&] { return Selection().cpMin == 0; }, 10)) << Selection().cpMin;
    // Nothing more upwards: the miss is reported.
    PressButton(find, IDOK);
    HWND box = WaitForBox("Meldung");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "Der Suchbegriff\n\nproc\n\nwurde nicht gefunden.");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntilGone(box));
    PostMessageA(find, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntilGone(find));

    Select(0, 13);
    HWND replace = OpenFind(OpenReplaceMessage, nullptr);
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(replace, 1152)), "proc one");
    SendDlgItemMessageA(replace, 1152, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("endproc"));
    SendDlgItemMessageA(replace, 1153, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ENDPROC"));
    // "Alle ersetzen", then the text is changed and undoable.
    PressButton(replace, 1025);
    ASSERT_TRUE(WaitFor([&] { return Text() == "proc one\r\nENDPROC\r\nproc two\r\nENDPROC\r\n"; }, 10)) << Text();
    EXPECT_NE(SendMessageA(control, EM_CANUNDO, 0, 0), 0);
    PostMessageA(replace, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntilGone(replace));

    // Esc after changes asks; "Abbrechen" keeps the editor, "Nein" closes
    // it without saving.
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    box = WaitForBox("Frage");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "\xC4nderungen in find.prf speichern?");
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntilGone(box));
    EXPECT_TRUE(IsWindow(dialog));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    box = WaitForBox("Frage");
    ASSERT_NE(box, nullptr);
    PostMessageA(box, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(folder.Read("find.prf"), "proc one\r\nendproc\r\nproc two\r\nendproc\r\n");
}

TEST_F(SourceEditor, SavesWithABackupThatGoesAfterwards) {
    const std::string source = LargeSource();
    folder.Write("demo.prf", source);
    ASSERT_TRUE(Open(folder.File("demo.prf")));
    Select(0, 4);
    SendMessageA(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("PROC"));
    PressButton(dialog, IDC_EDITOR_SAVE);
    ASSERT_TRUE(Closed());
    EXPECT_TRUE(folder.Read("demo.prf") == "PROC" + source.substr(4)) << folder.Read("demo.prf").size();
    EXPECT_FALSE(folder.Exists("demo.bak"));
    EXPECT_EQ(message.edited, 1);
}

TEST_F(SourceEditor, AFailedSaveIsReportedAndKeepsTheTextAndTheBackup) {
    const std::string source = "proc a\r\nendproc\r\n";
    folder.Write("locked.prf", source);
    ASSERT_TRUE(Open(folder.File("locked.prf")));
    Select(0, 4);
    SendMessageA(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("PROC"));
    // Readers may share the file, a writer may not.
    HANDLE lock = CreateFileA(folder.File("locked.prf").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    PressButton(dialog, IDC_EDITOR_SAVE);
    HWND box = WaitForBox("Fehler");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(BoxText(box).find("konnte nicht gespeichert werden"), std::string::npos) << BoxText(box);
    EXPECT_NE(BoxText(box).find("locked.bak"), std::string::npos) << BoxText(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntilGone(box));
    CloseHandle(lock);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(message.edited, 0);
    EXPECT_EQ(folder.Read("locked.bak"), source);
    EXPECT_EQ(folder.Read("locked.prf"), source);

    // Once the file is free, the same text is saved.
    PressButton(dialog, IDC_EDITOR_SAVE);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(folder.Read("locked.prf"), "PROC a\r\nendproc\r\n");
    EXPECT_FALSE(folder.Exists("locked.bak1"));
}

TEST_F(SourceEditor, AFileThatDidNotLoadIsNeverWritten) {
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {{"missing.prf", false}, {"busy.prf", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.exists) folder.Write(c.name, "proc kept\r\n");
        // No sharing at all: the editor cannot read it.
        HANDLE lock = c.exists ? CreateFileA(folder.File(c.name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)
                               : INVALID_HANDLE_VALUE;
        ASSERT_TRUE(Open(folder.File(c.name)));
        HWND box = WaitForBox("Fehler");
        ASSERT_NE(box, nullptr);
        EXPECT_NE(BoxText(box).find("konnte nicht geladen werden"), std::string::npos) << BoxText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntilGone(box));
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_EDITOR_SAVE)));
        // Even a "Speichern" that gets through writes nothing.
        PostMessageA(dialog, WM_COMMAND, IDC_EDITOR_SAVE, 0);
        box = WaitForBox("Fehler");
        ASSERT_NE(box, nullptr);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntilGone(box));
        PressButton(dialog, IDC_EDITOR_DISCARD);
        ASSERT_TRUE(Closed());
        EXPECT_EQ(folder.Exists(c.name), c.exists);
        if (c.exists) {
            EXPECT_EQ(folder.Read(c.name), "proc kept\r\n");
        }
        EXPECT_FALSE(folder.Exists(std::string(c.name).substr(0, std::string(c.name).find('.')) + ".bak"));
        editorThread = 0;
    }
}

}  // namespace

}  // namespace source_editor_test
