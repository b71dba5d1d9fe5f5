#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// Passes the line through unchanged until the system-variable translator exists.
char* TranslateSysVars(const char* line) {
    return CopyString(line, 4);
}
