// Object, procedure-address and remaining functions.

#include "translators/functions/function_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslatePROCADDR(const char* line) {
    return CopyString(line, 4);
}

char* TranslateNEW(const char* line) {
    return CopyString(line, 4);
}
