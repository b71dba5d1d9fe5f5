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

// A header name carries its own delimiters: quotes inside the string here, angle brackets in the
// "<mmsystem.h>" of TranslatePLAYSOUND. A new name has to bring them too.
const char DdeHeader[] = "\"pdde.h\"";
const char DdeLibrary[] = "plibdde.lib";

// The duration is given in units of the old PC speaker's timer.
const CommandCall SoundCall = {"sound ", "aa", "Beep(%1,(DWORD)(2.8 * (%2)))", nullptr, nullptr};
const CommandCall MusicCall = {"music ", "a", "Music(%1)", nullptr, nullptr};
const CommandCall SetTimerCall = {"settimer ", "a", "SetTimer_prf(%1)", nullptr, nullptr};
const CommandCall FreeDllCall = {"freedll ", "a", "FreeDll(%1)", nullptr, nullptr};
const CommandCall MessageBoxCall = {"messagebox ", "aaa", "MessageBox_prf(%1,%2,%3)", nullptr, nullptr};
// Windows keeps a display count for ShowCursor, not an on/off switch, and shows the cursor while
// the count is zero or more. Starting from 0, two calls with 0 give -2; one call with 1 gives -1
// and the cursor is still hidden, and only the second brings it back.
const CommandCall ShowCursorCall = {"showcursor ", "a", "ShowCursor(%1)", nullptr, nullptr};
const CommandCall SetErrorLevelCall = {"seterrorlevel ", "a", "SetErrorLevel(%1)", nullptr, nullptr};
const CommandCall ExitWindowsCall = {"exitwindows ", "a", "ExitWindows_prf(%1)", nullptr, nullptr};
const CommandCall PutClipCall = {"putclip ", "a", "PutClip(%1)", nullptr, nullptr};
const CommandCall WinHelpCall = {"winhelp ", "aa", "WinHelp_prf(%1,%2)", nullptr, nullptr};
const CommandCall UseIconCall = {"useicon ", "a", "UseIcon(%1)", nullptr, nullptr};
const CommandCall UseCursorCall = {"usecursor ", "a", "UseCursor(%1)", nullptr, nullptr};
const CommandCall UseExtCursorCall = {"useextcursor ", "aa", "UseExtCursor(%1,%2)", nullptr, nullptr};
const CommandCall UseExtMenuCall = {"useextmenu ", "aa", "UseExtMenu(%1,%2)", nullptr, nullptr};
// The last two fields request the DDE header and library when the statement is translated, so a
// source without DDE statements does not pull them in through these entries.
const CommandCall DdeLinkCall = {"ddelink ", "aa", "DDE_Link(%1,%2)", DdeHeader, DdeLibrary};
const CommandCall DdeExecuteCall = {"ddeexecute ", "a", "DDE_Execute(%1)", DdeHeader, DdeLibrary};
const CommandCall RunCall = {"run ", "a", "Run_prf(%1)", nullptr, nullptr};
const CommandCall ShellCall = {"shell ", "a", "Shell_prf(%1)", nullptr, nullptr};
const CommandCall PasswordCall = {"password ", "a", "PassWord(%1)", nullptr, nullptr};
const CommandCall SetLfnCall = {"setlfn ", "a", "SetLfn(%1)", nullptr, nullptr};
const CommandCall DebugOutCall = {"debugout ", "aa", "DebugOut(%1,%2)", nullptr, nullptr};
const CommandCall LogOutCall = {"logout ", "a", "LogOut(%1)", nullptr, nullptr};
const CommandCall ErrorCall = {"error ", "aa", "RaiseError(%1,%2)", nullptr, nullptr};
const CommandCall SetEnvCall = {"setenv ", "aa", "SetEnv(%1,%2)", nullptr, nullptr};

// The generated program has no tracing: the statement goes, with whatever
// stands behind the keyword; a CASE head before it stays.
char* DropTraceSwitch(const char* line, const char* keyword) {
    // The result points into line, and DropCommandStatement receives both, so the search must run
    // on this very string and not on a copy of it.
    const char* found = FindCommandWord(line, keyword);
    // A line without the keyword still comes back as a new string, so the caller can treat the
    // result the same way in both cases.
    if (!found) return CopyString(line, 4);
    return DropCommandStatement(line, found);
}

// The bare END: searched behind the first ":" (a label or CASE head in
// front of it stays for the control-flow list, so the flag is not set).
char* TranslateBareEnd(const char* line) {
    // Only the first colon counts. A label that is itself spelled "end:" is stepped over this way
    // and not taken for the command.
    const char* colon = std::strchr(line, ':');
    const char* from = colon ? colon + 1 : line;
    const char* found = FindCommandWord(from, "end");
    if (!found) return CopyString(line, 4);
    // The length is measured from the start of line, not from the place the search began, so the
    // label is kept. In "done: end" the keyword is found at offset 6, the prefix is "done: " and
    // the result is "done: End()".
    std::string out(line, static_cast<size_t>(found - line));
    out += "End()";
    // 3 is the length of "end"; whatever follows the keyword is carried over unchanged.
    out += found + 3;
    return MakeHeapString(out);
}

}  // namespace

// Several keywords are the tail or the beginning of another: "end" closes "progend", "sound "
// closes "playsound ", and "play " differs from "playsound " only by its blank. When adding a row,
// check it against its neighbours and keep the blank on keywords that take arguments.
const CommandKeywordList MiscKeywordList = {"DispatchMiscCommands", MiscKeywords,
                                            sizeof MiscKeywords / sizeof MiscKeywords[0]};

char* DispatchMiscCommands(const char* line) { return RunCommandKeywordList(line, MiscKeywords, true); }

char* TranslateBEEP(const char* line) {
    TraceFunction("TranslateBEEP()");
    return TranslateWholeCommand(line, "beep", "MessageBeep(MB_OK)", nullptr, nullptr);
}

char* TranslateSOUND(const char* line) { return TranslateTracedCall("TranslateSOUND()", line, SoundCall); }
char* TranslateMUSIC(const char* line) { return TranslateTracedCall("TranslateMUSIC()", line, MusicCall); }

// "play a,b,c,d" gives Play(c,d,2,a,b): the two trailing arguments first,
// then the number of the leading ones and the leading ones.
char* TranslatePLAY(const char* line) {
    TraceFunction("TranslatePLAY()");
    const char* keyword = "play ";
    const char* found = FindCommandKeyword(line, keyword);
    if (!found) return CopyString(line, 4);
    // The keyword's length includes its blank, so cutting starts five characters past the find, at
    // the first argument.
    CommandArgumentCutter cutter(found + std::strlen(keyword));
    const std::vector<std::string_view> arguments = CutArgumentsUpToEmpty(cutter);
    // An empty argument ends the list: what follows it would stay behind the call.
    if (arguments.size() < 3 || StartsWithStrayClose(cutter.Rest()) || RestHoldsEmptyArgument(cutter.Rest().data())) {
        // The report names the keyword and the line, and the line then goes back untranslated with
        // LineTranslatedFlag left as it was.
        ReportIncompleteCommand(keyword, line);
        return CopyString(line, 4);
    }
    // The test above guarantees at least three arguments, so this unsigned subtraction cannot wrap
    // and at least one leading argument remains. The shortest form, "play a,b,c", gives
    // Play(b,c,1,a).
    const size_t leading = arguments.size() - 2;
    std::string out(line, static_cast<size_t>(found - line));
    out += "Play(";
    out += arguments[leading];
    out += ',';
    out += arguments[leading + 1];
    out += ',';
    // The count stands directly before the list it describes. For "play 1,2,3,4,5" there are five
    // arguments, leading is 3, and the text becomes Play(4,5,3,1,2,3).
    out += std::to_string(leading);
    for (size_t i = 0; i < leading; ++i) {
        out += ',';
        out += arguments[i];
    }
    out += ')';
    // Text the cutter did not consume follows the closing bracket, so the remainder of the line is
    // not lost.
    out += cutter.Rest();
    // Set only once the call has been built; both early returns leave the flag alone, so a
    // rejected line does not count as translated.
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

// Only the Dev-C++ compilers need the multimedia header spelt out.
char* TranslatePLAYSOUND(const char* line) {
    TraceFunction("TranslatePLAYSOUND()");
    const bool devCpp = Compiler == DEVCPP4 || Compiler == DEVCPP5;
    // The entry is built on each call and not kept as a constant like the others, because its
    // header field depends on the compiler setting. Null means no header is requested.
    return TranslateCommandCall(
        line, {"playsound ", "aa", "sndPlaySound((char*)(%1),%2)", devCpp ? "<mmsystem.h>" : nullptr, nullptr});
}

char* TranslateSETTIMER(const char* line) { return TranslateTracedCall("TranslateSETTIMER()", line, SetTimerCall); }

char* TranslateKILLTIMER(const char* line) {
    TraceFunction("TranslateKILLTIMER()");
    return TranslateWholeCommand(line, "killtimer", "KillTimer_prf()", nullptr, nullptr);
}

// "end n" ends with an exit code, the bare "end" without.
char* TranslateEND(const char* line) {
    TraceFunction("TranslateEND()");
    // This is a plain substring test, so it also hits words that merely finish in "end", such as
    // "append x". It only chooses the branch; the stricter search below decides whether a command
    // is really there.
    if (std::strstr(line, "end ")) {
        const char* found = FindCommandKeyword(line, "end ");
        // A hit inside another word ends here with an unchanged copy. Lines containing "end " do
        // not go on to TranslateBareEnd.
        if (!found) return CopyString(line, 4);
        // The pointer found above served only as a test: the builder is given the whole line and
        // the keyword again.
        return TranslateCommandCall(line, {"end ", "a", "End(%1)", nullptr, nullptr});
    }
    return TranslateBareEnd(line);
}

char* TranslatePROGEND(const char* line) {
    TraceFunction("TranslatePROGEND()");
    // Gives the same text as the bare END, but goes through the whole-command helper and not
    // through the colon search of TranslateBareEnd.
    return TranslateWholeCommand(line, "progend", "End()", nullptr, nullptr);
}

// A DLL has no message loop of its own to keep alive while it sleeps.
char* TranslateSLEEP(const char* line) {
    TraceFunction("TranslateSLEEP()");
    // The engine pointer is tested first, so with no engine set the code falls back to the form
    // for ordinary programs, Sleep_prf.
    const bool dll = TheTranslationEngine && TheTranslationEngine->dllMode;
    return TranslateCommandCall(line, {"sleep ", "a", dll ? "Sleep(%1)" : "Sleep_prf(%1)", nullptr, nullptr});
}

char* TranslateRANDOMIZE(const char* line) {
    TraceFunction("TranslateRANDOMIZE()");
    return TranslateWholeCommand(line, "randomize", "Randomize()", nullptr, nullptr);
}

char* TranslateFREEDLL(const char* line) { return TranslateTracedCall("TranslateFREEDLL()", line, FreeDllCall); }

char* TranslateTRACEON(const char* line) {
    TraceFunction("TranslateTRACEON()");
    // The two switches differ only in their keyword; on and off are both removed from the output,
    // so neither leaves a call behind.
    return DropTraceSwitch(line, "traceon");
}

char* TranslateTRACEOFF(const char* line) {
    TraceFunction("TranslateTRACEOFF()");
    return DropTraceSwitch(line, "traceoff");
}

char* TranslateMESSAGEBOX_cmd(const char* line) {
    return TranslateTracedCall("TranslateMESSAGEBOX_cmd()", line, MessageBoxCall);
}

// Three statements of the target file.
char* TranslateCLEARCLIP(const char* line) {
    TraceFunction("TranslateCLEARCLIP()");
    // The order is fixed by Windows: the clipboard must be open before it can be emptied, and it
    // stays blocked for other programs until it is closed. Opening with NULL leaves it without an
    // owner window, which is enough for emptying. The line breaks separate the three statements.
    return TranslateWholeCommand(line, "clearclip", "OpenClipboard(NULL)\nEmptyClipboard()\nCloseClipboard()", nullptr,
                                 nullptr);
}

char* TranslateSHOWCURSOR(const char* line) {
    return TranslateTracedCall("TranslateSHOWCURSOR()", line, ShowCursorCall);
}
char* TranslateSETERRORLEVEL(const char* line) {
    return TranslateTracedCall("TranslateSETERRORLEVEL()", line, SetErrorLevelCall);
}
char* TranslateEXITWINDOWS(const char* line) {
    return TranslateTracedCall("TranslateEXITWINDOWS()", line, ExitWindowsCall);
}
char* TranslatePUTCLIP(const char* line) { return TranslateTracedCall("TranslatePUTCLIP()", line, PutClipCall); }
char* TranslateWINHELP(const char* line) { return TranslateTracedCall("TranslateWINHELP()", line, WinHelpCall); }
char* TranslateUSEICON(const char* line) { return TranslateTracedCall("TranslateUSEICON()", line, UseIconCall); }
char* TranslateUSECURSOR(const char* line) { return TranslateTracedCall("TranslateUSECURSOR()", line, UseCursorCall); }
char* TranslateUSEEXTCURSOR(const char* line) {
    return TranslateTracedCall("TranslateUSEEXTCURSOR()", line, UseExtCursorCall);
}
char* TranslateUSEEXTMENU(const char* line) {
    return TranslateTracedCall("TranslateUSEEXTMENU()", line, UseExtMenuCall);
}
char* TranslateDDELINK(const char* line) { return TranslateTracedCall("TranslateDDELINK()", line, DdeLinkCall); }
char* TranslateDDEEXECUTE(const char* line) {
    return TranslateTracedCall("TranslateDDEEXECUTE()", line, DdeExecuteCall);
}

char* TranslateDDETERMINATE(const char* line) {
    TraceFunction("TranslateDDETERMINATE()");
    // Without an entry to carry them, the header and library are passed by hand; they must stay
    // the same pair that DdeLinkCall and DdeExecuteCall use.
    return TranslateWholeCommand(line, "ddeterminate", "DDE_Terminate()", DdeHeader, DdeLibrary);
}

char* TranslateRUN(const char* line) { return TranslateTracedCall("TranslateRUN()", line, RunCall); }
char* TranslateSHELL(const char* line) { return TranslateTracedCall("TranslateSHELL()", line, ShellCall); }
char* TranslatePASSWORD(const char* line) { return TranslateTracedCall("TranslatePASSWORD()", line, PasswordCall); }
char* TranslateSETLFN(const char* line) { return TranslateTracedCall("TranslateSETLFN()", line, SetLfnCall); }
char* TranslateDEBUGOUT(const char* line) { return TranslateTracedCall("TranslateDEBUGOUT()", line, DebugOutCall); }
char* TranslateLOGOUT(const char* line) { return TranslateTracedCall("TranslateLOGOUT()", line, LogOutCall); }
// The generated name differs from the keyword here: "error " becomes RaiseError with two
// arguments. The name in the entry is what the run-time library has to provide.
char* TranslateERROR(const char* line) { return TranslateTracedCall("TranslateERROR()", line, ErrorCall); }
char* TranslateSETENV(const char* line) { return TranslateTracedCall("TranslateSETENV()", line, SetEnvCall); }
