// The flags of a precompile, read from the Makefile template as make reads
// its variables, so that the header is made with what the compiles get.
#include "project/precompiled_headers.h"

const char* const PrecompiledHeaderNames[2] = {"stdarg.h.gch", "windows.h.gch"};

namespace {

// The raw value of "NAME = value" or "NAME := value", comment cut off; false
// for any other line.
bool DefinitionIn(const std::string& line, const std::string& name, std::string& value) {
    if (line.compare(0, name.size(), name) != 0) return false;
    size_t at = name.size();
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at < line.size() && line[at] == ':') ++at;
    if (at >= line.size() || line[at] != '=') return false;
    ++at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    value.clear();
    for (; at < line.size(); ++at) {
        if (line[at] == '#') break;
        if (line[at] == '\\' && at + 1 < line.size() && line[at + 1] == '#') ++at;
        value += line[at];
    }
    return true;
}

std::string Expanded(const std::vector<std::string>& lines, const std::string& name, int depth) {
    std::string raw;
    bool found = false;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] != '\t') found = DefinitionIn(line, name, raw) || found;
    }
    // A variable that names itself would expand forever; make refuses it too.
    if (!found || depth > 16) return std::string();
    std::string value;
    for (size_t at = 0; at < raw.size(); ++at) {
        if (raw[at] != '$' || at + 1 >= raw.size()) {
            value += raw[at];
        } else if (raw[at + 1] == '$') {
            value += '$';
            ++at;
        } else if (raw[at + 1] == '(' || raw[at + 1] == '{') {
            const size_t close = raw.find(raw[at + 1] == '(' ? ')' : '}', at + 2);
            if (close == std::string::npos) {
                value += raw.substr(at);
                break;
            }
            value += Expanded(lines, raw.substr(at + 2, close - at - 2), depth + 1);
            at = close;
        } else {
            value += raw[at];
        }
    }
    return value;
}

}  // namespace

std::string MakefileVariable(const std::vector<std::string>& lines, const std::string& name) {
    return Expanded(lines, name, 0);
}
