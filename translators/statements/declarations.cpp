// DECLARE and VAR.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateDECLARE(const char* line, int /*emit*/) {
    return CopyString(line, 4);
}

char* TranslateVAR(const char* line, int /*emit*/) {
    return CopyString(line, 4);
}
