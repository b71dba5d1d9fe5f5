// Slot numbers of system-DLL and OpenGL functions in the g_Externals table.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/string_protection.h"
#include "engine/translation_state.h"
#include "translators/statements/statement_translators.h"

namespace {

// The literal(s) of an argument as plain text without double quotes; false
// when the argument holds no literal (a variable names the DLL, say).
bool ReadLiteral(const char* argument, std::string& text) {
    if (!argument || !std::strstr(argument, StringPlaceholderOpen)) return false;
    char* plain = ReSubstituteStrings(argument, CurrentStringList, false, true);
    if (!plain) return false;
    text = TakeString(RemoveAll(plain, "\""));
    return true;
}

}  // namespace

int GetDllFunctionIndex(const char* dll, const char* function) {
    if (!InTranslatePass()) return -1;
    std::string name;
    if (!ReadLiteral(function, name)) return -1;
    std::string key;
    if (dll) {
        std::string library;
        if (!ReadLiteral(dll, library)) return -1;
        library = library.substr(0, library.find('.'));
        for (char& c : library) c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
        if (library != "USER32" && library != "KERNEL32" && library != "GDI32") return -1;
        key = library + "\t" + name;
    } else {
        if (name.compare(0, 2, "gl") != 0 && name.compare(0, 3, "wgl") != 0) return -1;
        key = "OGL\t" + name;
    }
    auto found = DllFunctionIndexMap.find(key);
    if (found != DllFunctionIndexMap.end()) return found->second;
    int32_t slot = static_cast<int32_t>(DllFunctionIndexMap.size());
    DllFunctionIndexMap.emplace(key, slot);
    return slot;
}
