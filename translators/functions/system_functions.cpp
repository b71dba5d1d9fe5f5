// Windows, pixels and colour parts, date and time, the mouse, calls by
// address, programs started and system values; and the function form of IF.
// Most are renames; a Windows function whose first parameter is a handle or
// a character pointer gets its cast in front of the whole argument.

#include "translators/functions/function_translators.h"

#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "engine/scanners.h"
#include "engine/translation_state.h"

namespace {

char* RenameSystemCalls(const char* line, const char* callText, const char* replacement) {
    return RenameFunctionCalls(line, callText, replacement, nullptr, nullptr);
}

bool BuildSETACTIVEWINDOW(const CallArguments& a, std::string& out) {
    AppendCastCall(out, "(long)SetForegroundWindow(", "(HWND)", a, ")");
    return true;
}

bool BuildWINEXEC(const CallArguments& a, std::string& out) {
    AppendCastCall(out, "WinExec(", "(char*)", a, ")");
    return true;
}

bool BuildGETSCROLLPOS(const CallArguments& a, std::string& out) {
    AppendCastCall(out, "SendMessage(", "(HWND)", a, ",SBM_GETPOS,0,0)");
    return true;
}

// open, the mouse area, ")". The rectangle form 'x1,y1 - x2,y2' has three
// arguments, the second ending at its "-"; four plain arguments stand as
// written.
void AppendMouseCall(std::string& out, const char* open, const CallArguments& a) {
    out += open;
    if (a.size() == 3) {
        const std::string_view pair = a[1];
        const size_t y1 = static_cast<size_t>(GetArgumentLength(pair.data(), '-'));
        out += a[0];
        out += ',';
        if (y1 < pair.size()) {
            out += pair.substr(0, y1);
            out += ',';
            out += pair.substr(y1 + 1);
        } else {
            out += pair;
        }
        AppendArguments(out, a, 2);
    } else {
        out += a[0];
        AppendArguments(out, a, 1);
    }
    out += ')';
}

bool BuildMOUSE(const CallArguments& a, std::string& out) {
    AppendMouseCall(out, "Mouse(", a);
    return true;
}

bool BuildTMOUSE(const CallArguments& a, std::string& out) {
    AppendMouseCall(out, "TMouse(", a);
    AddNeededHeader("\"ptext.h\"");
    AddNeededLib("plibtxt.lib");
    return true;
}

// A translated procedure call yields a p_variant, which does not meet a
// number or a string in "?:" without help. Only three arguments make the
// function: "if(a > b)" is the statement.
bool BuildIF_func(const CallArguments& a, std::string& out) {
    if (a.size() != 3) return false;
    const bool procedure = a[1].find("Proc_") != std::string_view::npos || a[2].find("Proc_") != std::string_view::npos;
    out += "(int(";
    out += a[0];
    out += procedure ? ") ? _V(" : ") ? (";
    out += a[1];
    out += procedure ? ") : _V(" : ") : (";
    out += a[2];
    out += "))";
    return true;
}

bool BuildCALL(const CallArguments& a, std::string& out) {
    out += UseCallStFlag ? "Call_ST(" : "Call(";
    out += a[0];
    AppendDllArguments(out, a, 1);
    out += ')';
    return true;
}

}  // namespace

char* TranslateUSEDLL(const char* line) {
    TraceFunction("TranslateUSEDLL()");
    return RenameSystemCalls(line, "usedll(", "UseDll(");
}

char* TranslateWIDTH(const char* line) {
    TraceFunction("TranslateWIDTH()");
    return RenameSystemCalls(line, "width(", "Width(");
}

char* TranslateHEIGHT(const char* line) {
    TraceFunction("TranslateHEIGHT()");
    return RenameSystemCalls(line, "height(", "Height(");
}

char* TranslateGETPIXEL(const char* line) {
    TraceFunction("TranslateGETPIXEL()");
    return RenameFunctionCalls(line, "getpixel(", "(long)GetPixel((HDC)g_hCurrentDC,", "\"pgdi.h\"", "plibgdi.lib");
}

char* TranslateGETRVALUE(const char* line) {
    TraceFunction("TranslateGETRVALUE()");
    return RenameSystemCalls(line, "getrvalue(", "GetRValue(");
}

char* TranslateGETGVALUE(const char* line) {
    TraceFunction("TranslateGETGVALUE()");
    return RenameSystemCalls(line, "getgvalue(", "GetGValue(");
}

char* TranslateGETBVALUE(const char* line) {
    TraceFunction("TranslateGETBVALUE()");
    return RenameSystemCalls(line, "getbvalue(", "GetBValue(");
}

char* TranslateGETFOCUS(const char* line) {
    TraceFunction("TranslateGETFOCUS()");
    return RenameSystemCalls(line, "getfocus(", "GetFocus_prf(");
}

char* TranslateSETFOCUS(const char* line) {
    TraceFunction("TranslateSETFOCUS()");
    return RenameSystemCalls(line, "setfocus(", "SetFocus_prf(");
}

char* TranslateDATE(const char* line) {
    TraceFunction("TranslateDATE()");
    return RenameSystemCalls(line, "date$(", "Date(");
}

char* TranslateTIME(const char* line) {
    TraceFunction("TranslateTIME()");
    return RenameSystemCalls(line, "time$(", "Time(");
}

char* TranslateFINDWINDOW(const char* line) {
    TraceFunction("TranslateFINDWINDOW()");
    return RenameSystemCalls(line, "findwindow(", "FindWindow_prf(");
}

// A DEF line defines a macro of that name and keeps it.
char* TranslateSHOWWINDOW(const char* line) {
    TraceFunction("TranslateSHOWWINDOW()");
    if (StartsWithNoCase(line, "def ")) return CopyString(line, 4);
    return RenameSystemCalls(line, "showwindow(", "ShowWindow_prf(");
}

char* TranslateSETACTIVEWINDOW(const char* line) {
    TraceFunction("TranslateSETACTIVEWINDOW()");
    return ExpandFunctionCallLists(line, "setactivewindow(", 1, 1, BuildSETACTIVEWINDOW);
}

char* TranslateGETACTIVEWINDOW(const char* line) {
    TraceFunction("TranslateGETACTIVEWINDOW()");
    return RenameSystemCalls(line, "getactivewindow(", "(long)GetForegroundWindow(");
}

char* TranslateDESTROYWINDOW(const char* line) {
    TraceFunction("TranslateDESTROYWINDOW()");
    return RenameSystemCalls(line, "destroywindow(", "DestroyWindow_prf(");
}

char* TranslateTAB(const char* line) {
    TraceFunction("TranslateTAB()");
    return RenameFunctionCalls(line, "tab(", "Tab(", "\"ptext.h\"", "plibtxt.lib");
}

char* TranslateWINEXEC(const char* line) {
    TraceFunction("TranslateWINEXEC()");
    return ExpandFunctionCallLists(line, "winexec(", 2, 2, BuildWINEXEC);
}

char* TranslateWINEXECWAIT(const char* line) {
    TraceFunction("TranslateWINEXECWAIT()");
    return RenameSystemCalls(line, "winexecwait(", "WinExecWait(");
}

char* TranslateMEMPOS(const char* line) {
    TraceFunction("TranslateMEMPOS()");
    return RenameSystemCalls(line, "mempos(", "MemPos(");
}

char* TranslateGETUSAGE(const char* line) {
    TraceFunction("TranslateGETUSAGE()");
    return RenameSystemCalls(line, "getusage(", "GetUsage(");
}

char* TranslateGETDIR(const char* line) {
    TraceFunction("TranslateGETDIR()");
    return RenameSystemCalls(line, "getdir$(", "GetDir(");
}

char* TranslateGETENV(const char* line) {
    TraceFunction("TranslateGETENV()");
    return RenameSystemCalls(line, "getenv$(", "GetEnv(");
}

char* TranslateGETCLIP(const char* line) {
    TraceFunction("TranslateGETCLIP()");
    return RenameSystemCalls(line, "getclip$(", "GetClip(");
}

char* TranslateMENUITEM(const char* line) {
    TraceFunction("TranslateMENUITEM()");
    return RenameSystemCalls(line, "menuitem(", "MenuItem(");
}

char* TranslateMCISEND(const char* line) {
    TraceFunction("TranslateMCISEND()");
    return RenameSystemCalls(line, "mcisend$(", "MCI_Send(");
}

char* TranslateMOUSE(const char* line) {
    TraceFunction("TranslateMOUSE()");
    return ExpandFunctionCallLists(line, "mouse(", 3, 4, BuildMOUSE);
}

char* TranslateTMOUSE(const char* line) {
    TraceFunction("TranslateTMOUSE()");
    return ExpandFunctionCallLists(line, "tmouse(", 3, 4, BuildTMOUSE);
}

char* TranslateIF_func(const char* line) {
    TraceFunction("TranslateIF_func()");
    // Two arguments are neither the statement nor the function.
    if (HasCallWithArgumentCount(line, "if(", 2)) {
        ReportUntranslatedCall(line, "if(");
        return CopyString(line, 4);
    }
    return ExpandFunctionCallLists(line, "if(", 0, -1, BuildIF_func);
}

char* TranslateGETSCROLLPOS(const char* line) {
    TraceFunction("TranslateGETSCROLLPOS()");
    return ExpandFunctionCallLists(line, "getscrollpos(", 1, 1, BuildGETSCROLLPOS);
}

char* TranslateCALL(const char* line) {
    TraceFunction("TranslateCALL()");
    return ExpandFunctionCallLists(line, "call(", 1, -1, BuildCALL);
}
