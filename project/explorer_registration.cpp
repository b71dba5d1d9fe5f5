/*
 * Turns the argument line of the elevated copy into a verb and builds the command and icon texts
 * for the registry, each from the one path that ProgramFile puts together.
 */
#include "project/explorer_registration.h"

#include <cstring>

namespace {

bool BeginsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

std::string ProgramFile(const std::string& folder) { return folder + "\\Quorvantix.exe"; }

}  // namespace

AdminVerb ParseAdminCommandLine(const char* line) {
    // Case and blanks count: "Admin shell add" gives None, while "admin shell  add" with two
    // blanks gets past both prefixes and ends as Unknown.
    if (!line || !BeginsWith(line, "admin ")) return AdminVerb::None;
    const char* verb = line + 6;
    if (BeginsWith(verb, "shell ")) {
        if (BeginsWith(verb + 6, "add")) return AdminVerb::AddShellVerb;
        if (BeginsWith(verb + 6, "remove")) return AdminVerb::RemoveShellVerb;
        return AdminVerb::Unknown;
    }
    if (BeginsWith(verb, "registertype")) return AdminVerb::RegisterProjectFileType;
    return AdminVerb::Unknown;
}

std::string ShellVerbCommand(const std::string& folder) { return "\"" + ProgramFile(folder) + "\" -f \"%1\""; }

std::string OpenProjectCommand(const std::string& folder) { return "\"" + ProgramFile(folder) + "\" -p \"%1\""; }

std::string ProjectFileIcon(const std::string& folder) { return ProgramFile(folder) + ",1"; }
