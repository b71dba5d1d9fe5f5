// String operators, conversions and the plain string functions.

#include "translators/functions/function_translators.h"

#include "engine/heap_strings.h"

// These pass lines through until their translators exist.
char* TranslateLEN(const char* line) {
    return CopyString(line, 4);
}

char* TranslateEQU_str(const char* line) {
    return CopyString(line, 4);
}

char* TranslateNEQ_str(const char* line) {
    return CopyString(line, 4);
}

char* TranslateGT_str(const char* line) {
    return CopyString(line, 4);
}

char* TranslateLT_str(const char* line) {
    return CopyString(line, 4);
}

char* TranslateADD_str(const char* line) {
    return CopyString(line, 4);
}

char* TranslateTRIM(const char* line) {
    return CopyString(line, 4);
}

char* TranslateTRANSLATE(const char* line) {
    return CopyString(line, 4);
}

char* TranslateUPPER(const char* line) {
    return CopyString(line, 4);
}

char* TranslateLOWER(const char* line) {
    return CopyString(line, 4);
}

char* TranslateANSITOOEM(const char* line) {
    return CopyString(line, 4);
}

char* TranslateOEMTOANSI(const char* line) {
    return CopyString(line, 4);
}

char* TranslateBIN(const char* line) {
    return CopyString(line, 4);
}

char* TranslateHEX(const char* line) {
    return CopyString(line, 4);
}

char* TranslateOCT(const char* line) {
    return CopyString(line, 4);
}

char* TranslateLEFT(const char* line) {
    return CopyString(line, 4);
}

char* TranslateRIGHT(const char* line) {
    return CopyString(line, 4);
}

char* TranslateMID(const char* line) {
    return CopyString(line, 4);
}

char* TranslateDEL(const char* line) {
    return CopyString(line, 4);
}

char* TranslateSPACE(const char* line) {
    return CopyString(line, 4);
}

char* TranslateINS(const char* line) {
    return CopyString(line, 4);
}

char* TranslateSUBSTR(const char* line) {
    return CopyString(line, 4);
}

char* TranslateMKSTR(const char* line) {
    return CopyString(line, 4);
}

char* TranslateINSTR(const char* line) {
    return CopyString(line, 4);
}

char* TranslateSTR(const char* line) {
    return CopyString(line, 4);
}

char* TranslateCHR(const char* line) {
    return CopyString(line, 4);
}

char* TranslateVAL(const char* line) {
    return CopyString(line, 4);
}

char* TranslateORD(const char* line) {
    return CopyString(line, 4);
}

char* TranslateDTOC(const char* line) {
    return CopyString(line, 4);
}

char* TranslateCTOD(const char* line) {
    return CopyString(line, 4);
}

char* TranslateFORMAT(const char* line) {
    return CopyString(line, 4);
}
