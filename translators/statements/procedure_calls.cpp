// Calls of the program's own procedures and class methods.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateProcedureCalls(const char* line) {
    return CopyString(line, 4);
}

char* TranslateProcFnCalls(const char* line) {
    return CopyString(line, 4);
}

char* TranslateMethodCalls(const char* line) {
    return CopyString(line, 4);
}
