// IF, CASE, GOTO and SELECT blocks.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// Passes lines through until its translators exist.
char* DispatchControlFlowCommands(const char* line) {
    return CopyString(line, 4);
}
