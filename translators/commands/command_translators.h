// The command translators, listed by the file that holds them. Each takes one
// normalised statement and returns a new heap string; the caller frees the
// line it passed in.
#pragma once

#include <cstdint>

// directive_lines.cpp
// "$" directive lines: a comment, DeletedLineMarker for "$dll" (which
// switches the translation to a DLL), or a copy.
char* PreprocessDirectiveLine(const char* line);

// declaration_commands.cpp
char* DispatchDeclarationCommands(const char* line);

// with_blocks.cpp
// Both set LineTranslatedFlag and return DeletedLineMarker for their statements.
char* TranslateWITH(const char* line);
char* TranslateENDWITH(const char* line);

// array_commands.cpp
char* TranslateSETSIZE(const char* line);
char* TranslateMAT(const char* line);

// control_commands.cpp
char* DispatchControlCommands(const char* line);

// wait_commands.cpp
char* DispatchWaitCommands(const char* line);

// graphics_commands.cpp
char* DispatchGraphicsCommands(const char* line);

// window_commands.cpp
char* DispatchWindowCommands(const char* line);

// menu_commands.cpp
char* DispatchMenuCommands(const char* line);

// database_commands.cpp
char* DispatchDatabaseCommands(const char* line);

// file_commands.cpp
char* DispatchFileCommands(const char* line);

// text_commands.cpp
char* DispatchTextCommands(const char* line);

// misc_commands.cpp
char* DispatchMiscCommands(const char* line);
char* TranslateTRACEON(const char* line);
char* TranslateTRACEOFF(const char* line);
