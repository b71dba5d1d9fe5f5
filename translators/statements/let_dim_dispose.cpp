// LET, DIM and DISPOSE.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateLET(const char* line) {
    return CopyString(line, 4);
}

char* TranslateDIM(const char* line) {
    return CopyString(line, 4);
}

char* TranslateDISPOSE(const char* line) {
    return CopyString(line, 4);
}
