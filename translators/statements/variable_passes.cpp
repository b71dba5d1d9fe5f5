#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// Passes the line through unchanged until the variable translators exist.
char* TranslateVariables(const char* line) {
    return CopyString(line, 4);
}
