// The syntax list as a real list view under Wine, filled by a real check of
// a faulty source: its columns, the rows, the sort by a column click, the
// scroll-bar allowance, a double click and the help command, the details
// dialog stepping through the rows, and saving the report.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/resource.h"
#include "app/syntax_list_win32.h"
#include "project/gui_services_console.h"
#include "support/syntax_check_harness.h"
#include "support/win32_windows.h"
#include "syntaxcheck/syntax_message_texts.h"

// What the main window provides in the program.
HINSTANCE ProgramInstance = nullptr;
HWND MainWindow = nullptr;
HWND SyntaxListView = nullptr;

namespace syntax_list_test {

namespace {

// As the build hands the source over: its include marker line first, so
// that the rows name the file.
#define MARKED "'CODE:0xFA65_QRVTXINC_C:\\Quellen\\test.prf|0\n"

// Lines 2 and 5: undeclared variables; 3: a goto; 4: an open bracket.
const char FaultySource[] = MARKED
    "declare a%\n"
    "a% = b% + 1\n"
    "goto marke\n"
    "a% = (a% + 1\n"
    "a% = c%\n";

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == SyntaxListView) return OnSyntaxListNotify(header);
        break;
    }
    case WM_COMMAND:
        if (OnSyntaxListCommand(LOWORD(wParam))) return 0;
        break;
    case WM_HELP:
        if (OnSyntaxListHelp(reinterpret_cast<HELPINFO*>(lParam))) return TRUE;
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<SyntaxMessage*> editedMessages;
std::vector<std::string> helpPages;

void RecordEditor(HWND, SyntaxMessage* message) {
    editedMessages.push_back(message);
    message->edited = 1;
}

void RecordHelp(const char* page) { helpPages.push_back(page); }

class SyntaxListTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CanCreateWindows()) GTEST_SKIP() << "no window can be created here";
        ProgramInstance = GetModuleHandleA(nullptr);
        LoadLibraryA("RICHED32.DLL");
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&classes);
        WNDCLASSA type = {};
        type.lpfnWndProc = ParentProc;
        type.hInstance = ProgramInstance;
        type.lpszClassName = "SyntaxListTestParent";
        RegisterClassA(&type);
        MainWindow = CreateWindowExA(0, "SyntaxListTestParent", "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                                     300, nullptr, nullptr, ProgramInstance, nullptr);
        SyntaxListView = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", SyntaxListStyle, 0, 0, 600, 160,
                                         MainWindow, nullptr, ProgramInstance, nullptr);
        ASSERT_TRUE(SyntaxListView);
        SetUpSyntaxList(SyntaxListView);
        SyntaxSourceEditor = RecordEditor;
        SyntaxHelpViewer = RecordHelp;
        editedMessages.clear();
        helpPages.clear();
        ConsoleMessageBoxes.clear();
    }
    void TearDown() override {
        ReleaseSyntaxList();
        if (MainWindow) DestroyWindow(MainWindow);
        MainWindow = SyntaxListView = nullptr;
        SyntaxSourceEditor = nullptr;
        SyntaxHelpViewer = nullptr;
    }

    static int Rows() { return static_cast<int>(SendMessageA(SyntaxListView, LVM_GETITEMCOUNT, 0, 0)); }

    // A row's texts as the list view holds them, columns joined by "|".
    static std::string ShownRow(int row) {
        std::string out;
        for (int column = 0; column < 5; ++column) {
            char text[512] = "";
            LVITEMA item = {};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(SyntaxListView, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            if (column) out += "|";
            out += text;
        }
        return out;
    }

    static std::string Shown() {
        std::string out;
        for (int row = 0; row < Rows(); ++row) out += ShownRow(row) + "\n";
        return out;
    }

    static SyntaxMessage* RowData(int row) { return SyntaxListMessage(row); }

    // As the list view tells its parent about a click on a column title.
    static void ClickColumn(int column) {
        NMLISTVIEW click = {};
        click.hdr.hwndFrom = SyntaxListView;
        click.hdr.code = LVN_COLUMNCLICK;
        click.iItem = -1;
        click.iSubItem = column;
        SendMessageA(MainWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    }

    static void Select(int row) {
        LVITEMA state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(SyntaxListView, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        SendMessageA(SyntaxListView, LVM_SETSELECTIONMARK, 0, row);
    }

    CheckHarness harness;
};

const char FaultyRows[] =
    "Fehler|E0009|test.prf|2|Variable b% nicht deklariert.\n"
    "Warnung|W0001|test.prf|3|goto gefunden. Kann zu Problemen f\xFChren.\n"
    "Fehler|E0001|test.prf|4|Klammern unausgewogen.\n"
    "Fehler|E0009|test.prf|5|Variable c% nicht deklariert.\n";

TEST_F(SyntaxListTest, ColumnsAndTheRowsOfARealCheck) {
    RECT client;
    GetClientRect(SyntaxListView, &client);
    const int w = client.right;
    const int widths[] = {w * 11 / 100 + 12, w * 10 / 100, w * 20 / 100, w * 11 / 100, 0};
    const char* const titles[] = {"Typ", "Code", "Datei", "Zeile", "Beschreibung"};
    for (int column = 0; column < 5; ++column) {
        char title[32] = "";
        LVCOLUMNA entry = {};
        entry.mask = LVCF_TEXT | LVCF_WIDTH;
        entry.pszText = title;
        entry.cchTextMax = sizeof title;
        SendMessageA(SyntaxListView, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&entry));
        EXPECT_STREQ(title, titles[column]);
        if (column < 4) {
            EXPECT_EQ(entry.cx, widths[column]) << column;
        }
    }
    EXPECT_EQ(SendMessageA(SyntaxListView, LVM_GETTEXTBKCOLOR, 0, 0), 0xDEFFFF);

    ASSERT_TRUE(harness.Run(FaultySource));
    EXPECT_EQ(Shown(), FaultyRows);
    for (int row = 0; row < Rows(); ++row) EXPECT_EQ(RowData(row), harness.engine.Messages()[row].get());

    // A clean source empties the list first and leaves the note alone.
    ASSERT_TRUE(harness.Run("declare a%\na% = 1\n"));
    EXPECT_EQ(Shown(), "Meldung|---|---|---|Keine Fehler oder Warnungen.\n");
    EXPECT_EQ(RowData(0), nullptr);
    // A skipped check leaves nothing of the check before.
    ASSERT_TRUE(harness.Run(FaultySource));
    harness.engine.ShowSkipped();
    EXPECT_EQ(Shown(),
              "Hinweis|---|---|---|Syntax-Check wurde \xFC"
              "bersprungen!\n");
}

TEST_F(SyntaxListTest, AColumnClickSortsAscendingWithTheRowData) {
    ASSERT_TRUE(harness.Run(FaultySource));
    ClickColumn(0);  // warnings before errors, each in list order
    EXPECT_EQ(Shown(),
              "Warnung|W0001|test.prf|3|goto gefunden. Kann zu Problemen f\xFChren.\n"
              "Fehler|E0009|test.prf|2|Variable b% nicht deklariert.\n"
              "Fehler|E0001|test.prf|4|Klammern unausgewogen.\n"
              "Fehler|E0009|test.prf|5|Variable c% nicht deklariert.\n");
    ClickColumn(1);
    EXPECT_EQ(Shown(),
              "Warnung|W0001|test.prf|3|goto gefunden. Kann zu Problemen f\xFChren.\n"
              "Fehler|E0001|test.prf|4|Klammern unausgewogen.\n"
              "Fehler|E0009|test.prf|2|Variable b% nicht deklariert.\n"
              "Fehler|E0009|test.prf|5|Variable c% nicht deklariert.\n");
    // "Zeile" twice: ascending both times.
    ClickColumn(3);
    EXPECT_EQ(Shown(), FaultyRows);
    ClickColumn(3);
    EXPECT_EQ(Shown(), FaultyRows);
    ClickColumn(4);
    EXPECT_EQ(ShownRow(0), "Warnung|W0001|test.prf|3|goto gefunden. Kann zu Problemen f\xFChren.");
    EXPECT_EQ(ShownRow(1), "Fehler|E0001|test.prf|4|Klammern unausgewogen.");
    ClickColumn(7);  // no such column: nothing changes
    EXPECT_EQ(ShownRow(0), "Warnung|W0001|test.prf|3|goto gefunden. Kann zu Problemen f\xFChren.");
    for (int row = 0; row < Rows(); ++row) {
        EXPECT_EQ(SyntaxCodeText(RowData(row)->kind ? 'W' : 'E', RowData(row)->code),
                  ShownRow(row).substr(ShownRow(row).find('|') + 1, 5))
            << row;
    }
    // Rows without a message sort too (before the messages) and never crash.
    harness.engine.ShowSkipped();
    for (int column = 0; column < 5; ++column) ClickColumn(column);
    EXPECT_EQ(Rows(), 1);
}

// The list learns of rows in batches; when the check is over it shows all
// of them, the last one as the first.
TEST_F(SyntaxListTest, EveryRowOfACheckOfThousandsOfFindingsIsShownWhenItEnds) {
    std::string source = MARKED "declare a%\n";
    for (int i = 0; i < 3000; ++i) source += "goto marke\n";
    ASSERT_TRUE(harness.Run(source));
    ASSERT_EQ(Rows(), 3000);
    EXPECT_EQ(ShownRow(0), "Warnung|W0001|test.prf|2|goto gefunden. Kann zu Problemen f\xFChren.");
    EXPECT_EQ(ShownRow(2999), "Warnung|W0001|test.prf|3001|goto gefunden. Kann zu Problemen f\xFChren.");
    EXPECT_EQ(RowData(2999), harness.engine.Messages()[2999].get());
}

TEST_F(SyntaxListTest, TheLastColumnMakesRoomForTheScrollBarOnce) {
    const int last = static_cast<int>(SendMessageA(SyntaxListView, LVM_GETCOLUMNWIDTH, 4, 0));
    std::string source = MARKED "declare a%\n";
    for (int i = 0; i < 30; ++i) source += "a% = (a% + 1\n";
    ASSERT_TRUE(harness.Run(source));
    ASSERT_EQ(Rows(), 30);
    EXPECT_EQ(SendMessageA(SyntaxListView, LVM_GETCOLUMNWIDTH, 4, 0), last - GetSystemMetrics(SM_CXVSCROLL));
    // The next check empties the list: the column gets its width back, and
    // is narrowed once again when the rows reach below the list.
    ASSERT_TRUE(harness.Run("declare a%\na% = 1\n"));
    RECT client;
    GetClientRect(SyntaxListView, &client);
    int others = 0;
    for (int column = 0; column < 4; ++column) {
        others += static_cast<int>(SendMessageA(SyntaxListView, LVM_GETCOLUMNWIDTH, column, 0));
    }
    EXPECT_EQ(SendMessageA(SyntaxListView, LVM_GETCOLUMNWIDTH, 4, 0), client.right - others);
    const int widened = client.right - others;
    ASSERT_TRUE(harness.Run(source));
    EXPECT_EQ(SendMessageA(SyntaxListView, LVM_GETCOLUMNWIDTH, 4, 0), widened - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(SyntaxListTest, DoubleClickOpensTheEditorAndEditedRowsAreBlue) {
    ASSERT_TRUE(harness.Run(FaultySource));
    RECT row = {};
    row.left = LVIR_BOUNDS;
    SendMessageA(SyntaxListView, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    SendMessageA(SyntaxListView, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(SyntaxListView, WM_LBUTTONUP, 0, at);
    SendMessageA(SyntaxListView, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(SyntaxListView, WM_LBUTTONUP, 0, at);
    ASSERT_EQ(editedMessages.size(), 1u);
    EXPECT_EQ(editedMessages[0], RowData(2));
    EXPECT_EQ(editedMessages[0]->code, 1);

    // The drawing answer for the edited row and for another one.
    for (int index : {2, 1}) {
        NMLVCUSTOMDRAW draw = {};
        draw.nmcd.hdr.hwndFrom = SyntaxListView;
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(index);
        draw.clrText = 0;
        const LRESULT answer = SendMessageA(MainWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw));
        EXPECT_EQ(answer, index == 2 ? CDRF_NEWFONT : CDRF_DODEFAULT) << index;
        EXPECT_EQ(draw.clrText, index == 2 ? 0xC80000u : 0u) << index;
    }

    // "Quellcode bearbeiten" takes the selected row; a row without a message
    // opens nothing.
    Select(0);
    SendMessageA(MainWindow, WM_COMMAND, CMD_SYNTAX_EDIT, 0);
    ASSERT_EQ(editedMessages.size(), 2u);
    EXPECT_EQ(editedMessages[1], RowData(0));
    harness.engine.ShowSkipped();
    EXPECT_FALSE(EditSyntaxListRow(0));
    EXPECT_EQ(editedMessages.size(), 2u);
}

TEST_F(SyntaxListTest, HelpOnTheSelectedEntry) {
    ASSERT_TRUE(harness.Run(FaultySource));
    for (int row : {1, 0}) {
        Select(row);
        SendMessageA(MainWindow, WM_COMMAND, CMD_SYNTAX_HELP, 0);
    }
    EXPECT_EQ(helpPages, (std::vector<std::string>{"warnings/warning0001.html", "errors/error0009.html"}));
}

// What the details dialog showed, read from its controls while it is open.
struct DetailsSeen {
    std::string title, text, lines, procedure, info, source;
    bool previous = false, next = false;
    // The source line's selection and who may become the default button.
    LONG selectedFrom = -1, selectedTo = -1;
    bool focusOnOk = false, steppingButtonsMayBeDefault = true;
};

std::vector<DetailsSeen> seenDetails;

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM parameter) {
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(parameter) = window;
    return FALSE;
}

HWND FindDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string ItemText(HWND dialog, int id) {
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

DetailsSeen ReadDetails(HWND dialog) {
    DetailsSeen seen;
    char title[128] = "";
    GetWindowTextA(dialog, title, sizeof title);
    seen.title = title;
    seen.text = ItemText(dialog, IDC_MESSAGE_TEXT);
    seen.lines = ItemText(dialog, IDC_MESSAGE_LINES);
    seen.procedure = ItemText(dialog, IDC_MESSAGE_PROCEDURE);
    seen.info = ItemText(dialog, IDC_MESSAGE_INFO);
    seen.source = ItemText(dialog, IDC_MESSAGE_SOURCE);
    seen.previous = IsWindowEnabled(GetDlgItem(dialog, IDC_MESSAGE_PREVIOUS)) != 0;
    seen.next = IsWindowEnabled(GetDlgItem(dialog, IDC_MESSAGE_NEXT)) != 0;
    CHARRANGE selection = {-1, -1};
    SendDlgItemMessageA(dialog, IDC_MESSAGE_SOURCE, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    seen.selectedFrom = selection.cpMin;
    seen.selectedTo = selection.cpMax;
    seen.focusOnOk = GetFocus() == GetDlgItem(dialog, IDOK);
    seen.steppingButtonsMayBeDefault = false;
    for (int id : {IDC_MESSAGE_PREVIOUS, IDC_MESSAGE_NEXT}) {
        const LRESULT code = SendDlgItemMessageA(dialog, id, WM_GETDLGCODE, 0, 0);
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) seen.steppingButtonsMayBeDefault = true;
    }
    return seen;
}

// Reads the dialog, steps to the next row twice (past the last one the
// button is disabled), reads again each time and closes it.
void CALLBACK WalkDetails(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindDialog();
    if (!dialog) return;
    KillTimer(nullptr, timer);
    seenDetails.push_back(ReadDetails(dialog));
    for (int step = 0; step < 2; ++step) {
        SendMessageA(dialog, WM_COMMAND, IDC_MESSAGE_NEXT, 0);
        seenDetails.push_back(ReadDetails(dialog));
    }
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(SyntaxListTest, DetailsDialogShowsAMessageAndStepsThroughTheRows) {
    ASSERT_TRUE(harness.Run(MARKED "declare a%\nproc p\na% = b% & 1\nendproc\ngoto marke\n"));
    ASSERT_EQ(Rows(), 2) << Shown();
    seenDetails.clear();
    Select(0);
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, WalkDetails);
    SendMessageA(MainWindow, WM_COMMAND, CMD_SYNTAX_DETAILS, 0);
    KillTimer(nullptr, timer);
    ASSERT_EQ(seenDetails.size(), 3u);
    EXPECT_EQ(seenDetails[0].title, "Syntax-Fehler E0009");
    EXPECT_EQ(seenDetails[0].text, "Variable b% nicht deklariert.");
    EXPECT_EQ(seenDetails[0].lines, "3");
    EXPECT_EQ(seenDetails[0].procedure, "p");
    EXPECT_EQ(seenDetails[0].info, "N/A");
    EXPECT_EQ(seenDetails[0].source, "a% = b% & 1");
    EXPECT_FALSE(seenDetails[0].previous);
    EXPECT_TRUE(seenDetails[0].next);
    // It opens on OK with the source line unselected, its colouring in view;
    // "<" and ">" never take the default frame from OK.
    EXPECT_EQ(seenDetails[0].selectedFrom, seenDetails[0].selectedTo);
    EXPECT_TRUE(seenDetails[0].focusOnOk);
    EXPECT_FALSE(seenDetails[0].steppingButtonsMayBeDefault);
    EXPECT_EQ(seenDetails[1].title, "Syntax-Warnung W0001");
    EXPECT_EQ(seenDetails[1].procedure, "N/A (global)");
    EXPECT_TRUE(seenDetails[1].previous);
    EXPECT_FALSE(seenDetails[1].next);
    EXPECT_EQ(seenDetails[2].title, seenDetails[1].title);
    EXPECT_EQ(harness.engine.Messages()[1]->row, 1);
}

TEST_F(SyntaxListTest, SavingTheReportAndAFailedSave) {
    ASSERT_TRUE(harness.Run(FaultySource));
    const std::string path = harness.folder.File("syntax.txt");
    ASSERT_TRUE(SaveSyntaxReport(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    std::stringstream report;
    report << in.rdbuf();
    EXPECT_EQ(report.str().substr(0, 51), "Ergebnis des Quorvantix-Syntax-Check f\xFCr test.prf\r\n");
    EXPECT_NE(report.str().find("Fehler E0001\r\nin "), std::string::npos);
    EXPECT_TRUE(ConsoleMessageBoxes.empty()) << ConsoleMessageBoxes;

    const std::string missing = harness.folder.File("kein Ordner\\syntax.txt");
    EXPECT_FALSE(SaveSyntaxReport(missing.c_str()));
    EXPECT_EQ(ConsoleMessageBoxes, "Fehler: Der Bericht konnte nicht gespeichert werden:\n" + missing + "\n");
}

// The program's string resources hold every message text as the checker's
// table does, umlauts included (a script that windres misreads drops them).
TEST(SyntaxMessageResources, EveryTextAsInTheTable) {
    for (int kind = 0; kind <= 1; ++kind) {
        const int32_t highest = kind == 0 ? HighestErrorCode : HighestWarningCode;
        for (int32_t code = 1; code <= highest; ++code) {
            char text[512] = "";
            LoadStringA(GetModuleHandleA(nullptr), (kind == 0 ? ErrorTextBase : WarningTextBase) + code, text,
                        sizeof text);
            EXPECT_STREQ(text, SyntaxMessageText(kind, code)) << kind << " " << code;
        }
    }
}

}  // namespace

}  // namespace syntax_list_test
