// Miscellaneous commands: sound, timers, the end of the program, the trace
// switches, the clipboard, cursors, DDE, starting programs and the like.

#include "translators/commands/command_translators.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/translation_state.h"
#include "translators/commands/command_arguments.h"
#include "translators/functions/function_translators.h"

namespace {

// In the order the list tests them.
const CommandKeyword MiscKeywords[] = {
    {"beep", TranslateBEEP},
    {"sound ", TranslateSOUND},
    {"music ", TranslateMUSIC},
    {"play ", TranslatePLAY},
    {"playsound ", TranslatePLAYSOUND},
    {"settimer ", TranslateSETTIMER},
    {"killtimer", TranslateKILLTIMER},
    {"end", TranslateEND},
    {"progend", TranslatePROGEND},
    {"sleep ", TranslateSLEEP},
    {"randomize", TranslateRANDOMIZE},
    {"freedll ", TranslateFREEDLL},
    {"traceon", TranslateTRACEON},
    {"traceoff", TranslateTRACEOFF},
    {"messagebox ", TranslateMESSAGEBOX_cmd},
    {"clearclip", TranslateCLEARCLIP},
    {"showcursor ", TranslateSHOWCURSOR},
    {"seterrorlevel ", TranslateSETERRORLEVEL},
    {"exitwindows ", TranslateEXITWINDOWS},
    {"putclip ", TranslatePUTCLIP},
    {"winhelp ", TranslateWINHELP},
    {"useicon ", TranslateUSEICON},
    {"usecursor ", TranslateUSECURSOR},
    {"useextcursor ", TranslateUSEEXTCURSOR},
    {"useextmenu ", TranslateUSEEXTMENU},
    {"ddelink ", TranslateDDELINK},
    {"ddeexecute ", TranslateDDEEXECUTE},
    {"ddeterminate", TranslateDDETERMINATE},
    {"run ", TranslateRUN},
    {"shell ", TranslateSHELL},
    {"password ", TranslatePASSWORD},
    {"setlfn ", TranslateSETLFN},
    {"debugout ", TranslateDEBUGOUT},
    {"logout ", TranslateLOGOUT},
    {"error ", TranslateERROR},
    {"setenv ", TranslateSETENV},
};

const char DdeHeader[] = "\"pdde.h\"";
const char DdeLibrary[] = "plibdde.lib";

char* Call(const char* line, const char* keyword, const char* arguments, const char* output) {
    return TranslateCommandCall(line, {keyword, arguments, output, nullptr, nullptr});
}

char* Whole(const char* line, const char* keyword, const char* output) {
    return TranslateWholeCommand(line, keyword, output, nullptr, nullptr);
}

// The generated program has no tracing: the statement goes, with whatever
// stands behind the keyword; a CASE head before it stays.
char* DropTraceSwitch(const char* line, const char* keyword) {
    const char* found = FindCommandWord(line, keyword);
    if (!found) return CopyString(line, 4);
    return DropCommandStatement(line, found);
}

// The bare END: searched behind the first ":" (a label or CASE head in
// front of it stays for the control-flow list, so the flag is not set).
char* TranslateBareEnd(const char* line) {
    const char* colon = std::strchr(line, ':');
    const char* from = colon ? colon + 1 : line;
    const char* found = FindCommandWord(from, "end");
    if (!found) return CopyString(line, 4);
    std::string out(line, static_cast<size_t>(found - line));
    out += "End()";
    out += found + 3;
    return MakeHeapString(out);
}

}  // namespace

const CommandKeywordList MiscKeywordList = {"DispatchMiscCommands", MiscKeywords,
                                            sizeof MiscKeywords / sizeof MiscKeywords[0]};

char* DispatchMiscCommands(const char* line) { return RunCommandKeywordList(line, MiscKeywords, true); }

char* TranslateBEEP(const char* line) {
    TraceFunction("TranslateBEEP()");
    return Whole(line, "beep", "MessageBeep(MB_OK)");
}

// The duration is given in units of the old PC speaker's timer.
char* TranslateSOUND(const char* line) {
    TraceFunction("TranslateSOUND()");
    return Call(line, "sound ", "aa", "Beep(%1,(DWORD)(2.8 * (%2)))");
}

char* TranslateMUSIC(const char* line) {
    TraceFunction("TranslateMUSIC()");
    return Call(line, "music ", "a", "Music(%1)");
}

// "play a,b,c,d" gives Play(c,d,2,a,b): the two trailing arguments first,
// then the number of the leading ones and the leading ones.
char* TranslatePLAY(const char* line) {
    TraceFunction("TranslatePLAY()");
    const char* keyword = "play ";
    const char* found = FindCommandKeyword(line, keyword);
    if (!found) return CopyString(line, 4);
    CommandArgumentCutter cutter(found + std::strlen(keyword));
    std::vector<std::string_view> arguments;
    for (;;) {
        CommandArgumentCutter next = cutter;
        const std::string_view argument = next.Next();
        if (argument.empty() || next.Unclosed()) break;
        cutter = next;
        arguments.push_back(argument);
    }
    if (arguments.size() < 3) {
        ReportIncompleteCommand(keyword, line);
        return CopyString(line, 4);
    }
    const size_t leading = arguments.size() - 2;
    std::string out(line, static_cast<size_t>(found - line));
    out += "Play(";
    out += arguments[leading];
    out += ',';
    out += arguments[leading + 1];
    out += ',';
    out += std::to_string(leading);
    for (size_t i = 0; i < leading; ++i) {
        out += ',';
        out += arguments[i];
    }
    out += ')';
    out += cutter.Rest();
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

// Only the Dev-C++ compilers need the multimedia header spelt out.
char* TranslatePLAYSOUND(const char* line) {
    TraceFunction("TranslatePLAYSOUND()");
    const bool devCpp = Compiler == DEVCPP4 || Compiler == DEVCPP5;
    return TranslateCommandCall(
        line, {"playsound ", "aa", "sndPlaySound((char*)(%1),%2)", devCpp ? "<mmsystem.h>" : nullptr, nullptr});
}

char* TranslateSETTIMER(const char* line) {
    TraceFunction("TranslateSETTIMER()");
    return Call(line, "settimer ", "a", "SetTimer_prf(%1)");
}

char* TranslateKILLTIMER(const char* line) {
    TraceFunction("TranslateKILLTIMER()");
    return Whole(line, "killtimer", "KillTimer_prf()");
}

// "end n" ends with an exit code, the bare "end" without.
char* TranslateEND(const char* line) {
    TraceFunction("TranslateEND()");
    if (std::strstr(line, "end ")) {
        const char* found = FindCommandKeyword(line, "end ");
        if (!found) return CopyString(line, 4);
        return Call(line, "end ", "a", "End(%1)");
    }
    return TranslateBareEnd(line);
}

char* TranslatePROGEND(const char* line) {
    TraceFunction("TranslatePROGEND()");
    return Whole(line, "progend", "End()");
}

// A DLL has no message loop of its own to keep alive while it sleeps.
char* TranslateSLEEP(const char* line) {
    TraceFunction("TranslateSLEEP()");
    const bool dll = TheTranslationEngine && TheTranslationEngine->dllMode;
    return Call(line, "sleep ", "a", dll ? "Sleep(%1)" : "Sleep_prf(%1)");
}

char* TranslateRANDOMIZE(const char* line) {
    TraceFunction("TranslateRANDOMIZE()");
    return Whole(line, "randomize", "Randomize()");
}

char* TranslateFREEDLL(const char* line) {
    TraceFunction("TranslateFREEDLL()");
    return Call(line, "freedll ", "a", "FreeDll(%1)");
}

char* TranslateTRACEON(const char* line) {
    TraceFunction("TranslateTRACEON()");
    return DropTraceSwitch(line, "traceon");
}

char* TranslateTRACEOFF(const char* line) {
    TraceFunction("TranslateTRACEOFF()");
    return DropTraceSwitch(line, "traceoff");
}

char* TranslateMESSAGEBOX_cmd(const char* line) {
    TraceFunction("TranslateMESSAGEBOX_cmd()");
    return Call(line, "messagebox ", "aaa", "MessageBox_prf(%1,%2,%3)");
}

// Three statements of the target file.
char* TranslateCLEARCLIP(const char* line) {
    TraceFunction("TranslateCLEARCLIP()");
    return Whole(line, "clearclip", "OpenClipboard(NULL)\nEmptyClipboard()\nCloseClipboard()");
}

char* TranslateSHOWCURSOR(const char* line) {
    TraceFunction("TranslateSHOWCURSOR()");
    return Call(line, "showcursor ", "a", "ShowCursor(%1)");
}

char* TranslateSETERRORLEVEL(const char* line) {
    TraceFunction("TranslateSETERRORLEVEL()");
    return Call(line, "seterrorlevel ", "a", "SetErrorLevel(%1)");
}

char* TranslateEXITWINDOWS(const char* line) {
    TraceFunction("TranslateEXITWINDOWS()");
    return Call(line, "exitwindows ", "a", "ExitWindows_prf(%1)");
}

char* TranslatePUTCLIP(const char* line) {
    TraceFunction("TranslatePUTCLIP()");
    return Call(line, "putclip ", "a", "PutClip(%1)");
}

char* TranslateWINHELP(const char* line) {
    TraceFunction("TranslateWINHELP()");
    return Call(line, "winhelp ", "aa", "WinHelp_prf(%1,%2)");
}

char* TranslateUSEICON(const char* line) {
    TraceFunction("TranslateUSEICON()");
    return Call(line, "useicon ", "a", "UseIcon(%1)");
}

char* TranslateUSECURSOR(const char* line) {
    TraceFunction("TranslateUSECURSOR()");
    return Call(line, "usecursor ", "a", "UseCursor(%1)");
}

char* TranslateUSEEXTCURSOR(const char* line) {
    TraceFunction("TranslateUSEEXTCURSOR()");
    return Call(line, "useextcursor ", "aa", "UseExtCursor(%1,%2)");
}

char* TranslateUSEEXTMENU(const char* line) {
    TraceFunction("TranslateUSEEXTMENU()");
    return Call(line, "useextmenu ", "aa", "UseExtMenu(%1,%2)");
}

char* TranslateDDELINK(const char* line) {
    TraceFunction("TranslateDDELINK()");
    return TranslateCommandCall(line, {"ddelink ", "aa", "DDE_Link(%1,%2)", DdeHeader, DdeLibrary});
}

char* TranslateDDEEXECUTE(const char* line) {
    TraceFunction("TranslateDDEEXECUTE()");
    return TranslateCommandCall(line, {"ddeexecute ", "a", "DDE_Execute(%1)", DdeHeader, DdeLibrary});
}

char* TranslateDDETERMINATE(const char* line) {
    TraceFunction("TranslateDDETERMINATE()");
    return TranslateWholeCommand(line, "ddeterminate", "DDE_Terminate()", DdeHeader, DdeLibrary);
}

char* TranslateRUN(const char* line) {
    TraceFunction("TranslateRUN()");
    return Call(line, "run ", "a", "Run_prf(%1)");
}

char* TranslateSHELL(const char* line) {
    TraceFunction("TranslateSHELL()");
    return Call(line, "shell ", "a", "Shell_prf(%1)");
}

char* TranslatePASSWORD(const char* line) {
    TraceFunction("TranslatePASSWORD()");
    return Call(line, "password ", "a", "PassWord(%1)");
}

char* TranslateSETLFN(const char* line) {
    TraceFunction("TranslateSETLFN()");
    return Call(line, "setlfn ", "a", "SetLfn(%1)");
}

char* TranslateDEBUGOUT(const char* line) {
    TraceFunction("TranslateDEBUGOUT()");
    return Call(line, "debugout ", "aa", "DebugOut(%1,%2)");
}

char* TranslateLOGOUT(const char* line) {
    TraceFunction("TranslateLOGOUT()");
    return Call(line, "logout ", "a", "LogOut(%1)");
}

char* TranslateERROR(const char* line) {
    TraceFunction("TranslateERROR()");
    return Call(line, "error ", "aa", "RaiseError(%1,%2)");
}

char* TranslateSETENV(const char* line) {
    TraceFunction("TranslateSETENV()");
    return Call(line, "setenv ", "aa", "SetEnv(%1,%2)");
}
