// Typed memory writes and the arithmetic statements.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateLONG_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateWORD_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateBYTE_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateFLOAT_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateSTRING_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateSTRINGW_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateCHAR_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateADD_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateSUB_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateINC(const char* line) {
    return CopyString(line, 4);
}

char* TranslateDEC(const char* line) {
    return CopyString(line, 4);
}
