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

FUNCTION_RENAME(TranslateUSEDLL, "usedll(", "UseDll(", nullptr, nullptr)
FUNCTION_RENAME(TranslateWIDTH, "width(", "Width(", nullptr, nullptr)
FUNCTION_RENAME(TranslateHEIGHT, "height(", "Height(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETPIXEL, "getpixel(", "(long)GetPixel((HDC)g_hCurrentDC,", "\"pgdi.h\"", "plibgdi.lib")
FUNCTION_RENAME(TranslateGETRVALUE, "getrvalue(", "GetRValue(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETGVALUE, "getgvalue(", "GetGValue(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETBVALUE, "getbvalue(", "GetBValue(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETFOCUS, "getfocus(", "GetFocus_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSETFOCUS, "setfocus(", "SetFocus_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateDATE, "date$(", "Date(", nullptr, nullptr)
FUNCTION_RENAME(TranslateTIME, "time$(", "Time(", nullptr, nullptr)
FUNCTION_RENAME(TranslateFINDWINDOW, "findwindow(", "FindWindow_prf(", nullptr, nullptr)

// A DEF line defines a macro of that name and keeps it.
char* TranslateSHOWWINDOW(const char* line) {
    TraceFunction("TranslateSHOWWINDOW()");
    if (StartsWithNoCase(line, "def ")) return CopyString(line, 4);
    return RenameFunctionCalls(line, "showwindow(", "ShowWindow_prf(", nullptr, nullptr);
}

char* TranslateSETACTIVEWINDOW(const char* line) {
    TraceFunction("TranslateSETACTIVEWINDOW()");
    return ExpandFunctionCallLists(line, "setactivewindow(", 1, 1, BuildSETACTIVEWINDOW);
}

FUNCTION_RENAME(TranslateGETACTIVEWINDOW, "getactivewindow(", "(long)GetForegroundWindow(", nullptr, nullptr)
FUNCTION_RENAME(TranslateDESTROYWINDOW, "destroywindow(", "DestroyWindow_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateTAB, "tab(", "Tab(", "\"ptext.h\"", "plibtxt.lib")

char* TranslateWINEXEC(const char* line) {
    TraceFunction("TranslateWINEXEC()");
    return ExpandFunctionCallLists(line, "winexec(", 2, 2, BuildWINEXEC);
}

FUNCTION_RENAME(TranslateWINEXECWAIT, "winexecwait(", "WinExecWait(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMEMPOS, "mempos(", "MemPos(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETUSAGE, "getusage(", "GetUsage(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETDIR, "getdir$(", "GetDir(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETENV, "getenv$(", "GetEnv(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETCLIP, "getclip$(", "GetClip(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMENUITEM, "menuitem(", "MenuItem(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMCISEND, "mcisend$(", "MCI_Send(", nullptr, nullptr)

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
