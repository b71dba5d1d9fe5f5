// Drawing, picture, printing and painting commands.

#include "translators/commands/command_translators.h"

#include "engine/heap_strings.h"

// Passes lines through until its translators exist.
char* DispatchGraphicsCommands(const char* line) {
    return CopyString(line, 4);
}
