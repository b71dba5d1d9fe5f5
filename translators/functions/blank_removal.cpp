// Removal of the blanks between a function name and its "(".

#include "translators/functions/function_translators.h"

#include "engine/heap_strings.h"

// Passes lines through until its translators exist.
char* DeleteBlanksAfterFunctions(const char* line) {
    return CopyString(line, 4);
}
