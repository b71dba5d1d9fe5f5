// Wait commands: waiting for input, a key, the mouse or the message loop.

#include "translators/commands/command_translators.h"

#include "translators/commands/command_arguments.h"

namespace {

// In the order the list tests them.
const CommandKeyword WaitKeywords[] = {
    {"waitinput", TranslateWAITINPUT},
    {"waitkey", TranslateWAITKEY},
    {"waitscan", TranslateWAITSCAN},
    {"waitmouse", TranslateWAITMOUSE},
    {"getmessage", TranslateGETMESSAGE},
    {"waitend", TranslateWAITEND},
};

}  // namespace

char* DispatchWaitCommands(const char* line) {
    return RunCommandKeywordList(line, WaitKeywords, true);
}
