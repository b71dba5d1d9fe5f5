// The statement translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in.
#pragma once

#include <cstdint>

// procedure_definitions.cpp
// The C++ spelling of a procedure name's suffix and separator characters;
// takes over name (ReplaceAll's ownership).
char* ReplaceTypeSuffixes(char* name);

// variable_names.cpp
// The generated C++ name of a variable; name is kept.
char* DecorateVariableName(const char* name, bool declaring, bool indexed, bool noPointerWrap);

// variable_passes.cpp
// The variables of a line as C++; line is kept.
char* TranslateVariables(const char* line);

// system_variables.cpp
// The system variables of a line as run-time calls; line is kept.
char* TranslateSysVars(const char* line);
