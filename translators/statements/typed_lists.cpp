// The typed DIM and LIST statements of the run-time lists, and CLEAR.

#include "translators/statements/statement_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateDIM_dbl(const char* line) {
    return CopyString(line, 4);
}

char* TranslateDIM_str(const char* line) {
    return CopyString(line, 4);
}

char* TranslateDIM_int(const char* line) {
    return CopyString(line, 4);
}

char* TranslateDIM_lng(const char* line) {
    return CopyString(line, 4);
}

char* TranslateLIST_dbl_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateLIST_str_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateLIST_int_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateLIST_lng_cmd(const char* line) {
    return CopyString(line, 4);
}

char* TranslateCLEAR(const char* line) {
    return CopyString(line, 4);
}
