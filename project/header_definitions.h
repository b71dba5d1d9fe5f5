// Header definitions: the names of ogl.dat and the source's $H files, and
// the replacement of their tilde references (header_definitions.cpp).
#pragma once

#include <cstddef>
#include <map>
#include <string>

// Name in capitals without blanks (it may end in "(") -> definition text.
// A name keeps its first definition. Emptied by ReadHeaderFiles at its start
// and by FinishBuild; ResolveHeaderReference adds names it looks up in vain,
// with an empty definition. The syntax checker reads it too.
extern std::map<std::string, std::string> HeaderDefinitionMap;

// One line of a header file into the map: blanks trimmed, cut at the first
// apostrophe; name before the first "=", definition up to the first ";".
// Lines without "=" or without a name are ignored.
void AddHeaderDefinitionLine(const std::string& line);

// Longest text the references of one statement may resolve to (a statement's
// limit), and most definition text they may bring in on the way (references
// to empty definitions grow the work, not the result).
constexpr size_t MaxResolvedStatementLength = 32767;
constexpr size_t MaxHeaderExpansionWork = size_t{1} << 18;
