// Calls of DEF macros, DEF external functions and imported DLL functions.

#include "translators/functions/function_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateMacroCalls(const char* line) {
    return CopyString(line, 4);
}

char* TranslateExtFuncCalls(const char* line) {
    return CopyString(line, 4);
}

char* TranslateImportCalls(const char* line) {
    return CopyString(line, 4);
}
