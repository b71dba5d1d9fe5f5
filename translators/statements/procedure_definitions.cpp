// Procedure heads, ends and returns, DLL procedures, and the keyword list
// that runs them. A procedure becomes a C++ function in the procedures
// section; the head also keeps the bookkeeping that the declaration,
// parameter and call translators read (the procedure's key, the class-method
// context, the locals saved on entry).

#include "translators/statements/statement_translators.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/pointer_list.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "translators/functions/function_translators.h"

PointerList<char>* SavedLocalsList = nullptr;

char* ReplaceTypeSuffixes(char* name) {
    // clang-format off
    struct Spelling { const char* character; const char* cpp; };
    static const Spelling Spellings[] = {
        {"%", "_Int_"}, {"&", "_Lng_"}, {"$", "_Str_"}, {"!", "_Dbl_"}, {"#", "_Ptr_"},
        {"?", "_Qst_"}, {".", "_"},     {"-", "_"},     {"+", "_"},
    };
    // clang-format on
    for (const Spelling& s : Spellings) name = ReplaceAll(name, s.character, s.cpp);
    return name;
}

namespace {

// Locals are saved and restored around a procedure only with these options.
bool SavesLocals() { return MakeAllGlobal || SupportLocalArrays; }

// Where the first occurrence of keyword stands when it starts the line or
// follows a character that cannot belong to a name; std::string::npos otherwise (only the
// first occurrence is tested).
size_t FindKeyword(const std::string& text, const char* keyword) {
    const size_t at = text.find(keyword);
    if (at == std::string::npos) return std::string::npos;
    if (at > 0 && IsIdentifierByte(static_cast<unsigned char>(text[at - 1]), NameKind::Command))
        return std::string::npos;
    return at;
}

std::string WithoutBlanksAroundCommas(const char* line) {
    std::string result = TakeString(RemoveBlanksAround(CopyString(line, 4), ","));
    return result;
}

// The C++ spelling of a procedure name, the name kept.
std::string CppProcedureName(const std::string& name) {
    std::string result = TakeString(ReplaceTypeSuffixes(CopyString(name.c_str(), 4)));
    return result;
}

std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

// Every entry, from the last saved to the first: arrays ("A" + name) with
// PopArray, variables with PopVar. The array a RETURN hands back is popped
// without freeing it.
std::string SavedLocalsPops(const std::string& returnedArray) {
    std::string pops;
    for (const PointerListNode<char>* node = SavedLocalsList->last; node; node = node->prev) {
        const char* entry = node->element;
        if (entry[0] == 'A') {
            pops += std::string("PopArray(") + AddressOfMarker + (entry + 1);
            if (!returnedArray.empty() && returnedArray == entry + 1) pops += ",false";
            pops += ")\n";
        } else {
            pops += std::string("PopVar(") + entry + ")\n";
        }
    }
    return pops;
}

// Head of an error or subclass procedure: a fixed name, numbered from the
// second procedure of its kind on.
std::string SpecialProcedureHead(const char* returnType, const char* baseName, int32_t& count, std::string& generated) {
    generated = baseName;
    if (count > 0) generated += "_Copy" + std::to_string(count);
    ++count;
    return std::string(returnType) + generated + ProcedureParenGuard + "(void)\n{\nint n" + AssignMarker + "0\n";
}

std::string SubProcedureHead(const std::string& head, std::string& generated) {
    const size_t prefixLength = std::strlen(SubProcNameTag) + 1;
    const char* nameStart = head.c_str() + prefixLength;
    const size_t length = static_cast<size_t>(GetArgumentLength(nameStart, 0));
    const std::string name(nameStart, length);
    const std::string owner = name.substr(0, name.find('.'));
    generated = "SubProc_" + CppProcedureName(name);
    if (SubProcedureRecord* record = FindSubProcedure(name.c_str())) {
        generated += "_Copy" + std::to_string(record->copyCounter);
        ++record->copyCounter;
    } else if (InTranslatePass()) {
        AddSubProcedure(name.c_str(), owner.c_str());
    }
    // Like the error procedure it has no argument count of its own, but a
    // statement call inside it restores "n" after the call.
    return "p_variant " + generated + ProcedureParenGuard + "(void)\n{\nint n" + AssignMarker + "0\n" +
           head.substr(length + prefixLength);
}

// A procedure named "class.method" is a method when the text in front of
// one of its dots is a structure or class; the first such dot decides.
void RecordClassMethod(const std::string& name, const std::string& generated, bool& isMethod) {
    isMethod = false;
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
        const std::string className = name.substr(0, dot);
        if (!FindUserTypeName(className.c_str())) continue;
        const std::string methodName = name.substr(dot + 1);
        int32_t methodNumber;
        if (const ClassMethodRecord* known = FindClassMethod(methodName.c_str(), nullptr)) {
            methodNumber = known->methodNumber;
        } else {
            methodNumber = MethodNumberCounter++;
        }
        const ClassRecord* classRecord = FindClassRecord(className.c_str(), -1);
        AddClassMethod(methodName.c_str(), generated.c_str(), methodNumber, classRecord ? classRecord->typeNumber : -1);
        isMethod = true;
        return;
    }
}

// A procedure nested in a method translates in that method's context: the
// nearest enclosing procedure that is a method gives CurrentMethodProcedure.
void FindEnclosingMethod(const std::string& name) {
    CurrentMethodProcedure.clear();
    // Without methods there is nothing to find: the walk would cost the depth
    // of the nesting for every head.
    if (ClassMethodsCount == 0) return;
    std::string enclosing = Lookup(EnclosingProcedureMap, name);
    // The map is built from the source; a name defined inside itself must
    // not send the walk round for ever.
    for (size_t steps = EnclosingProcedureMap.size(); !enclosing.empty() && steps > 0; --steps) {
        const std::string candidate = "Proc_" + CppProcedureName(enclosing);
        if (FindClassMethod(nullptr, candidate.c_str())) {
            CurrentMethodProcedure = candidate;
            return;
        }
        enclosing = Lookup(EnclosingProcedureMap, enclosing);
    }
}

std::string OrdinaryProcedureHead(const std::string& head, std::string& generated) {
    const size_t length = static_cast<size_t>(GetArgumentLength(head.c_str(), 0));
    const std::string name = head.substr(0, length);
    const bool pass2 = InTranslatePass();

    AddProcedureName(name.c_str(), true);
    const int32_t definitions = GetProcedureDefinitionCount(name.c_str());
    if (!pass2 && name.size() > LongestProcedureNameLength) {
        LongestProcedureNameLength = static_cast<uint32_t>(name.size());
    }
    if (pass2) OutermostProcedureName = Lookup(OutermostProcedureMap, name);

    generated = "Proc_" + CppProcedureName(name);
    bool isMethod;
    RecordClassMethod(name, generated, isMethod);
    if (pass2) {
        if (isMethod) {
            CurrentMethodProcedure = generated;
        } else {
            FindEnclosingMethod(name);
        }
    }
    if (definitions > 1) generated += "_Copy" + std::to_string(definitions - 1);

    std::string result = "p_variant " + generated + ProcedureParenGuard + "(int n, ...)\n{\n";
    if (FindProcAddrName(CurrentProcedureName.c_str())) {
        // Called back by Windows: its arguments do not come on the stack.
        result += std::string("g_nPCount") + AssignMarker + "n\n";
    } else {
        result += "BuildStack()\n";
    }
    AddNeededHeader("<stdarg.h>");
    return result + head.substr(length);
}

// Occurrences of "endproc" that are the whole word, not part of a name.
bool IsEndprocAt(const std::string& text, size_t at) {
    const size_t end = at + 7;
    if (at > 0 && IsIdentifierByte(static_cast<unsigned char>(text[at - 1]), NameKind::Command)) return false;
    return end >= text.size() || !IsIdentifierByte(static_cast<unsigned char>(text[end]), NameKind::Command);
}

bool HasEndprocWord(const std::string& text) {
    for (size_t at = text.find("endproc"); at != std::string::npos; at = text.find("endproc", at + 1)) {
        if (IsEndprocAt(text, at)) return true;
    }
    return false;
}

// Each whole-word "endproc", with the blanks around it, becomes replacement.
std::string ReplaceEndprocWords(const std::string& text, const std::string& replacement) {
    std::string result;
    size_t read = 0;
    for (size_t at = text.find("endproc"); at != std::string::npos; at = text.find("endproc", at)) {
        if (!IsEndprocAt(text, at)) {
            ++at;
            continue;
        }
        const size_t base = result.size();
        result.append(text, read, at - read);
        // Only the blanks in front of this occurrence go, never earlier text.
        while (result.size() > base && IsBlank(static_cast<unsigned char>(result.back()))) {
            result.pop_back();
        }
        result += replacement;
        at += 7;
        while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
        read = at;
    }
    result.append(text, read, std::string::npos);
    return result;
}

}  // namespace

void RecordMethodsDefinedBefore(const char* typeName) {
    const std::string prefix = std::string(typeName) + ".";
    for (const ProcedureNameHit& hit : FindProcedureNamesStartingWith(prefix.c_str())) {
        bool isMethod;
        RecordClassMethod(hit.name, "Proc_" + CppProcedureName(hit.name), isMethod);
    }
}

void FreeSavedLocalsList() {
    if (!SavedLocalsList) return;
    while (PointerListNode<char>* node = SavedLocalsList->first) {
        SavedLocalsList->Unlink(node);
        FreeString(node->element);
        delete node;
    }
    delete SavedLocalsList;
    SavedLocalsList = nullptr;
}

void ResetStatementTranslators(ResetPoint point) {
    switch (point) {
    case ResetPoint::NewTranslation:
        GeneratedBlockStack.Reset();
        SelectNoCaseYet = 0;  // a SELECT left open must not reach the next translation
        break;
    case ResetPoint::SecondPass: break;
    case ResetPoint::TranslationDone:
        FreeSavedLocalsList();  // a procedure that never reached its endproc
        GeneratedBlockStack.Reset();
        break;
    }
}

bool IsCallbackProc(const char* name) {
    return FindProcAddrName(name) != nullptr || std::strcmp(name, SubclassProcNameTag) == 0 ||
           std::strcmp(name, ErrorProcNameTag) == 0;
}

namespace {

// "dllproc" lines also hold "proc "; the word test of TranslatePROC leaves
// them to TranslateDLLPROC.
const DispatchEntry ProcedureKeywords[] = {
    {"proc ", TranslatePROC},
    {"endproc", TranslateENDPROC},
    {"return", TranslateRETURN},
    {"dllproc ", TranslateDLLPROC},
};

}  // namespace

const DispatchEntry* GetProcedureKeywords(size_t* count) {
    *count = std::size(ProcedureKeywords);
    return ProcedureKeywords;
}

char* DispatchProcedureCommands(const char* line) {
    static const DispatchIndex Index(ProcedureKeywords);
    char* text = RunDispatchTable(line, Index);
    return ReplaceAll(text, ProtectedLong, "long ");
}

char* TranslatePROC(const char* line) {
    TraceFunction("TranslatePROC()");
    const std::string text = WithoutBlanksAroundCommas(line);
    const size_t at = FindKeyword(text, "proc ");
    if (at == std::string::npos) return CopyString(line, 4);

    if (SavesLocals()) {
        FreeSavedLocalsList();
        SavedLocalsList = new PointerList<char>;
    }
    if (InTranslatePass()) EnterReplayedProcedure(GetProcedureHeadName(text.c_str() + at));
    const std::string head = text.substr(at + 5);
    std::string generated;
    std::string result = text.substr(0, at);
    if (StartsWith(head, ErrorProcNameTag)) {
        result += SpecialProcedureHead("p_variant ", "Proc_ErrorProc", ErrorProcCount, generated);
    } else if (head.compare(0, 9, SubclassProcNameTag, 9) == 0) {
        result += SpecialProcedureHead("LRESULT ", "Proc_SubClassProc", SubClassProcCount, generated);
    } else if (StartsWith(head, (std::string(SubProcNameTag) + "_").c_str())) {
        result += SubProcedureHead(head, generated);
    } else {
        result += OrdinaryProcedureHead(head, generated);
    }

    CurrentProcedureKey = generated;
    if (!InTranslatePass()) ParameterDeclarationCounts[CurrentProcedureKey] = 0;
    if (TheTranslationEngine) TheTranslationEngine->SetSection(2);
    return AddProcLocals(MakeHeapString(result));
}

char* AddProcLocals(char* text) {
    if (!InTranslatePass()) return text;
    const std::string& key = CurrentProcedureKey;

    // A parameter that the procedure also declares must exist as a local
    // before PARAMETERS assigns it: the engine translates this next.
    const auto count = ParameterDeclarationCounts.find(key);
    const auto parameters = ProcedureParameterNames.find(key);
    if (count != ParameterDeclarationCounts.end() && count->second > 1 && !MakeAllGlobal &&
        parameters != ProcedureParameterNames.end() && !parameters->second.empty()) {
        std::string statement = "declare ";
        bool first = true;
        for (const std::string& name : parameters->second) {
            if (!first) statement += ",";
            statement += name;
            first = false;
        }
        FreeString(TheTranslationEngine->pendingStatement);
        TheTranslationEngine->pendingStatement = MakeHeapString(statement);
    }

    const auto locals = ProcedureLocalNames.find(key);
    if (locals == ProcedureLocalNames.end()) return text;
    std::string saves;
    if (MakeAllGlobal && SavedLocalsList) {
        for (const std::string& name : locals->second) {
            if (GetGlobalDeclarationCount(name.c_str()) <= 1) continue;
            saves += "PushVar(" + name + ")\n";
            SavedLocalsList->Append(CopyString(name.c_str(), 4));
        }
    }
    locals->second.clear();
    if (saves.empty()) return text;
    return AppendString(text, ("\n" + saves).c_str());
}

char* TranslateENDPROC(const char* line) {
    TraceFunction("TranslateENDPROC()");
    const std::string text = line;
    if (!HasEndprocWord(text)) return CopyString(line, 4);

    const bool pass2 = InTranslatePass();
    if (pass2) CurrentMethodProcedure.clear();
    OutermostProcedureName.clear();
    const bool callback = pass2 && IsCallbackProc(ClosedProcedureName.c_str());
    const bool subclass = ClosedProcedureName == SubclassProcNameTag;

    std::string result;
    if (SavesLocals() && SavedLocalsList) {
        if (SavedLocalsList->count > 0) result += "\n";
        result += SavedLocalsPops(std::string());
        if (pass2 && !callback) result += "\nRestoreStack()\n";
        result += subclass ? "\nreturn 0\n}\n " : "\nreturn _V(0)\n}\n ";
    } else {
        const char* replacement = !callback  ? "\nRestoreStack()\n\nreturn _V(0)\n}\n "
                                  : subclass ? "\nreturn 0\n}\n "
                                             : "\nreturn _V(0)\n}\n ";
        result = ReplaceEndprocWords(text, replacement);
    }
    FreeSavedLocalsList();
    if (pass2) LeaveReplayedProcedure();
    RestoreMainSectionFlag = 1;
    return MakeHeapString(result);
}

namespace {

// Whether a comparison or a logical word stands in text, anywhere or, with
// topLevel, outside brackets: the "<" and ">" of a shift compare nothing.
bool HoldsComparison(const std::string& text, bool topLevel) {
    int depth = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (topLevel && depth != 0) {
            continue;
        } else if (c == '=') {
            return true;
        } else if (c == '<' || c == '>') {
            const bool shift = (at + 1 < text.size() && text[at + 1] == c) || (at > 0 && text[at - 1] == c);
            if (!shift) return true;
        } else if (text.compare(at, 5, " and ") == 0 || text.compare(at, 4, " or ") == 0) {
            return true;
        }
    }
    return false;
}

// Whether the "(" at the start of text is closed by its last byte.
bool IsBracketed(const std::string& text) {
    if (text.size() < 2 || text[0] != '(' || text.back() != ')') return false;
    int depth = 0;
    for (size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] == '(') ++depth;
        if (text[at] == ')' && --depth == 0) return false;
    }
    return true;
}

// A string value: it begins with a literal or a name of string type
// ('a$', 'left$(a$,2)', 's#.name$'), and no comparison outside brackets
// makes it a truth value.
bool IsStringValue(std::string value) {
    while (IsBracketed(value)) value = value.substr(1, value.size() - 2);
    size_t end = 0;
    while (end < value.size() &&
           (value[end] == '.' || IsIdentifierByte(static_cast<unsigned char>(value[end]), NameKind::Function))) {
        ++end;
    }
    const bool string = (end > 0 && value[end - 1] == '$') ||
                        value.compare(0, std::strlen(StringPlaceholderOpen), StringPlaceholderOpen) == 0;
    return string && !HoldsComparison(value, true);
}

// What PushParam hands back for a RETURN value. int( ) makes a comparison's
// truth value a number; a string keeps its type.
std::string ReturnedValue(const std::string& value, const std::string& fromValue, std::string& returnedArray) {
    const size_t length = value.size();
    if (length > 2 && value.compare(length - 2, 2, "[]") == 0) {
        std::string name = TakeString(DecorateVariableName(value.c_str(), true, false, true));
        name = name.substr(0, name.find('['));
        returnedArray = name;
        return std::string(AddressOfMarker) + name + "," + GetTypeCode(name.empty() ? 'n' : name[0]);
    }
    const bool comparison = HoldsComparison(fromValue, false) && fromValue.find("if(") == std::string::npos;
    if (comparison && !IsStringValue(value)) return "int(" + value + ")";
    if (length > 0 && value[length - 1] == '#') {
        return value.substr(0, length - 1) + NoPointerWrapMarker + "#";
    }
    return value;
}

}  // namespace

char* TranslateRETURN(const char* line) {
    TraceFunction("TranslateRETURN()");
    const bool subclass = CurrentProcedureName == SubclassProcNameTag;
    const bool callback = IsCallbackProc(CurrentProcedureName.c_str());

    if (std::strstr(line, "return ")) {
        const std::string text = WithoutBlanksAroundCommas(line);
        const size_t at = FindKeyword(text, "return ");
        if (at == std::string::npos) return CopyString(line, 4);
        const size_t valueStart = at + 7;
        const size_t length = static_cast<size_t>(GetArgumentLength(text.c_str() + valueStart, 0));
        const std::string value = text.substr(valueStart, length);

        std::string result = text.substr(0, at);
        std::string returnedArray;
        const std::string pushed = ReturnedValue(value, text.substr(valueStart), returnedArray);
        if (!subclass) result += "\nPushParam(" + pushed + ")";
        if (SavesLocals() && SavedLocalsList) {
            if (SavedLocalsList->count > 0) result += "\n";
            result += SavedLocalsPops(returnedArray);
        }
        result += "\n";
        if (subclass) {
            result += "return _L(" + value + ")";
        } else {
            if (!callback) result += "RestoreStack()\n\n";
            result += "return *g_pResult" + text.substr(valueStart + length);
        }
        return MakeHeapString(result);
    }

    const std::string text = line;
    const size_t at = FindKeyword(text, "return");
    if (at == std::string::npos || at + 6 != text.size()) return CopyString(line, 4);
    std::string result = text.substr(0, at);
    if (SavesLocals()) {
        // Outside any procedure there is nothing to return from.
        if (!SavedLocalsList) return MakeHeapString(result);
        if (SavedLocalsList->count > 0) result += "\n" + SavedLocalsPops(std::string()) + "\n";
    }
    result += subclass ? "return 0" : callback ? "return _V(0)" : "RestoreStack()\n\nreturn _V(0)";
    return MakeHeapString(result);
}

char* TranslateDLLPROC(const char* line) {
    TraceFunction("TranslateDLLPROC()");
    const std::string text = WithoutBlanksAroundCommas(line);
    const size_t at = FindKeyword(text, "dllproc ");
    if (at == std::string::npos) return CopyString(line, 4);

    // Name, parameter count and, optionally, the export name as a literal.
    std::string arguments[3];
    const char* p = text.c_str() + at + 8;
    for (std::string& argument : arguments) {
        const int32_t length = GetArgumentLength(p, 0);
        argument.assign(p, static_cast<size_t>(length));
        p += length;
        if (*p != ',') break;
        ++p;
    }
    const std::string& name = arguments[0];
    std::string exportName;
    const bool exported = arguments[2].find(StringPlaceholderOpen) != std::string::npos;
    if (exported) {
        const std::string literal =
            TakeString(ReSubstituteStrings(arguments[2].c_str(), CurrentStringList, false, true));
        for (char c : literal) {
            if (c != '"') exportName += c;
        }
    }
    AddDllProcedure(name.c_str(), static_cast<int32_t>(std::strtol(arguments[1].c_str(), nullptr, 10)),
                    exported ? exportName.c_str() : nullptr);

    const std::string head = text.substr(0, at) + "proc " + name;
    return TranslatePROC(head.c_str());
}
