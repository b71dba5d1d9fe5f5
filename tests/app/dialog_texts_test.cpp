// Every dialog template of the program and of its plug-ins, made as a real
// window under Wine: each static, button, check box and link text must fit
// its control in the font the control is drawn with. The dialogs whose
// procedure gives labels a font of their own run with that procedure, the
// others with one that does nothing. A failure names dialog, control and
// text.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/custom_controls.h"
#include "app/dialogs.h"
#include "app/project_page.h"
#include "app/resource.h"
#include "app/syntax_list_win32.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "tests/support/program_classes.h"
#include "test_paths.h"

namespace dialog_texts_test {

namespace fs = std::filesystem;

namespace {

// Collects the ids of the dialog templates in a module, makes a window from each and walks its
// child controls. For each control the room left for text is worked out from its class and style,
// then the text is laid out in the control's font without being drawn and the two sizes are
// compared. Texts that do not fit gather as lines in the fixture's Walk and are reported together
// at the end, so one run shows them all. The program's window classes must be registered before
// the first dialog is made, because a template that uses an unknown class gives no window.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string Lower(std::string text) {
    // The cast to unsigned char is needed: where char is signed, a letter such as an umlaut is
    // negative, and std::tolower is undefined for negative values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Lower case makes the result comparable, since Windows treats class names without regard to case
// and reports the standard ones as "Static" and "Button". Names longer than 63 characters are cut.
std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return Lower(name);
}

// The room a control leaves for its text, and how it lays the text out;
// false for controls that show no text of their own.
struct TextRoom {
    RECT rect;
    bool wraps = false;
    bool prefix = true;
};

// Starts from the whole client area and takes off what the control keeps for its edges or its box.
// The rectangle is filled in even when the result is false, so callers must go by the result.
bool RoomForText(HWND control, TextRoom& room) {
    const std::string kind = ClassOf(control);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    GetClientRect(control, &room.rect);
    if (kind == "static") {
        // The static type is a number in the low bits, not a set of flags, so it is masked and
        // compared as a whole. Icons, bitmaps, frames and owner-drawn statics drop out here.
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
            return false;
        // These three types break lines at words; SS_SIMPLE and SS_LEFTNOWORDWRAP do not, so a
        // long text there must fit in width.
        room.wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        // With SS_NOPREFIX an ampersand is drawn as a character and takes up width; otherwise it
        // marks the underlined letter and takes none.
        room.prefix = !(style & SS_NOPREFIX);
        return true;
    }
    if (kind == "button") {
        const LONG type = style & BS_TYPEMASK;
        room.wraps = (style & BS_MULTILINE) != 0;
        switch (type) {
        case BS_PUSHBUTTON:
        // Negative amounts shrink the rectangle on both sides: a button of 75 x 23 pixels leaves
        // 69 x 19 for its text.
        case BS_DEFPUSHBUTTON: InflateRect(&room.rect, -3, -2); return true;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_AUTORADIOBUTTON: room.rect.left += 18; return true;  // the box and its gap
        case BS_GROUPBOX: InflateRect(&room.rect, -8, 0); return true;
        default: return false;
        }
    }
    // The program's own controls: the button centres its text inside its
    // edges, the check box keeps 22 pixels for its box, the link is text only.
    if (kind == Lower(ColorButtonClass)) {
        InflateRect(&room.rect, -2, -1);
        return true;
    }
    if (kind == Lower(ColorCheckBoxClass)) {
        // Which side the 22 pixels come off does not matter, because MeasureControl uses the width
        // and height alone.
        room.rect.right -= 22;
        return true;
    }
    // Edit fields, lists and other classes end here with false and are not measured.
    return kind == Lower(LinkButtonClass);
}

struct Walk {
    std::string dialog;
    std::vector<std::string> clipped;
    int measured = 0;
};

// Lets DrawTextA compute the rectangle the text needs, with the same wrapping and ampersand rules
// the control uses, and notes a line when it exceeds the room.
void MeasureControl(HWND control, HFONT dialogFont, Walk& walk) {
    TextRoom room;
    if (!RoomForText(control, room)) return;
    char text[1024] = "";
    GetWindowTextA(control, text, sizeof text);
    if (!text[0]) return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    // A control that was not given a font answers WM_GETFONT with null.
    if (!font) font = dialogFont;
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, font);
    const LONG width = room.rect.right - room.rect.left;
    const LONG height = room.rect.bottom - room.rect.top;
    // The width given here is the limit at which DT_WORDBREAK breaks lines. A wrapped text that is
    // too long therefore shows up as too much height, or as too much width if a single word is
    // wider than the limit. With DT_SINGLELINE the right edge grows to the full length of the text
    // instead.
    RECT needed = {0, 0, width, 0};
    UINT format = DT_CALCRECT | DT_EXPANDTABS | (room.prefix ? 0 : DT_NOPREFIX);
    format |= room.wraps ? DT_WORDBREAK : DT_SINGLELINE;
    DrawTextA(dc, text, -1, &needed, format);
    // The font belongs to the control, so the old one goes back into the context before the
    // context is released.
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    ++walk.measured;
    // An exact fit counts as fitting. The control has been counted as measured by now, whichever
    // way this goes.
    if (needed.right <= width && needed.bottom <= height) return;
    std::ostringstream line;
    line << walk.dialog << ", control " << GetDlgCtrlID(control) << " (" << ClassOf(control) << "): \"" << text
         << "\" needs " << needed.right << " x " << needed.bottom << " pixels, has " << width << " x " << height;
    walk.clipped.push_back(line.str());
}

// Visits the direct children in sibling order and calls itself for a child that is a dialog,
// recognised by the system's dialog class "#32770".
void MeasureDialog(HWND dialog, Walk& walk) {
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    // Nested pages (the wizard's) are measured with their own font.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == "#32770") {
            MeasureDialog(child, walk);
        } else {
            MeasureControl(child, dialogFont, walk);
        }
    }
}

// The procedure and parameter a program dialog is walked with.
struct Procedure {
    int id;
    DLGPROC procedure;
};

SyntaxMessage SampleMessage() {
    SyntaxMessage message;
    message.code = 9;
    message.firstLine = 3;
    message.lastLine = 3;
    message.text = "Variable b% nicht deklariert.";
    message.sourceLine = "a% = b% + 1";
    message.row = 0;
    message.lastRow = 0;
    return message;
}

class DialogTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The module of the test executable serves as the program's instance, so the dialog
        // templates are looked up in its resources.
        ProgramInstance = GetModuleHandleA(nullptr);
        RegisterProgramClasses(ProgramInstance);
    }
    void SetUp() override {
        // Templates with the child style cannot be made without a parent. The window stays hidden.
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override { DestroyWindow(parent); }

    // Takes over the dialog and destroys it after measuring. A null dialog becomes an entry in the
    // list, so the remaining dialogs are still walked and the test fails at the end with the name.
    void WalkDialog(HWND dialog, const std::string& name) {
        walk.dialog = name;
        if (!dialog) {
            walk.clipped.push_back(name + ": could not be made");
            return;
        }
        MeasureDialog(dialog, walk);
        DestroyWindow(dialog);
    }

    HWND parent = nullptr;
    Walk walk;
};

BOOL CALLBACK CollectDialog(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids) {
    // The name is either a small integer in disguise or a pointer to a string; templates named by
    // a string are left out.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int>*>(ids)->push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

std::vector<int> DialogIds(HMODULE module) {
    std::vector<int> ids;
    // The enumeration calls back before it returns, so passing the address of the local vector is
    // sound.
    EnumResourceNamesA(module, RT_DIALOG, CollectDialog, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

TEST_F(DialogTexts, EveryTextOfTheProgramAndThePlugInsFitsItsControl) {
    // Must outlive the loop below, because the syntax message dialog receives its address.
    SyntaxMessage message = SampleMessage();
    const Procedure procedures[] = {
        {IDD_PROJECT_PAGE, ProjectPageDialogProc},     {IDD_PROJECT_PAGE_COPY_TO, ProjectPageDialogProc},
        {IDD_SYNTAX_MESSAGE, SyntaxMessageDialogProc}, {IDD_ABOUT, AboutDialogProc},
        {IDD_WIZARD, SetupWizardDialogProc},
    };
    const std::vector<int> ids = DialogIds(ProgramInstance);
    // Keeps the test from passing on an enumeration that found next to nothing.
    ASSERT_GE(ids.size(), 15u);
    for (int id : ids) {
        DLGPROC procedure = PlainDialogProc;
        for (const Procedure& p : procedures) {
            if (p.id == id) procedure = p.procedure;
        }
        const LPARAM parameter = id == IDD_SYNTAX_MESSAGE ? reinterpret_cast<LPARAM>(&message) : 0;
        WalkDialog(CreateDialogParamA(ProgramInstance, MAKEINTRESOURCEA(id), parent, procedure, parameter),
                   "dialog " + std::to_string(id));
    }

    int plugins = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QVX_BINARY_DIR) / "bin" / "plugins")) {
        // Loaded as data, the plug-in runs no code of its own and only its resources can be read.
        // Each entry in the folder must load this way, or the test stops here.
        HMODULE module = LoadLibraryExW(entry.path().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << entry.path();
        ++plugins;
        for (int id : DialogIds(module)) {
            HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
            const void* dialogTemplate = found ? LockResource(LoadResource(module, found)) : nullptr;
            // The template comes from the plug-in, but the window is made for the program's
            // instance. The template memory belongs to the module, which is why FreeLibrary waits
            // until the dialogs are done.
            HWND dialog = dialogTemplate ? CreateDialogIndirectParamA(ProgramInstance,
                                                                      static_cast<LPCDLGTEMPLATEA>(dialogTemplate),
                                                                      parent, PlainDialogProc, 0)
                                         : nullptr;
            WalkDialog(dialog, entry.path().filename().string() + " dialog " + std::to_string(id));
        }
        FreeLibrary(module);
    }
    EXPECT_EQ(plugins, 3);
    // Guards against controls being skipped unnoticed, which would leave the list of clipped texts
    // empty.
    EXPECT_GT(walk.measured, 100);
    std::string report;
    for (const std::string& line : walk.clipped) report += line + "\n";
    EXPECT_TRUE(walk.clipped.empty()) << walk.clipped.size() << " clipped texts:\n" << report;
}

}  // namespace

}  // namespace dialog_texts_test
