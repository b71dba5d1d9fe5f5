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

char* RenameControlCalls(const char* line, const char* callText, const char* replacement) {
    return RenameFunctionCalls(line, callText, replacement, nullptr, nullptr);
}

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

char* TranslateMESSAGEBOX(const char* line) {
    TraceFunction("TranslateMESSAGEBOX()");
    return RenameCheckedCalls(line, "messagebox(", "MessageBox_prf(", 3, 3);
}

char* TranslateGETSTYLE(const char* line) {
    TraceFunction("TranslateGETSTYLE()");
    return ExpandFunctionCallLists(line, "getstyle(", 1, 2, BuildGETSTYLE);
}

char* TranslateGETCOUNT(const char* line) {
    TraceFunction("TranslateGETCOUNT()");
    return RenameCheckedCalls(line, "getcount(", "GetCount(", 1, 1);
}

char* TranslateGETLINECOUNT(const char* line) {
    TraceFunction("TranslateGETLINECOUNT()");
    return ExpandFunctionCallLists(line, "getlinecount(", 1, 1, BuildGETLINECOUNT);
}

char* TranslateGETCHECK(const char* line) {
    TraceFunction("TranslateGETCHECK()");
    return ExpandFunctionCallLists(line, "getcheck(", 1, 1, BuildGETCHECK);
}

char* TranslateGETCURSEL(const char* line) {
    TraceFunction("TranslateGETCURSEL()");
    return RenameCheckedCalls(line, "getcursel(", "GetCurSel(", 1, 1);
}

char* TranslateINSERTSTRING(const char* line) {
    TraceFunction("TranslateINSERTSTRING()");
    return RenameCheckedCalls(line, "insertstring(", "InsertString(", 3, 3);
}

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
char* TranslateADDCHOICE(const char* line) {
    TraceFunction("TranslateADDCHOICE()");
    return RenameCheckedCalls(line, "addchoice(", "AddString(", 2, 2);
}

char* TranslateDELETESTRING(const char* line) {
    TraceFunction("TranslateDELETESTRING()");
    return RenameCheckedCalls(line, "deletestring(", "DeleteString(", 2, 2);
}

char* TranslateDELETECHOICE(const char* line) {
    TraceFunction("TranslateDELETECHOICE()");
    return RenameCheckedCalls(line, "deletechoice(", "DeleteString(", 2, 2);
}

char* TranslateTABCHANGED(const char* line) {
    TraceFunction("TranslateTABCHANGED()");
    return RenameControlCalls(line, "tabchanged(", "TabChanged(");
}

char* TranslateGETTEXT(const char* line) {
    TraceFunction("TranslateGETTEXT()");
    return RenameControlCalls(line, "gettext$(", "GetText(");
}

char* TranslateGETLINE(const char* line) {
    TraceFunction("TranslateGETLINE()");
    return RenameControlCalls(line, "getline$(", "GetLine(");
}

char* TranslateGETSTRING(const char* line) {
    TraceFunction("TranslateGETSTRING()");
    return RenameControlCalls(line, "getstring$(", "GetString(");
}

char* TranslateGETKEY(const char* line) {
    TraceFunction("TranslateGETKEY()");
    return RenameControlCalls(line, "getkey$(", "GetKey(");
}

char* TranslateLOADFILE(const char* line) {
    TraceFunction("TranslateLOADFILE()");
    return RenameControlCalls(line, "loadfile$(", "LoadFile(");
}

char* TranslateSAVEFILE(const char* line) {
    TraceFunction("TranslateSAVEFILE()");
    return RenameControlCalls(line, "savefile$(", "SaveFile(");
}

char* TranslateEDITBOX(const char* line) {
    TraceFunction("TranslateEDITBOX()");
    return RenameControlCalls(line, "editbox(", "EditBox(");
}

char* TranslateLISTBOX(const char* line) {
    TraceFunction("TranslateLISTBOX()");
    return RenameControlCalls(line, "listbox$(", "ListBox(");
}

char* TranslateINPUT(const char* line) {
    TraceFunction("TranslateINPUT()");
    return RenameControlCalls(line, "input$(", "InputBox(");
}

char* TranslateCHOOSEDIR(const char* line) {
    TraceFunction("TranslateCHOOSEDIR()");
    return RenameControlCalls(line, "choosedir$(", "ChooseDir(");
}

char* TranslateKEYIN(const char* line) {
    TraceFunction("TranslateKEYIN()");
    return RenameControlCalls(line, "keyin(", "KeyIn(");
}

char* TranslateINKEY(const char* line) {
    TraceFunction("TranslateINKEY()");
    return RenameControlCalls(line, "inkey$(", "InKey(");
}

char* TranslateISKEY(const char* line) {
    TraceFunction("TranslateISKEY()");
    return RenameControlCalls(line, "iskey(", "IsKey(");
}
