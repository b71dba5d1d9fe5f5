// Calls into Windows: external() calls any function of any DLL by name,
// sendmessage() and postmessage() send window messages, and the rest map
// one to one onto a run-time function or a Windows macro.

#include "translators/functions/function_translators.h"

#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/translation_state.h"

namespace {

// A function of USER32, KERNEL32 or GDI32 is called through its slot in
// g_Externals; any other by loading it by name.
bool BuildEXTERNAL(const CallArguments& a, std::string& out) {
    // The slot is -1 outside the translate pass, when either name is not a literal, or when the
    // DLL is none of the three; the call then takes the External form.
    const int slot = GetDllFunctionIndex(std::string(a[0]).c_str(), std::string(a[1]).c_str());
    if (slot >= 0) {
        // With slot 3, external(d,f,x) starts as Call(FN(3,d,f); both names stay in the text
        // beside the number.
        out += UseExternalStFlag ? "Call_ST(FN(" : "Call(FN(";
        out += std::to_string(slot);
        out += ',';
        out += a[0];
        out += ',';
        out += a[1];
        out += ')';
    } else {
        out += UseExternalStFlag ? "External_ST(" : "External(";
        out += a[0];
        out += ',';
        out += a[1];
    }
    // The first two arguments are already written, so the rest begin at index 2. The bracket after
    // them closes Call( or External(, as FN( was closed above.
    AppendDllArguments(out, a, 2);
    out += ')';
    return true;
}

// Reads four arguments without checking, so callers must demand exactly four. The message number
// goes out without a cast: (h,m,w,x+1) gives (HWND)h,m,(WPARAM)w,(LPARAM)(x+1).
void AppendMessage(std::string& out, const char* open, const CallArguments& a) {
    out += open;
    AppendCastArgument(out, "(HWND)", a[0]);
    out += ',';
    out += a[1];
    out += ',';
    AppendCastArgument(out, "(WPARAM)", a[2]);
    out += ',';
    AppendCastArgument(out, "(LPARAM)", a[3]);
    out += ')';
}

bool BuildSENDMESSAGE(const CallArguments& a, std::string& out) {
    AppendMessage(out, "SendMessage(", a);
    return true;
}

bool BuildPOSTMESSAGE(const CallArguments& a, std::string& out) {
    AppendMessage(out, "PostMessage(", a);
    return true;
}

}  // namespace

// At least two arguments, because BuildEXTERNAL reads a[0] and a[1] unconditionally; -1 sets no
// upper limit, since the DLL function may take any number.
char* TranslateEXTERNAL(const char* line) {
    TraceFunction("TranslateEXTERNAL()");
    return ExpandFunctionCallLists(line, "external(", 2, -1, BuildEXTERNAL);
}

// Four is both minimum and maximum, which is what AppendMessage relies on; another count leaves
// the statement unchanged with a warning.
char* TranslateSENDMESSAGE(const char* line) {
    TraceFunction("TranslateSENDMESSAGE()");
    return ExpandFunctionCallLists(line, "sendmessage(", 4, 4, BuildSENDMESSAGE);
}

char* TranslatePOSTMESSAGE(const char* line) {
    TraceFunction("TranslatePOSTMESSAGE()");
    return ExpandFunctionCallLists(line, "postmessage(", 4, 4, BuildPOSTMESSAGE);
}

// In the rows for hiword( and loword( the cast stands before the macro name and so applies to its
// result, an unsigned 16-bit WORD that becomes an int.
FUNCTION_RENAME(TranslateSENDKEY, "sendkey(", "SendKey(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSENDSTRING, "sendstring(", "SendString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSCANKEY, "scankey(", "ScanKey(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSHELLEXEC, "shellexec(", "ShellExec(", nullptr, nullptr)
FUNCTION_RENAME(TranslateWINERROR, "winerror$(", "WinErrorString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETEXITCODE, "getexitcode(", "GetExitCode(", nullptr, nullptr)
FUNCTION_RENAME(TranslateHIWORD, "hiword(", "(int)HIWORD(", nullptr, nullptr)
FUNCTION_RENAME(TranslateLOWORD, "loword(", "(int)LOWORD(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMAKELONG, "makelong(", "MAKELONG(", nullptr, nullptr)
FUNCTION_RENAME(TranslateTRACKMENU, "trackmenu(", "TrackMenu(", nullptr, nullptr)
FUNCTION_RENAME(TranslateIMPORTDLL, "importdll(", "ImportDll(", nullptr, nullptr)
FUNCTION_RENAME(TranslateIMPORTFUNC, "importfunc(", "ImportFunc(", nullptr, nullptr)
FUNCTION_RENAME(TranslateISUSERMESSAGE, "isusermessage(", "IsUserMessage(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSUBCLASSMESSAGE, "subclassmessage(", "SubClassMessage(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSETUANSWER, "setuanswer(", "SetUserAnswer(", nullptr, nullptr)
