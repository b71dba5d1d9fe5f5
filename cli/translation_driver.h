// The translation step of a build on one prepared source (what the include
// pass writes): both passes of the engine and the target file, driven as a
// build drives them. Shared by qvx-translate and the fuzz targets; the caller
// sets the settings and ProgramDirectory first.
#pragma once

#include <cstdint>

// Physical lines of the prepared source, as the build counts them; -1 when
// the file cannot be read.
int32_t CountSourceLines(const char* path);

// Copies dir into ProgramDirectory, whose data folder the engine reads; false
// (told on stderr) when it does not fit.
bool SetProgramDirectory(const char* dir);

// Translates sourcePath into targetPath: 0 done, 1 the engine reported a
// failure to the user, 2 a path too long (told on stderr). The exit codes of
// qvx-translate.
int TranslatePreparedSource(const char* sourcePath, const char* targetPath);
