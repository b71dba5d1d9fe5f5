// Letter case in the ANSI code page 1252, the same on every platform (the
// "English" locale's table on Windows); <ctype.h> is never fed a negative char.
#pragma once

// StartsWithNoCase and the other text tests live in text_predicates.h.
#include "engine/text_predicates.h"

#include <string>

unsigned char ToLowerCp1252(unsigned char c);
unsigned char ToUpperCp1252(unsigned char c);
// Lower-cases text in place and returns it.
char* LowerCaseCp1252(char* text);
// The Unicode character of a code-page-1252 byte (the five unassigned bytes
// 81, 8D, 8F, 90 and 9D map to the control characters of the same value, as
// Windows converts them).
unsigned short Cp1252ToUnicode(unsigned char c);
// A UTF-8 text in code page 1252 into out; false (out unfinished) when it is
// no valid UTF-8 or holds a character the code page lacks.
bool Utf8ToCp1252(const std::string& utf8, std::string& out);
