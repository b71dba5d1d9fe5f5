// Wait commands: waiting for input, a key, the mouse or the message loop.
// They rely on the run-time's base set and register nothing.

#include "translators/commands/command_translators.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/translation_state.h"
#include "translators/commands/command_arguments.h"
#include "translators/functions/function_translators.h"

namespace {

// In the order the list tests them.
// clang-format off
const CommandKeyword WaitKeywords[] = {
    {"waitinput", TranslateWAITINPUT},
    {"waitkey", TranslateWAITKEY},
    {"waitscan", TranslateWAITSCAN},
    {"waitmouse", TranslateWAITMOUSE},
    {"getmessage", TranslateGETMESSAGE},
    {"waitend", TranslateWAITEND},
};
// clang-format on

}  // namespace

const CommandKeywordList WaitKeywordList = {"DispatchWaitCommands", WaitKeywords,
                                            sizeof WaitKeywords / sizeof WaitKeywords[0]};

char* DispatchWaitCommands(const char* line) { return RunCommandKeywordList(line, WaitKeywords, true); }

// "waitinput t" waits at most t milliseconds: a timer wakes the wait.
// The three calls become three statements of the target file.
char* TranslateWAITINPUT(const char* line) {
    TraceFunction("TranslateWAITINPUT()");
    const char* found = FindCommandKeyword(line, "waitinput ");
    if (!found) return TranslateWholeCommand(line, "waitinput", "WaitInput()", nullptr, nullptr);

    const char* keyword = "waitinput ";
    CommandArgumentCutter cutter(found + std::char_traits<char>::length(keyword));
    std::vector<std::string_view> arguments;
    if (!CutCommandArguments(cutter, "a", line, keyword, arguments) ||
        RefusesSurplusArguments(cutter.Rest(), keyword, line)) {
        return CopyString(line, 4);
    }
    std::string out(line, static_cast<size_t>(found - line));
    out += "SetTimer_prf(";
    out += arguments[0];
    out += ")\nWaitInput()\nKillTimer_prf()";
    out += cutter.Rest();
    LineTranslatedFlag = 1;
    return MakeHeapString(out);
}

char* TranslateWAITKEY(const char* line) {
    TraceFunction("TranslateWAITKEY()");
    return TranslateWholeCommand(line, "waitkey", "WaitKey()", nullptr, nullptr);
}

char* TranslateWAITSCAN(const char* line) {
    TraceFunction("TranslateWAITSCAN()");
    return TranslateWholeCommand(line, "waitscan", "WaitScan()", nullptr, nullptr);
}

char* TranslateWAITMOUSE(const char* line) {
    TraceFunction("TranslateWAITMOUSE()");
    return TranslateWholeCommand(line, "waitmouse", "WaitMouse()", nullptr, nullptr);
}

char* TranslateGETMESSAGE(const char* line) {
    TraceFunction("TranslateGETMESSAGE()");
    return TranslateWholeCommand(line, "getmessage", "GetMessage_prf()", nullptr, nullptr);
}

char* TranslateWAITEND(const char* line) {
    TraceFunction("TranslateWAITEND()");
    return TranslateWholeCommand(line, "waitend", "WaitEnd()", nullptr, nullptr);
}
