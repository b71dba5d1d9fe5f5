// Dialog controls (list and choice boxes, edits, check boxes, tabs, handles
// and styles), the standard dialogs and the keyboard. A Windows function or
// message on a control gets the "(HWND)" cast in front of the whole handle
// argument.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/needed_files.h"

namespace {

bool BuildGETHANDLE(const CallArguments& a, std::string& out) {
    AppendCastCall(out, "(long)GetDlgItem(", "(HWND)", a, ")");
    return true;
}

bool BuildITEMID(const CallArguments& a, std::string& out) {
    AppendCastCall(out, "GetDlgCtrlID(", "(HWND)", a, ")");
    return true;
}

bool BuildGETACTIVETAB(const CallArguments& a, std::string& out) {
    AppendCastCall(out, "TabCtrl_GetCurSel(", "(HWND)", a, ")");
    AddNeededHeader("<commctrl.h>");
    return true;
}

bool BuildGETLINECOUNT(const CallArguments& a, std::string& out) {
    AppendCastCall(out, "SendMessage(", "(HWND)", a, ",EM_GETLINECOUNT,0,0)");
    return true;
}

bool BuildGETCHECK(const CallArguments& a, std::string& out) {
    AppendCastCall(out, "SendMessage(", "(HWND)", a, ",BM_GETCHECK,0,0)");
    return true;
}

// With a second argument of 1 the extended style.
bool BuildGETSTYLE(const CallArguments& a, std::string& out) {
    out += "GetWindowLong(";
    AppendCastArgument(out, "(HWND)", a[0]);
    if (a.size() == 2 && !a[1].empty()) {
        out += ",((";
        out += a[1];
        out += ") == 1 ? GWL_EXSTYLE : GWL_STYLE))";
    } else {
        out += ",GWL_STYLE)";
    }
    return true;
}

}  // namespace

char* TranslateGETHANDLE(const char* line) {
    TraceFunction("TranslateGETHANDLE()");
    return ExpandFunctionCallLists(line, "gethandle(", 2, 2, BuildGETHANDLE);
}

char* TranslateITEMID(const char* line) {
    TraceFunction("TranslateITEMID()");
    return ExpandFunctionCallLists(line, "itemid(", 1, 1, BuildITEMID);
}

char* TranslateGETACTIVETAB(const char* line) {
    TraceFunction("TranslateGETACTIVETAB()");
    return ExpandFunctionCallLists(line, "getactivetab(", 1, 1, BuildGETACTIVETAB);
}

CHECKED_RENAME(TranslateMESSAGEBOX, "messagebox(", "MessageBox_prf(", 3, 3)

char* TranslateGETSTYLE(const char* line) {
    TraceFunction("TranslateGETSTYLE()");
    return ExpandFunctionCallLists(line, "getstyle(", 1, 2, BuildGETSTYLE);
}

CHECKED_RENAME(TranslateGETCOUNT, "getcount(", "GetCount(", 1, 1)

char* TranslateGETLINECOUNT(const char* line) {
    TraceFunction("TranslateGETLINECOUNT()");
    return ExpandFunctionCallLists(line, "getlinecount(", 1, 1, BuildGETLINECOUNT);
}

char* TranslateGETCHECK(const char* line) {
    TraceFunction("TranslateGETCHECK()");
    return ExpandFunctionCallLists(line, "getcheck(", 1, 1, BuildGETCHECK);
}

CHECKED_RENAME(TranslateGETCURSEL, "getcursel(", "GetCurSel(", 1, 1)
CHECKED_RENAME(TranslateINSERTSTRING, "insertstring(", "InsertString(", 3, 3)

// The four below once rewrote only the first call of a line; a second one
// stayed and became an import call.
char* TranslateADDSTRING(const char* line) {
    TraceFunction("TranslateADDSTRING()");
    // Standing alone with one argument, "addstring(s$)" is the command with
    // its text in brackets: it fills the list box the dialog works on.
    const std::string text = line;
    const size_t open = std::strlen("addstring(");
    CallArguments arguments;
    const bool command = text.compare(0, open, "addstring(") == 0 &&
                         CutCallArgumentList(text, open, arguments) == text.size() &&
                         CountGivenArguments(arguments) == 1;
    return RenameCheckedCalls(line, "addstring(", "AddString(", command ? 1 : 2, 2);
}

// A choice box takes its strings as a list box does.
CHECKED_RENAME(TranslateADDCHOICE, "addchoice(", "AddString(", 2, 2)
CHECKED_RENAME(TranslateDELETESTRING, "deletestring(", "DeleteString(", 2, 2)
CHECKED_RENAME(TranslateDELETECHOICE, "deletechoice(", "DeleteString(", 2, 2)
FUNCTION_RENAME(TranslateTABCHANGED, "tabchanged(", "TabChanged(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETTEXT, "gettext$(", "GetText(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETLINE, "getline$(", "GetLine(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETSTRING, "getstring$(", "GetString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETKEY, "getkey$(", "GetKey(", nullptr, nullptr)
FUNCTION_RENAME(TranslateLOADFILE, "loadfile$(", "LoadFile(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSAVEFILE, "savefile$(", "SaveFile(", nullptr, nullptr)
FUNCTION_RENAME(TranslateEDITBOX, "editbox(", "EditBox(", nullptr, nullptr)
FUNCTION_RENAME(TranslateLISTBOX, "listbox$(", "ListBox(", nullptr, nullptr)
FUNCTION_RENAME(TranslateINPUT, "input$(", "InputBox(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCHOOSEDIR, "choosedir$(", "ChooseDir(", nullptr, nullptr)
FUNCTION_RENAME(TranslateKEYIN, "keyin(", "KeyIn(", nullptr, nullptr)
FUNCTION_RENAME(TranslateINKEY, "inkey$(", "InKey(", nullptr, nullptr)
FUNCTION_RENAME(TranslateISKEY, "iskey(", "IsKey(", nullptr, nullptr)
