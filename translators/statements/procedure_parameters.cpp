// PARAMETERS: the arguments of the procedure it stands in become C++
// declarations that fetch each one from the run-time's parameter accessors.
// Pass 1 only records the procedure's parameter and local names, which tell
// the procedure head (pass 2) what to declare first.

#include "translators/statements/statement_translators.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/pointer_list.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"

namespace {

// The global groups, in the order they are written to the globals section.
enum Group { IntGroup, LongGroup, DoubleGroup, StringGroup, PointerGroup, ArrayGroup, GroupCount };

const char* const GroupWords[GroupCount] = {
    "int      ", "long     ", "double   ", "p_string ", "p_ptr    ", "p_array  ",
};

struct ScalarType {
    char typeLetter;
    const char* prefix;
    const char* accessor;
    bool readFromCallback;  // a callback procedure reads it with GetCallbackParam
    Group group;
};

// The last row serves every other type letter.
const ScalarType ScalarTypes[] = {
    {'d', "double ", "DoubleParam(", false, DoubleGroup},
    {'l', ProtectedLong, "LongParam(", true, LongGroup},
    {'p', "p_ptr ", "PointerParam(", false, PointerGroup},
    {'s', "p_string ", "StringParam(", false, StringGroup},
    {'n', "int ", "IntParam(", true, IntGroup},
};

const ScalarType& ScalarTypeOf(char typeLetter) {
    for (const ScalarType& type : ScalarTypes) {
        if (type.typeLetter == typeLetter) return type;
    }
    return ScalarTypes[sizeof ScalarTypes / sizeof ScalarTypes[0] - 1];
}

std::string DecorateParameter(const std::string& item, bool declaring, bool noPointerWrap) {
    std::string result = TakeString(DecorateVariableName(item.c_str(), declaring, false, noPointerWrap));
    return result;
}

// Pass 2: an array parameter is a global array that the procedure saves on
// entry (or frees, when it is named again) and then takes from the caller.
void TranslateArrayParameter(const std::string& decorated, int32_t k, std::string& result,
                             std::vector<std::string>* groups) {
    AddDeclaredVariableName(decorated.c_str());
    const std::string name = decorated.substr(0, decorated.find('['));
    if (!FindDeclaredArrayName(name.c_str())) {
        AddDeclaredArrayName(name.c_str());
        groups[ArrayGroup].push_back(name);
    }
    if (!FindArrayDimensions(name.c_str())) AddArrayDimensions(name.c_str(), 0);
    // Without a list of saved locals nothing would pop a save made here, so
    // the array is only assigned.
    if (SavedLocalsList) {
        const std::string saved = "A" + name;
        if (FindString(*SavedLocalsList, SavedLocalsList->count, saved.c_str())) {
            result += "FreeArray(";
        } else {
            SavedLocalsList->Append(CopyString(saved.c_str(), 4));
            result += "PushArray(";
        }
        result += name + ",false); ";
    }
    result += name + DeclarationAssignMarker + "ArrayParam(" + std::to_string(k) + ")\n";
}

void TranslateScalarParameter(const std::string& item, const std::string& decorated, bool known, int32_t k,
                              std::string& result, std::vector<std::string>* groups) {
    const ScalarType& type = ScalarTypeOf(decorated.empty() ? 'n' : decorated[0]);
    const bool callback = FindProcAddrName(CurrentProcedureName.c_str()) != nullptr;
    if (type.typeLetter == 'p') ProcedureDeclaredVariables[OutermostProcedureName].insert(item);
    if (MakeAllGlobal) {
        if (!FindDeclaredVariableName(decorated.c_str())) {
            groups[type.group].push_back(decorated);
            AddDeclaredVariableName(decorated.c_str());
        }
    } else if (!known) {
        ProcedureLocalNames[CurrentProcedureKey].insert(decorated);
        result += type.prefix;
    }
    result += decorated + DeclarationAssignMarker +
              (callback && type.readFromCallback ? "GetCallbackParam(n," : type.accessor) + std::to_string(k) + ")\n";
}

void WriteGlobalGroups(const std::vector<std::string>* groups) {
    SectionStream* globals = TheTranslationEngine ? TheTranslationEngine->GetGlobalsStream() : nullptr;
    if (!globals) return;
    for (int group = 0; group < GroupCount; ++group) {
        if (groups[group].empty()) continue;
        std::string line = GroupWords[group];
        for (size_t i = 0; i < groups[group].size(); ++i) {
            if (i > 0) line += ", ";
            line += groups[group][i];
        }
        globals->WriteLine(line.c_str());
    }
}

}  // namespace

char* TranslatePARAMETERS(const char* line) {
    TraceFunction("TranslatePARAMETERS()");
    if (!std::strstr(line, "parameters ")) return CopyString(line, 4);
    const std::string text = TakeString(RemoveBlanksAround(CopyString(line, 4), ","));
    const size_t at = text.find("parameters ");
    if (at == std::string::npos) return CopyString(line, 4);

    const bool pass2 = InTranslatePass();
    const std::string& key = CurrentProcedureKey;
    if (!pass2) ++ParameterDeclarationCounts[key];

    std::string result = text.substr(0, at);
    std::set<std::string> handled;  // declared once, however often named
    std::vector<std::string> groups[GroupCount];
    const char* p = text.c_str() + at + 11;
    for (int32_t k = 1;; ++k) {
        const int32_t length = GetArgumentLength(p, 0);
        if (length == 0) break;
        const std::string item(p, static_cast<size_t>(length));
        p += length;
        if (*p == ',') ++p;

        const bool array = item.find('[') != std::string::npos;
        if (!pass2 && !array) ProcedureParameterNames[key].insert(item);
        const std::string decorated = DecorateParameter(item, array, !array);
        if (!pass2 && !array) {
            // Declared in the procedure as well: the head declares the
            // parameters as locals first (AddProcLocals).
            std::set<std::string>& locals = ProcedureLocalNames[key];
            if (locals.count(decorated)) ++ParameterDeclarationCounts[key];
            CountGlobalDeclaration(decorated.c_str());
            locals.insert(decorated);
        }
        if (pass2) {
            bool known = handled.count(decorated) > 0;
            if (!known) {
                const auto locals = ProcedureLocalNames.find(key);
                known = locals != ProcedureLocalNames.end() && locals->second.count(decorated) > 0;
            }
            if (array) {
                TranslateArrayParameter(decorated, k, result, groups);
            } else {
                TranslateScalarParameter(item, decorated, known, k, result, groups);
            }
        }
        handled.insert(decorated);
    }
    if (!pass2) return CopyString("", 4);

    // Drop the final line break; a statement without items has none to drop.
    if (!result.empty() && result.back() == '\n') result.pop_back();
    result += p;
    result += "\n ";
    WriteGlobalGroups(groups);
    return MakeHeapString(result);
}
