// Types and definitions: the structure or class named by DIM or NEW must
// exist, one memory area is not dimensioned both with a size and a type,
// class and struct member lists are well formed with every method
// implemented, and a DEF neither repeats itself nor takes a built-in name.

#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "syntaxcheck/check_text.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "syntaxcheck/syntax_checks.h"

namespace {

// Tells by its first byte which digits a literal may hold: "$ff" passes as "$FF", "12a" and "1.5"
// do not. The prefix is in its own set, so one search covers the whole text. Blank text counts as
// a number.
bool CheckNumberLiteral(const std::string& text) {
    std::string copy = WithoutBlanks(text);
    for (char& c : copy) c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
    if (copy.empty()) return true;
    const char* allowed = copy[0] == '$'   ? "$0123456789ABCDEFA"
                          : copy[0] == '%' ? "%01"
                          : copy[0] == '&' ? "&01234567"
                                           : "0123456789";
    return copy.find_first_not_of(allowed) == std::string::npos;
}

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void CheckDimClass(const char* line) {
    if (!StartsWith(line, "dim ")) return;
    const std::string copy = WithoutBlanksAround(line + 4, ",");
    const std::vector<std::string> items = ArgumentItems(copy.c_str(), false);
    if (items.empty()) return;
    const std::string& area = items[0];
    const std::string sizeOrClass = items.size() > 1 ? items[1] : "";
    // For a global area the first DIM fixes its kind: 2 with a type name, 1 with anything else, a
    // missing size included. A later DIM of the other kind gets W6 and leaves the entry as it is,
    // so 'dim a#,100' followed by one naming a known type warns. This runs before the returns
    // below, which concern only the size or type.
    if (GlobalVariables.count(area)) {
        const int32_t kind = FindUserTypeName(sizeOrClass.c_str()) ? 2 : 1;
        const auto entry = AreaTypeTable.find(area);
        if (entry == AreaTypeTable.end()) {
            AreaTypeTable.emplace(area, kind);
        } else if (entry->second != kind) {
            ReportCurrentWarning(6, area.c_str());
        }
    }
    // From here on each return drops a text that can be a size or is not judged here: header
    // elements, members, calls, array elements, literals, known names and expressions. What
    // remains is a single unknown name, which gets E25.
    if (sizeOrClass.empty() || sizeOrClass[0] == '~' || sizeOrClass[0] == '.') return;
    if (Contains(sizeOrClass, "#.") || Contains(sizeOrClass, "(") || Contains(sizeOrClass, "[")) return;
    if (CheckNumberLiteral(sizeOrClass)) return;
    if (FindUserTypeName(sizeOrClass.c_str()) || FindDeclaredVariableName(sizeOrClass.c_str()) ||
        FindConstantName(sizeOrClass.c_str())) {
        return;
    }
    if (sizeOrClass.find_first_of("+-*/\\=^()<>") != std::string::npos) return;
    if (SystemVariableTable.count(sizeOrClass)) return;
    ReportCurrentError(25, sizeOrClass.c_str());
}

void CheckNewClass(const char* line) {
    const char* found = std::strstr(line, "new(");
    if (!found) return;
    // A name byte in front means that "new(" is only the end of a longer name, such as 'renew('.
    if (found != line &&
        std::strchr("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_%&!$#$?.", found[-1])) {
        return;
    }
    const std::string copy = WithoutBlanksAround(ReplacedAll(found + 4, "@", ""), ",");
    const std::vector<std::string> items = ArgumentItems(copy.c_str(), false);
    const std::string type = items.empty() ? "" : items[0];
    if (!FindUserTypeName(type.c_str())) ReportCurrentError(25, type.c_str());
}

void CheckDefinitions(const char* line) {
    if (!StartsWith(line, "def")) return;
    // 'def' alone gets E21; a longer word that merely starts with it, such as 'default', is no
    // definition.
    if (line[3] != ' ') {
        if (line[3] == '\0') ReportCurrentError(21);
        return;
    }
    const std::string rest = line + 4;
    const size_t open = rest.find('(');
    // Without a bracket the name up to the first blank is the key. A name that is a system
    // variable is not recorded, so defining it again gives W12 once more, not W9.
    if (open == std::string::npos) {
        const std::string name = rest.substr(0, rest.find(' '));
        if (DefinitionNames.count(name)) {
            ReportCurrentWarning(9, UpperCase(name).c_str());
        } else if (SystemVariableTable.count(name)) {
            ReportCurrentWarning(12, name.c_str());
        } else {
            DefinitionNames.insert(name);
        }
        return;
    }
    // Operator functions are left out before anything is recorded, so several definitions of one
    // operator raise no warning.
    if (IsOperatorFunctionName(rest.substr(0, open))) return;
    // The key keeps its "(": 'f(2)' is recorded as 'f(', apart from a plain definition 'f' in the
    // same set. The messages add ")" to it, and the lookup in FunctionTable drops the bracket
    // again.
    const std::string key = WithoutBlanks(std::string_view(rest).substr(0, open + 1));
    if (DefinitionNames.count(key)) {
        ReportCurrentWarning(8, (key + ")").c_str());
        return;
    }
    const auto entry = FunctionTable.find(key.substr(0, key.size() - 1));
    if (entry != FunctionTable.end() && (entry->second & SignatureBuiltIn)) {
        ReportCurrentWarning(12, (key + ")").c_str());
        return;
    }
    DefinitionNames.insert(key);
}

void CheckClassDefinitions(const char* line) {
    const bool isClass = StartsWith(line, "class ");
    if (!isClass && !StartsWith(line, "struct ")) return;
    std::string copy = WithoutBlanksAround(WithoutBlanksAround(line, ","), "=");
    // The marks behind a comma go here; the one before the first member has no comma in front and
    // is removed further down. Blanks around "," must be gone first, or ', +x%' would keep its
    // mark.
    for (const char* mark : {",+", ",-", ",#"}) copy = ReplacedAll(copy, mark, ",");
    const char* rest = copy.c_str() + (isClass ? 6 : 7);
    const int32_t nameLength = GetArgumentLength(rest, '=');
    const std::string typeName(rest, static_cast<size_t>(nameLength > 0 ? nameLength : 0));
    const char* equals = std::strchr(rest, '=');
    std::string members = equals ? equals + 1 : "";
    if (!members.empty() && std::strchr("+-#", members[0])) members.erase(0, 1);
    members = MembersFromHeader(members);
    const std::vector<std::string> items = ArgumentItems(members.c_str(), false);
    for (size_t index = 0; index < items.size(); ++index) {
        const std::string& member = items[index];
        if (member.empty()) continue;
        const char last = member.back();
        // A struct may name a type in any place, a class only in the first one. An unknown name
        // there gets E25, a bare name later in a class E42. With 'p!T' the part behind "!" must be
        // a type.
        if (!std::strchr("%&!)@", last)) {
            if (member[0] == '~') continue;
            const bool typeSlot = !isClass || index == 0;
            if (typeSlot && FindUserTypeName(member.c_str())) continue;
            const size_t bang = member.find('!');
            if (bang == std::string::npos) {
                ReportCurrentError(typeSlot ? 25 : 42, member.c_str());
            } else if (!FindUserTypeName(member.c_str() + bang + 1)) {
                ReportCurrentError(25, member.c_str() + bang + 1);
            }
        } else if (last == ')') {
            const size_t open = member.find('(');
            // A bracket needs a name ending in "$" or "#" before it and something inside: 's$(20)'
            // passes, 's$()' and 'a%(5)' get E35. Testing open == 0 first keeps open - 1 within
            // the text.
            if (open != std::string::npos &&
                (open == 0 || member[open + 1] == ')' || (member[open - 1] != '$' && member[open - 1] != '#'))) {
                ReportCurrentError(35, member.c_str());
            }
        } else if (last == '@') {
            // A method 'm@' of type T is looked up as the procedure 'T.m'; when there is none, E30
            // names it in that form.
            const std::string procedure = typeName + "." + member.substr(0, member.size() - 1);
            if (!FindProcedureName(procedure.c_str())) ReportCurrentError(30, procedure.c_str());
        }
    }
    // The list goes on with its marks removed, so that equal names compare equal when duplicates
    // are searched through the parents.
    CheckMemberList(members);
}
