// Miscellaneous commands: sound, timers, the end of the program, the trace
// switches, the clipboard, cursors, DDE, starting programs and the like.

#include "translators/commands/command_translators.h"

#include <cstring>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/line_translation.h"
#include "engine/markers.h"
#include "translators/commands/command_arguments.h"
#include "translators/functions/function_translators.h"

namespace {

// The generated program has no tracing: the statement goes, with whatever
// stands behind the keyword; a CASE head before it stays.
char* DropTraceSwitch(const char* line, const char* keyword) {
    const char* found = FindCommandWord(line, keyword);
    if (!found) return CopyString(line, 4);
    return DropCommandStatement(line, found);
}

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

}  // namespace

char* DispatchMiscCommands(const char* line) {
    return RunCommandKeywordList(line, MiscKeywords, true);
}

char* TranslateTRACEON(const char* line) {
    TraceFunction("TranslateTRACEON()");
    return DropTraceSwitch(line, "traceon");
}

char* TranslateTRACEOFF(const char* line) {
    TraceFunction("TranslateTRACEOFF()");
    return DropTraceSwitch(line, "traceoff");
}
