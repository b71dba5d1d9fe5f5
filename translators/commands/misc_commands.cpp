// Miscellaneous commands: sound, timers, the end of the program, the trace
// switches, the clipboard, cursors, DDE, starting programs and the like.

#include "translators/commands/command_translators.h"

#include <cstring>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/line_translation.h"
#include "engine/markers.h"
#include "translators/functions/function_translators.h"

namespace {

// The generated program has no tracing: the whole statement goes, with
// whatever stands before or behind the keyword.
char* DropTraceSwitch(const char* line, const char* keyword) {
    const char* found = std::strstr(line, keyword);
    if (!found || (found != line && std::strchr(CommandIdentifierCharacters, found[-1]))) {
        return CopyString(line, 4);
    }
    LineTranslatedFlag = 1;
    return CopyString(DeletedLineMarker, 4);
}

}  // namespace

// Passes lines through until its translators exist.
char* DispatchMiscCommands(const char* line) {
    return CopyString(line, 4);
}

char* TranslateTRACEON(const char* line) {
    TraceFunction("TranslateTRACEON()");
    return DropTraceSwitch(line, "traceon");
}

char* TranslateTRACEOFF(const char* line) {
    TraceFunction("TranslateTRACEOFF()");
    return DropTraceSwitch(line, "traceoff");
}
