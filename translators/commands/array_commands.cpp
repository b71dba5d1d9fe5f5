// SETSIZE and MAT.

#include "translators/commands/command_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateSETSIZE(const char* line) {
    return CopyString(line, 4);
}

char* TranslateMAT(const char* line) {
    return CopyString(line, 4);
}
