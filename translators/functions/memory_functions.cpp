// Addresses and typed reads of memory.

#include "translators/functions/function_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateADDR(const char* line) {
    return CopyString(line, 4);
}

char* TranslateLONG(const char* line) {
    return CopyString(line, 4);
}

char* TranslateWORD(const char* line) {
    return CopyString(line, 4);
}

char* TranslateBYTE(const char* line) {
    return CopyString(line, 4);
}

char* TranslateSTRING(const char* line) {
    return CopyString(line, 4);
}

char* TranslateSTRINGW(const char* line) {
    return CopyString(line, 4);
}

char* TranslateCHAR(const char* line) {
    return CopyString(line, 4);
}

char* TranslateFLOAT(const char* line) {
    return CopyString(line, 4);
}

char* TranslateTESTBIT(const char* line) {
    return CopyString(line, 4);
}
