// The log stream on a real rich-edit control of RICHED32.DLL.
#include <windows.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/win32_windows.h"
#include "engine/log_stream.h"

namespace log_stream_win32_test {

namespace {

// Text passes two stages here: the stream keeps it until a flush, then it may wait in a batch for
// the window. WindowText reads the control as it stands, while Text and FormatOf call ShowPending
// first, so a test about the waiting itself has to use WindowText.
class LogWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_WINDOWS();
        ASSERT_NE(LoadLibraryA("RICHED32.DLL"), nullptr);
        control = CreateWindowExA(0, "RichEdit", "", WS_POPUP | ES_MULTILINE, 0, 0, 400, 300, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(control, nullptr);
        log = new LogStream(control);
    }
    void TearDown() override {
        // The log goes first because it was built on the control. It is still null when SetUp
        // stopped early, and deleting null does nothing.
        delete log;
        if (control) DestroyWindow(control);
    }

    // The window's text as it is now.
    std::string WindowText() {
        char text[4096] = {};
        GetWindowTextA(control, text, sizeof text);
        return text;
    }

    // What the log holds: the text waiting for the window counts.
    std::string Text() {
        log->Buffer()->ShowPending();
        return WindowText();
    }

    // Offsets count characters and end is exclusive. The call moves the control's selection and
    // leaves it there.
    CHARFORMATA FormatOf(long start, long end) {
        log->Buffer()->ShowPending();
        SendMessageA(control, EM_SETSEL, start, end);
        CHARFORMATA format = {};
        format.cbSize = sizeof format;
        SendMessageA(control, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    // Colour and effects are set before the flush because they apply to the whole flushed piece.
    // They stay set for whatever is written next.
    void Write(const char* text, uint32_t colour, uint32_t effects) {
        log->Buffer()->colour = colour;
        log->Buffer()->effects = effects;
        *log << text << std::flush;
    }

    HWND control = nullptr;
    LogStream* log = nullptr;
};

TEST_F(LogWindow, EachFlushedPieceKeepsItsColourAndEffects) {
    // clang-format off
    struct Piece { const char* text; uint32_t colour; uint32_t effects; };
    // Colours are 0x00BBGGRR: 210 is the same red as 0x0000D2, and 0xC80000 is a blue. Neighbours
    // differ in colour or effects, so a format running over into the next piece would be noticed.
    const Piece pieces[] = {
        {"Quorvantix 1.0 ", 210, 0},
        {"\xDC" "bersetze...", 0xC80000, 0},
        {" Eingabe: ", 0, CFE_BOLD},
        {"C:\\Gr\xF6\xDF" "e.prf", 0x8000, 0},
        {" ok.", 0x0000D2, CFE_BOLD},
    };
    // clang-format on
    std::string all;
    for (const Piece& piece : pieces) {
        Write(piece.text, piece.colour, piece.effects);
        all += piece.text;
    }
    EXPECT_EQ(Text(), all);

    long start = 0;
    for (const Piece& piece : pieces) {
        // One byte is one character here. "Quorvantix 1.0 " covers 0 to 15, and the next piece, 12
        // long, covers 15 to 27.
        long end = start + static_cast<long>(std::strlen(piece.text));
        CHARFORMATA format = FormatOf(start, end);
        SCOPED_TRACE(piece.text);
        // The control sets a mask bit only when the attribute is the same over the whole
        // selection, so a piece in two colours fails here.
        EXPECT_TRUE(format.dwMask & CFM_COLOR);
        EXPECT_EQ(format.crTextColor, piece.colour);
        EXPECT_TRUE(format.dwMask & CFM_BOLD);
        EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), piece.effects);
        // With this effect the control would ignore crTextColor and draw in the system's text
        // colour.
        EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
        EXPECT_STREQ(format.szFaceName, "Courier New");
        start = end;
    }
}

TEST_F(LogWindow, TextReachesTheWindowOnlyWhenFlushedAndSharesTheFormatThen) {
    log->Buffer()->colour = 0x0000D2;
    *log << "rot";
    log->Buffer()->colour = 0xC80000;
    *log << " und blau";
    // Text shows what is pending, yet nothing appears: text that was not flushed has not even
    // joined the batch.
    EXPECT_EQ(Text(), "");
    *log << std::flush;
    EXPECT_EQ(Text(), "rot und blau");
    // Both words went out in one flush, so "rot" takes the colour that was set last.
    EXPECT_EQ(FormatOf(0, 3).crTextColor, 0xC80000u);

    // Flushing with nothing pending adds nothing; the next piece follows on.
    *log << std::flush;
    log->Buffer()->colour = 0;
    *log << "!" << std::flush;
    EXPECT_EQ(Text(), "rot und blau!");
    // "rot und blau" fills 0 to 12, so the "!" is the character from 12 to 13.
    EXPECT_EQ(FormatOf(0, 12).crTextColor, 0xC80000u);
    EXPECT_EQ(FormatOf(12, 13).crTextColor, 0u);
}

// The window takes the first piece after a pause at once and the pieces
// right after it in one batch: when the thread serves its timer, or when
// someone needs the window's text.
TEST_F(LogWindow, PiecesFlushedInQuickSuccessionReachTheWindowTogether) {
    // Taken before the first write, so the time measured is never shorter than the time since the
    // last append. On a slow run the check below is left out instead of failing by chance.
    const DWORD before = GetTickCount();
    Write("erste ", 0, 0);
    EXPECT_EQ(WindowText(), "erste ");
    Write("zweite ", 0x8000, 0);
    Write("dritte", 0x8000, 0);
    // No batch has its wait over within 100 ms of the last append.
    if (GetTickCount() - before < 100) {
        EXPECT_EQ(WindowText(), "erste ");
    }
    // The timer is served only while this thread dispatches messages, hence the loop. The deadline
    // turns a batch that never arrives into a failure instead of a hang.
    const DWORD deadline = GetTickCount() + 5000;
    while (WindowText() != "erste zweite dritte" && GetTickCount() < deadline) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
    EXPECT_EQ(WindowText(), "erste zweite dritte");
    // "erste " takes 0 to 6, "zweite " 6 to 13 and "dritte" 13 to 19.
    EXPECT_EQ(FormatOf(6, 19).crTextColor, 0x8000u);
    EXPECT_EQ(FormatOf(0, 6).crTextColor, 0u);

    Write(" vierte", 0, 0);
    EXPECT_EQ(Text(), "erste zweite dritte vierte");
}

TEST_F(LogWindow, NewTextGoesToTheEndWhereverTheSelectionIs) {
    Write("erste Zeile", 0, 0);
    SendMessageA(control, EM_SETSEL, 0, 5);  // the user selected a word
    // Written at the selection, this text would end up at "erste" instead of behind "Zeile".
    Write(" zweite", 0, 0);
    EXPECT_EQ(Text(), "erste Zeile zweite");
}

TEST_F(LogWindow, LinesAppearAsLines) {
    *log << "Kopf\n" << std::flush;
    *log << "Zeile" << std::endl;
    std::string text = Text();
    EXPECT_NE(text.find("Kopf"), std::string::npos);
    EXPECT_LT(text.find("Kopf"), text.find("Zeile"));
    // Two line ends make three lines, the last one empty.
    EXPECT_EQ(SendMessageA(control, EM_GETLINECOUNT, 0, 0), 3);
}

class SavedLog : public LogWindow {
protected:
    void SetUp() override {
        LogWindow::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        path = std::string(temp) + "qvx_log_test.out";
        // A file left by an interrupted run would break the test that expects none.
        DeleteFileA(path.c_str());
    }
    void TearDown() override {
        DeleteFileA(path.c_str());
        LogWindow::TearDown();
    }
    std::string FileText() {
        std::string text;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return "<missing>";
        char chunk[512];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
        std::fclose(file);
        return text;
    }
    std::string path;
};

TEST_F(SavedLog, SavesPlainTextOrRichText) {
    Write(
        "Projekt erfolgreich \xFC"
        "bersetzt!",
        0x8000, CFE_BOLD);
    // Set by hand so that the check after the save shows it was cleared.
    SendMessageA(control, EM_SETMODIFY, 1, 0);

    EXPECT_TRUE(log->SaveToFile(path.c_str(), 1));
    EXPECT_EQ(FileText(),
              "Projekt erfolgreich \xFC"
              "bersetzt!");
    EXPECT_EQ(SendMessageA(control, EM_GETMODIFY, 0, 0), 0);

    // Format 2 writes rich text over the plain file that format 1 left at the same path.
    EXPECT_TRUE(log->SaveToFile(path.c_str(), 2));
    std::string rtf = FileText();
    EXPECT_EQ(rtf.compare(0, 5, "{\\rtf"), 0) << rtf;
    EXPECT_NE(rtf.find("Courier New"), std::string::npos);
    EXPECT_NE(rtf.find("\\b"), std::string::npos);
}

TEST_F(SavedLog, WritesNothingForAnUnknownFormatOrAnUnwritablePath) {
    Write("text", 0, 0);
    EXPECT_FALSE(log->SaveToFile(path.c_str(), 3));
    // SetUp deleted the file, so "<missing>" shows that the refused format did not even create
    // one.
    EXPECT_EQ(FileText(), "<missing>");
    EXPECT_FALSE(log->SaveToFile((path + "\\no\\such\\folder.rtf").c_str(), 2));
}

}  // namespace

}  // namespace log_stream_win32_test
