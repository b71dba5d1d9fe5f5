#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// Passes names through unchanged until the variable translators exist.
char* DecorateVariableName(const char* name, bool, bool, bool) {
    return CopyString(name, 4);
}
