// Wait commands.

#include "translators/commands/command_translators.h"

#include "engine/heap_strings.h"

// Passes lines through until its translators exist.
char* DispatchWaitCommands(const char* line) {
    return CopyString(line, 4);
}
