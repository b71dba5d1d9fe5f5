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
    const int slot = GetDllFunctionIndex(std::string(a[0]).c_str(), std::string(a[1]).c_str());
    if (slot >= 0) {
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
    AppendDllArguments(out, a, 2);
    out += ')';
    return true;
}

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

char* TranslateEXTERNAL(const char* line) {
    TraceFunction("TranslateEXTERNAL()");
    return ExpandFunctionCallLists(line, "external(", 2, -1, BuildEXTERNAL);
}

char* TranslateSENDMESSAGE(const char* line) {
    TraceFunction("TranslateSENDMESSAGE()");
    return ExpandFunctionCallLists(line, "sendmessage(", 4, 4, BuildSENDMESSAGE);
}

char* TranslatePOSTMESSAGE(const char* line) {
    TraceFunction("TranslatePOSTMESSAGE()");
    return ExpandFunctionCallLists(line, "postmessage(", 4, 4, BuildPOSTMESSAGE);
}

char* TranslateSENDKEY(const char* line) {
    TraceFunction("TranslateSENDKEY()");
    return RenameFunctionCalls(line, "sendkey(", "SendKey(", nullptr, nullptr);
}

char* TranslateSENDSTRING(const char* line) {
    TraceFunction("TranslateSENDSTRING()");
    return RenameFunctionCalls(line, "sendstring(", "SendString(", nullptr, nullptr);
}

char* TranslateSCANKEY(const char* line) {
    TraceFunction("TranslateSCANKEY()");
    return RenameFunctionCalls(line, "scankey(", "ScanKey(", nullptr, nullptr);
}

char* TranslateSHELLEXEC(const char* line) {
    TraceFunction("TranslateSHELLEXEC()");
    return RenameFunctionCalls(line, "shellexec(", "ShellExec(", nullptr, nullptr);
}

char* TranslateWINERROR(const char* line) {
    TraceFunction("TranslateWINERROR()");
    return RenameFunctionCalls(line, "winerror$(", "WinErrorString(", nullptr, nullptr);
}

char* TranslateGETEXITCODE(const char* line) {
    TraceFunction("TranslateGETEXITCODE()");
    return RenameFunctionCalls(line, "getexitcode(", "GetExitCode(", nullptr, nullptr);
}

char* TranslateHIWORD(const char* line) {
    TraceFunction("TranslateHIWORD()");
    return RenameFunctionCalls(line, "hiword(", "(int)HIWORD(", nullptr, nullptr);
}

char* TranslateLOWORD(const char* line) {
    TraceFunction("TranslateLOWORD()");
    return RenameFunctionCalls(line, "loword(", "(int)LOWORD(", nullptr, nullptr);
}

char* TranslateMAKELONG(const char* line) {
    TraceFunction("TranslateMAKELONG()");
    return RenameFunctionCalls(line, "makelong(", "MAKELONG(", nullptr, nullptr);
}

char* TranslateTRACKMENU(const char* line) {
    TraceFunction("TranslateTRACKMENU()");
    return RenameFunctionCalls(line, "trackmenu(", "TrackMenu(", nullptr, nullptr);
}

char* TranslateIMPORTDLL(const char* line) {
    TraceFunction("TranslateIMPORTDLL()");
    return RenameFunctionCalls(line, "importdll(", "ImportDll(", nullptr, nullptr);
}

char* TranslateIMPORTFUNC(const char* line) {
    TraceFunction("TranslateIMPORTFUNC()");
    return RenameFunctionCalls(line, "importfunc(", "ImportFunc(", nullptr, nullptr);
}

char* TranslateISUSERMESSAGE(const char* line) {
    TraceFunction("TranslateISUSERMESSAGE()");
    return RenameFunctionCalls(line, "isusermessage(", "IsUserMessage(", nullptr, nullptr);
}

char* TranslateSUBCLASSMESSAGE(const char* line) {
    TraceFunction("TranslateSUBCLASSMESSAGE()");
    return RenameFunctionCalls(line, "subclassmessage(", "SubClassMessage(", nullptr, nullptr);
}

char* TranslateSETUANSWER(const char* line) {
    TraceFunction("TranslateSETUANSWER()");
    return RenameFunctionCalls(line, "setuanswer(", "SetUserAnswer(", nullptr, nullptr);
}
