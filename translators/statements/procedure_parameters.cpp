// PARAMETERS.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// Passes lines through until its translators exist.
char* TranslatePARAMETERS(const char* line) {
    return CopyString(line, 4);
}
