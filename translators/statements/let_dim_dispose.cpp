// LET, DIM and DISPOSE.

#include "translators/statements/statement_translators.h"

#include <string>

#include "engine/heap_strings.h"
#include "engine/needed_files.h"
#include "engine/scanners.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "translators/statements/class_data.h"

namespace {

// Tells the pointer-variable pass that a "#" variable stands for itself,
// not for the memory it points to: DIM and DISPOSE change the variable.
const char NoPointerMark[] = "_QRVTX_NO_P_";

// The variable itself: "buf#" becomes "buf_QRVTX_NO_P_#". A name without
// the "#" is not a memory variable and is left as written.
std::string Unpointed(const std::string& variable) {
    if (variable.empty() || variable.back() != '#') return variable;
    return variable.substr(0, variable.size() - 1) + NoPointerMark + "#";
}

// The generated array: the declared name with "A" after its type letter.
std::string ArrayName(const std::string& name) {
    std::string result = TakeString(DecorateVariableName(name.c_str(), true, false, false));
    if (!result.empty()) result.insert(1, "A");
    return result;
}

bool InProcedureSection() {
    return TheTranslationEngine &&
           TheTranslationEngine->currentSection == static_cast<uint32_t>(OutputSection::Procedures);
}

std::string DisposeItem(const std::string& item) {
    const size_t emptyBrackets = item.find("[]");
    if (emptyBrackets != std::string::npos) {
        return "DisposeArray(" + ArrayName(item.substr(0, emptyBrackets)) + ")";
    }
    if (FindObjectVariableName(item.c_str())) return "DisposeObject(" + Unpointed(item) + ")";
    const size_t element = item.find("#[");
    if (element != std::string::npos) {
        return "Dispose(" + item.substr(0, element) + NoPointerMark + item.substr(element) + ")";
    }
    // A procedure's memory variables are its own: the variable is released.
    if (InProcedureSection()) return "Dispose(" + Unpointed(item) + ")";
    return "Dispose(" + item + ")";
}

// Pass 1 sees the statement too: the user is told once, in pass 2.
char* MissingSizeOrType(const char* line) {
    if (InTranslatePass()) ReportStatementWarning("DIM ohne Größe oder Typ: ", line, " bleibt unübersetzt.");
    return CopyString(line, 4);
}

}  // namespace

char* TranslateLET(const char* line) {
    const char* hit = FindKeywordAtWordStart(line, "let ");
    if (!hit) return CopyString(line, 4);
    std::string out(line, hit);
    out += hit + 4;
    LineTranslatedFlag = 1;
    return CopyString(out.c_str(), 4);
}

char* TranslateDIM(const char* line) {
    const char* hit = FindKeywordAtWordStart(line, "dim ");
    if (!hit) return CopyString(line, 4);
    const char* first = hit + 4;
    const size_t firstLength = static_cast<size_t>(GetArgumentLength(first, 0));
    const std::string variable = WithoutBlanks(std::string(first, firstLength));
    if (first[firstLength] != ',') return MissingSizeOrType(line);
    const char* second = first + firstLength + 1;
    const size_t secondLength = static_cast<size_t>(GetArgumentLength(second, 0));
    // One blank stays between words: "n% mod 4" must not become "n%mod4".
    const std::string sizeOrType =
        TakeString(RemoveBlanksBetweenNonWords(std::string(second, secondLength).c_str(), nullptr));
    if (variable.empty() || sizeOrType.empty()) return MissingSizeOrType(line);

    // Pass 1 registered an imported class as a user type already; the import
    // must still run in pass 2, which writes its definition.
    const bool builtin = FindBuiltinClassName(sizeOrType.c_str()) != nullptr;
    if (builtin) ImportClassDefinition(sizeOrType.c_str(), Pass2ClassesStream(), TheTranslationEngine);
    const bool isType = builtin || FindUserTypeName(sizeOrType.c_str()) != nullptr;
    const size_t bracket = variable.find('[');
    const bool isArray = bracket != std::string::npos;

    std::string out(line, hit);
    if (isType) {
        const std::string tag = TakeString(MakeClassTag(sizeOrType.c_str()));
        if (isArray) {
            const std::string name = variable.substr(0, bracket);
            out += "DimObjectArray<" + tag + ">(NULL," + ArrayName(name) + ")";
            AddObjectVariableName((name + "[]").c_str());
        } else {
            out += "DimObject(" + Unpointed(variable) + "," + tag + ")";
            AddObjectVariableName(variable.c_str());
        }
    } else if (isArray) {
        out += "DimArray(" + ArrayName(variable.substr(0, bracket)) + "," + sizeOrType + ")";
    } else {
        out += "Dim(" + Unpointed(variable) + "," + sizeOrType + ")";
    }
    out += second + secondLength;
    AddNeededHeader("<malloc.h>");
    LineTranslatedFlag = 1;
    return CopyString(out.c_str(), 4);
}

char* TranslateDISPOSE(const char* line) {
    const char* hit = FindKeywordAtWordStart(line, "dispose ");
    if (!hit) return CopyString(line, 4);
    std::string work = hit;
    for (size_t at = work.find("dispose "); at != std::string::npos; at = work.find("dispose ", at)) {
        work.erase(at, 8);
    }
    work = WithoutBlanks(work);

    std::string out;
    const char* item = work.c_str();
    while (*item) {
        const size_t length = static_cast<size_t>(GetArgumentLength(item, 0));
        if (length > 0) {
            if (!out.empty()) out += "\n";
            out += DisposeItem(std::string(item, length));
        }
        item += length;
        if (*item != ',') break;
        ++item;
    }
    AddNeededHeader("<malloc.h>");
    LineTranslatedFlag = 1;
    return CopyString(out.c_str(), 4);
}
