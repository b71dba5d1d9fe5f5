// The per-statement rewrite chain: TranslateLine for pass 2, CollectLineInfo
// for pass 1.
#pragma once

#include <cstdint>

// Set by a translator that has handled the statement; cleared by
// TranslateLine before its passes run.
extern uint8_t LineTranslatedFlag;

// New heap string with the C++ of one statement; statement is kept.
char* TranslateLine(const char* statement, bool lowerCase);
// Pass 1: registers declarations, procedures, structures and DEF names.
void CollectLineInfo(const char* statement);
