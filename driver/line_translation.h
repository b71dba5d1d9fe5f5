// The per-statement rewrite chain: TranslateLine for pass 2, CollectLineInfo
// for pass 1.
#pragma once

#include <cstdint>

#include "engine/translation_state.h"  // LineTranslatedFlag

// New heap string with the C++ of one statement; statement is kept.
char* TranslateLine(const char* statement, bool lowerCase);
// The normalisation a statement gets between setting its comment aside and
// the passes: tabs and 0xA0 as spaces, runs of spaces collapsed, no blanks
// around "," and ";" nor inside "(" and ")", lower case (when asked), "@"
// removed except in class and struct lines, no blank between a function
// name and its "(", umlauts spelled out. Takes over text.
char* NormaliseStatement(char* text, bool lowerCase);
// Pass 1: registers declarations, procedures, structures and DEF names.
void CollectLineInfo(const char* statement);
