// STRUCT and CLASS definitions.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateSTRUCT(const char* line) {
    return CopyString(line, 4);
}

char* TranslateCLASS(const char* line) {
    return CopyString(line, 4);
}
