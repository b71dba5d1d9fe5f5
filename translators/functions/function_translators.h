// The function translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in.
#pragma once

#include <cstdint>

// function_dispatch.cpp
// The characters that may form a name, for word tests: in function calls a
// dot ends a name ("obj.len(" is a call of len), in commands and statements
// it belongs to the name.
extern const char FunctionIdentifierCharacters[];
extern const char CommandIdentifierCharacters[];
char* DispatchMathFunctions(const char* line);
char* DispatchStringFunctions(const char* line);
char* DispatchSystemFunctions(const char* line);
char* DispatchMemoryFunctions(const char* line);
char* DispatchParameterFunctions(const char* line);
char* DispatchWindowFunctions(const char* line);
char* DispatchControlFunctions(const char* line);
char* DispatchDialogFunctions(const char* line);
char* DispatchFileFunctions(const char* line);
char* DispatchDatabaseFunctions(const char* line);
char* DispatchCreateFunctions(const char* line);

// blank_removal.cpp
char* DeleteBlanksAfterFunctions(const char* line);

// numeric_constants.cpp
// The pass: leading zeros, DEF constants, octal, binary and hexadecimal
// numbers, then stand-alone zeros as "0L". The steps keep their line too.
char* TranslateConstants(const char* line);
char* RemoveLeadingZeros(const char* line);
// Adds the prefixed names of DEF constant statements to ConstantNames.
char* TranslateDEFConstants(const char* line);
char* TranslateOctConstants(const char* line);
char* TranslateBinConstants(const char* line);
char* TranslateHexConstants(const char* line);
char* TranslateZeroConstants(const char* line);
// The C++ name of a DEF constant ("&max" -> "L_MAX"); name is kept.
char* MakeDEFConstantName(const char* name);

// call_sites.cpp
char* TranslateMacroCalls(const char* line);
char* TranslateExtFuncCalls(const char* line);
char* TranslateImportCalls(const char* line);

// comments.cpp
// "rem" in any letter case followed by a blank.
bool StartsWithRemKeyword(const char* text);
// Every comment form as a "//" comment; reads directive comments on the way.
char* TranslateComments(const char* line);
// Sets or clears the directive switches named in a directive comment. Cuts
// text in place; expects it lower-cased with single blanks.
void ParseCommentDirective(char* text);

// object_functions.cpp
char* TranslatePROCADDR(const char* line);
char* TranslateNEW(const char* line);
