// What the program writes into the Explorer's registry and the command
// lines of its elevated copy: the registered command texts (the program's
// path always in quotes, so that a folder with blanks neither breaks the
// command nor starts another program) and the "admin " verbs. The registry
// work itself is app/explorer_registration_win32.cpp.
#pragma once

#include <string>

// The verb on .prf files, and the project file type.
constexpr char ShellVerbName[] = "Mit Quorvantix &übersetzen";
constexpr char ProjectFileTypeName[] = "Quorvantix-Projekt";
constexpr char DefaultProfanProgId[] = "Profan";

enum class AdminVerb { None, AddShellVerb, RemoveShellVerb, RegisterProjectFileType, Unknown };

// None for a line that does not begin "admin "; the verbs are matched as
// prefixes ("admin shell add" followed by more letters still adds).
AdminVerb ParseAdminCommandLine(const char* line);

// folder: the program's folder, without a final separator.
std::string ShellVerbCommand(const std::string& folder);
std::string OpenProjectCommand(const std::string& folder);
std::string ProjectFileIcon(const std::string& folder);
