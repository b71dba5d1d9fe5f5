// Numeric constants.

#include "translators/functions/function_translators.h"

#include "engine/heap_strings.h"

// Passes lines through until its translators exist.
char* TranslateConstants(const char* line) {
    return CopyString(line, 4);
}
