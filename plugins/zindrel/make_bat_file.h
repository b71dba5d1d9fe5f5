// Zindrel's rewrite of make.bat on disk (make_bat_file_win32.cpp).
#pragma once

#include <string>

#include "plugins/zindrel/make_bat_editing.h"

enum class MakeBatResult { Extended, Unreadable, Unwritable, Unrepresentable };
// Reads make.bat whole and writes it anew with the user's lines around the
// old contents. A file that cannot be read is left as it is (Unreadable):
// writing it would lose the generated commands. The new text goes to a file
// beside it first and then replaces it, so a failed write leaves the old one.
// The lines and the placeholders' values go in in the command interpreter's
// code page, as make.bat is written; one holding a character it lacks
// leaves the file as it is (Unrepresentable).
MakeBatResult ExtendMakeBatFile(const std::string& path, const ZindrelCommands& commands,
                                const ZindrelPlaceholders& values);
