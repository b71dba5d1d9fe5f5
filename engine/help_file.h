// The help file in the program's folder and the note shown when it cannot
// be opened, for the program's own Help buttons and those of its plug-ins.
#pragma once

#include <string>

// folder\help\Quorvantix.chm
std::string HelpFileIn(const std::string& folder);

// What the user is told instead of the help: the file is not there
// (installed false), or HTML Help is missing from the system
std::string HelpNotShownNote(const std::string& helpFile, bool installed);
