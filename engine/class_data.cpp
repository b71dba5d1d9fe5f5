#include "engine/class_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"

namespace {

// class.dat lines are read with this limit, terminator included.
constexpr int ClassFileLineLimit = 2048;

// relative (written with backslashes) below the program's folder, with the
// separator that folder already uses.
std::string ProgramFilePath(const char* relative) {
    std::string path = ProgramDirectory;
    const bool forwardSlashes =
        path.find('/') != std::string::npos && path.find('\\') == std::string::npos;
    const char separator = forwardSlashes ? '/' : '\\';
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += separator;
    for (const char* c = relative; *c; ++c) path += *c == '\\' ? separator : *c;
    return path;
}

}  // namespace

void LoadBuiltinClassNames() {
    TraceFunction("LoadBuiltinClassNames()");
    FILE* file = std::fopen(ProgramFilePath("data\\class.dat").c_str(), "rb");
    if (!file) return;
    char line[ClassFileLineLimit];
    bool continuation = false;
    while (std::fgets(line, sizeof line, file)) {
        const bool complete = std::strchr(line, '\n') != nullptr;
        // The rest of an over-long line is no line of its own.
        const bool skip = continuation;
        continuation = !complete;
        if (skip) continue;
        if (char* colon = std::strchr(line, ':')) {
            *colon = '\0';
            if (line[0]) AddUniqueString(BuiltinClassNames, BuiltinClassNamesCount, line);
        }
    }
    std::fclose(file);
}

void ClearBuiltinClassNames() {
    ClearStrings(BuiltinClassNames, BuiltinClassNamesCount);
}

// Structures and classes come with their translators; until then the
// catalogue stays empty and there is nothing to compute.
void CalculateMemberOffsets() {}

// Structures and classes come with their translators; until then the
// catalogue stays empty and there is nothing to convert.
void ParseClassData() {}
