// DECLARE and VAR: variable declarations as C++ declarations. Main-code
// variables are globals (the statement itself lands in the globals section),
// procedure variables locals, or globals saved on entry with MakeAllGlobal.
// Arrays are p_array globals constructed where the statement stands.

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

constexpr size_t npos = std::string::npos;

std::string BlankRun(int blanks) {
    return std::string(BlankRunOpen) + static_cast<char>('0' + blanks) + BlankRunClose;
}

// One block of DECLARE per C++ type, in the order the blocks are written.
struct TypeBlock {
    char typeLetter;
    const char* procedurePrefix;
    std::string otherPrefix;        // nine columns once the markers are expanded
    const char* globalType;         // the same nine columns, for the globals stream
    std::string globalReset;        // a MakeAllGlobal variable's reset, after its name
    std::string localValue;         // after the name of a local or a reset
    const char* arrayConstructor;   // null: the pointer constructors below
};

const TypeBlock TypeBlocks[] = {
    {'n', "int ", "int" + BlankRun(6), "int      ", std::string(DeclarationAssignMarker) + "0\n",
     std::string(DeclarationAssignMarker) + "0", "IntArray(0,"},
    {'l', ProtectedLong, ProtectedLong + BlankRun(4), "long     ", std::string(DeclarationAssignMarker) + "0L\n",
     std::string(DeclarationAssignMarker) + "0L", "LongArray(0,"},
    {'d', "double ", "double" + BlankRun(3), "double   ", std::string(DeclarationAssignMarker) + "0.0\n",
     std::string(DeclarationAssignMarker) + "0.0", "FloatArray(0.0,"},
    {'s', "p_string ", "p_string ", "p_string ", ".empty()\n",
     std::string(DeclarationAssignMarker) + "_S(\"\")", "StringArray(_S(\"\"),"},
    {'p', "p_ptr ", "p_ptr" + BlankRun(4), "p_ptr    ", std::string(DeclarationAssignMarker) + "0\n",
     std::string(DeclarationAssignMarker) + "0L", nullptr},
};
constexpr int BlockCount = sizeof TypeBlocks / sizeof TypeBlocks[0];

// The block of a scalar: any letter that names no other type is an int.
int ScalarBlockOf(char typeLetter) {
    for (int block = 1; block < BlockCount; ++block) {
        if (TypeBlocks[block].typeLetter == typeLetter) return block;
    }
    return 0;
}

// Arrays are built only for the five types; -1 for any other letter.
int ArrayBlockOf(char typeLetter) {
    for (int block = 0; block < BlockCount; ++block) {
        if (TypeBlocks[block].typeLetter == typeLetter) return block;
    }
    return -1;
}

// The markers a line written straight into a stream must not keep.
std::string ExpandDeclarationMarkers(std::string text) {
    ReplaceEveryIn(text, ProtectedLong, "long ");
    for (int blanks = 2; blanks <= 6; ++blanks) ReplaceEveryIn(text, BlankRun(blanks).c_str(), std::string(blanks, ' '));
    return text;
}

unsigned char LowerAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool EndsWithIgnoringCase(const std::string& text, const char* tail) {
    const size_t length = std::strlen(tail);
    if (text.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (LowerAscii(static_cast<unsigned char>(text[text.size() - length + i])) !=
            LowerAscii(static_cast<unsigned char>(tail[i]))) {
            return false;
        }
    }
    return true;
}

struct EngineView {
    bool pass2 = false;
    uint32_t section = 1;
    SectionStream* globals = nullptr;
    SectionStream* main = nullptr;
};

EngineView ViewEngine() {
    EngineView view;
    if (TranslationEngineState* engine = TheTranslationEngine) {
        view.pass2 = engine->inTranslatePass != 0;
        view.section = engine->GetSection();
        view.globals = engine->GetGlobalsStream();
        view.main = engine->GetMainStream();
    }
    return view;
}

// The items of a declaration list: one "," after each.
std::vector<std::string> SplitItems(const char* text) {
    std::vector<std::string> items;
    for (const char* p = text; *p;) {
        const int32_t length = GetArgumentLength(p, 0);
        if (length > 0) items.emplace_back(p, static_cast<size_t>(length));
        p += length;
        if (*p == ',') {
            ++p;
        } else if (length == 0) {
            break;  // a stray closing bracket ends the list
        }
    }
    return items;
}

// A parameter that the procedure also declares: its head declares the
// parameters as locals first.
void CountParameterDeclaration(const std::string& item) {
    const auto parameters = ProcedureParameterNames.find(CurrentProcedureKey);
    if (parameters != ProcedureParameterNames.end() && parameters->second.count(item)) {
        ++ParameterDeclarationCounts[CurrentProcedureKey];
    }
}

std::string Decorate(const std::string& item, bool noPointerWrap) {
    return TakeString(DecorateVariableName(item.c_str(), true, false, noPointerWrap));
}

struct ArrayItem {
    std::string name;        // decorated, up to its "["
    std::string dimensions;  // from the "[" on
    char typeLetter;
};

// The construction of one array, without its dimensions and closing ")".
// Empty when the type has no constructor.
std::string ArrayConstruction(const ArrayItem& array, bool inProcedure, bool pass2) {
    const int block = ArrayBlockOf(array.typeLetter);
    if (block < 0) return std::string();
    const bool dynamic = array.dimensions == "[]";
    const char* constructor = TypeBlocks[block].arrayConstructor;
    const std::string dynamicPart = dynamic ? "Dynamic" : "";
    const std::string& x = array.name;

    if (inProcedure && SupportLocalArrays && SavedLocalsList) {
        const std::string saved = "A" + x;
        std::string text;
        if (FindString(*SavedLocalsList, SavedLocalsList->count, saved.c_str())) {
            text = "FreeArray(";
        } else {
            SavedLocalsList->Append(CopyString(saved.c_str(), 4));
            text = "PushArray(";
        }
        text += x + "); " + x + DeclarationAssignMarker;
        text += constructor ? "Local" + dynamicPart + constructor : "LocalPointerArray(0,";
        return text;
    }
    if (!FindArrayDimensions(x.c_str())) {
        if (pass2) AddArrayDimensions(x.c_str(), 0);
        // An assignment marker, not a plain "=": inside a procedure the text
        // stays in the statement, whose "=" would be read as a comparison.
        return x + DeclarationAssignMarker + (constructor ? dynamicPart + constructor : "PointerArray(0,");
    }
    return "FreeArray(" + x + ",false)\n" + x + DeclarationAssignMarker +
           (constructor ? dynamicPart + constructor : "PointerArray(0,");
}

// The dimensions as the constructor's last arguments, and its ")".
void CloseConstruction(std::string& text, const ArrayItem& array) {
    if (array.dimensions != "[]") {
        const char* p = array.dimensions.c_str() + 1;
        while (*p) {
            const int32_t length = GetArgumentLength(p, 0);
            if (length > 0) text.append(p, static_cast<size_t>(length)).append(",");
            p += length;
            if (*p != ',') break;
            ++p;
        }
    }
    text.back() = ')';
}

// A main-code construction runs through the whole line chain by itself (its
// dimensions may hold variables and calls) and goes to the main stream.
void WriteMainConstruction(const std::string& construction, SectionStream* main) {
    std::string text = construction;
    ReplaceEveryIn(text, "_S(\"\")", EmptyStringGuard);
    if (CurrentStringList) text = TakeString(ReSubstituteStrings(text.c_str(), CurrentStringList, false, true));
    if (TranslateLineChain) text = TakeString(TranslateLineChain(text.c_str(), false));
    ReplaceEveryIn(text, EmptyStringGuard, "_S(\"\")");
    if (main) main->WriteLine(text.c_str());
}

}  // namespace

char* TranslateDECLARE(const char* line, int emit) {
    TraceFunction("TranslateDECLARE()");
    if (!FindKeywordAtWordStart(line, "declare ")) return CopyString(line, 4);

    char* work = RemoveBlanksAround(CopyString(line, 4), "declare ");
    work = RemoveAll(work, "declare ");
    work = RemoveBlanksAround(work, "[");
    const HeapString normalised(RemoveBlanksAround(work, "]"));
    int32_t blankCount = 0;
    const std::string compact = TakeString(RemoveBlanksBetweenNonWords(normalised.get(), &blankCount));

    const EngineView engine = ViewEngine();
    const bool inProcedure = engine.section == static_cast<uint32_t>(OutputSection::Procedures);
    const bool inMain = engine.section == static_cast<uint32_t>(OutputSection::Main);
    std::set<std::string>& locals = ProcedureLocalNames[CurrentProcedureKey];
    std::string clearList;
    std::vector<std::string> blocks[BlockCount];
    std::vector<ArrayItem> arrays;

    for (const std::string& item : SplitItems(compact.c_str())) {
        if (!engine.pass2 && inProcedure) CountParameterDeclaration(item);
        const std::string decorated = Decorate(item, false);
        const size_t bracket = decorated.find('[');
        const bool array = bracket != npos;
        if (!engine.pass2 && !array) CountGlobalDeclaration(decorated.c_str());
        if ((engine.pass2 || array) && !decorated.empty() && decorated.front() == '_' &&
            decorated.back() == ')') {
            continue;  // a member or a wrapped pointer declares nothing
        }
        if (inMain) {
            // A declared array is freed and rebuilt below; only scalars are
            // reset in place.
            if (!array && FindDeclaredVariableName(decorated.c_str())) {
                if (engine.pass2 && item.back() != '#') {
                    clearList += clearList.empty() ? "clear " : ",";
                    clearList += item;
                }
                continue;
            }
            AddDeclaredVariableName(decorated.c_str());
        } else if (!engine.pass2 && !array) {
            locals.insert(decorated);
        }
        if (array) {
            arrays.push_back({decorated.substr(0, bracket), decorated.substr(bracket), decorated.front()});
        } else {
            blocks[ScalarBlockOf(decorated.front())].push_back(decorated);
        }
    }

    std::string result;
    for (int b = 0; b < BlockCount; ++b) {
        if (blocks[b].empty()) continue;
        const TypeBlock& block = TypeBlocks[b];
        const bool global = MakeAllGlobal && inProcedure;
        if (!global) result += inProcedure ? block.procedurePrefix : block.otherPrefix;
        std::string globalType = block.globalType;
        bool globalNames = false;
        std::set<std::string> resets;
        for (const std::string& x : blocks[b]) {
            if (engine.pass2 && inProcedure && !MakeAllGlobal && locals.count(x)) {
                resets.insert(x);
            } else if (global) {
                result += x + block.globalReset;
                if (!FindDeclaredVariableName(x.c_str())) {
                    AddDeclaredVariableName(x.c_str());
                    globalType += x + ",";
                    globalNames = true;
                }
            } else if (inProcedure) {
                locals.insert(x);
                result += x + block.localValue + ",";
            } else {
                result += x + ",";
            }
        }
        if (EndsWithIgnoringCase(result, block.procedurePrefix)) {
            result.resize(result.size() - std::strlen(block.procedurePrefix));
        } else if (!result.empty()) {
            result.back() = '\n';
        }
        if (!resets.empty()) {
            for (const std::string& x : resets) result += x + block.localValue + ",";
            result.back() = '\n';
        }
        if (emit && globalNames && engine.globals) {
            globalType.pop_back();
            std::string text = TakeString(TranslateBrackets(globalType.c_str()));
            ReplaceEveryIn(text, ",", ", ");
            engine.globals->WriteLine(text.c_str());
        }
    }

    std::string arrayDeclarations;
    int32_t declaredArrays = 0;
    for (const ArrayItem& array : arrays) {
        if (!FindDeclaredArrayName(array.name.c_str())) {
            AddDeclaredArrayName(array.name.c_str());
            arrayDeclarations += "p_array" + BlankRun(2) + array.name + "\n";
            ++declaredArrays;
        }
        std::string construction = ArrayConstruction(array, inProcedure, engine.pass2);
        if (construction.empty() || !emit) continue;
        CloseConstruction(construction, array);
        if (inProcedure) {
            result += construction + "\n";
        } else {
            WriteMainConstruction(construction, engine.main);
        }
    }
    if (declaredArrays > 0) {
        if (inProcedure && emit) {
            if (engine.globals) engine.globals->Write(ExpandDeclarationMarkers(arrayDeclarations).c_str());
        } else {
            result += arrayDeclarations;
        }
    }

    if (!result.empty() && result.back() == '\n') result.pop_back();
    if (!clearList.empty()) {
        std::string reset = TakeString(TranslateCLEAR(clearList.c_str()));
        ReplaceEveryIn(reset, DeclarationAssignMarker, " =");
        if (engine.main) engine.main->WriteLine(reset.c_str());
    }
    // A one-statement CASE block around a main-code declaration holds only
    // what went to the main stream: closed there, not among the globals,
    // where the engine would put its "}" after this statement.
    if (inMain && emit && engine.main && TakeClosePending()) engine.main->WriteLine("}");
    if (inMain && TheTranslationEngine) {
        TheTranslationEngine->SetSection(static_cast<uint32_t>(OutputSection::Globals));
        RestoreMainSectionFlag = 1;
    }
    // The blanks of the source stay behind the declaration; a statement that
    // declared nothing yields no code at all.
    if (result.empty()) {
        result = DeletedLineMarker;
    } else {
        result.append(static_cast<size_t>(blankCount), ' ');
    }
    LineTranslatedFlag = 1;
    return MakeHeapString(result);
}

char* TranslateVAR(const char* line, int /*emit*/) {
    TraceFunction("TranslateVAR()");
    const char* keyword = FindKeywordAtWordStart(line, "var ");
    if (!keyword) return CopyString(line, 4);
    const std::string compact = TakeString(RemoveBlanksBetweenNonWords(keyword + 4, nullptr));

    const EngineView engine = ViewEngine();
    const bool inProcedure = engine.section == static_cast<uint32_t>(OutputSection::Procedures);
    std::set<std::string>& locals = ProcedureLocalNames[CurrentProcedureKey];
    std::string result;
    std::string declarations;

    struct VarType {
        char typeLetter;
        const char* word;
        const char* defaultValue;
        int fill;  // blanks that bring the word to nine columns
    };
    static const VarType VarTypes[] = {
        {'d', "double ", "0.0", 2},
        {'l', ProtectedLong, "0L", 4},
        {'p', "p_ptr ", "0L", 3},
        {'s', "p_string ", "_S(\"\")", 0},
        {'n', "int ", "0", 5},  // also every other letter
    };

    for (const std::string& item : SplitItems(compact.c_str())) {
        const size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        const bool initialised = equals != npos;
        if (!engine.pass2 && inProcedure) CountParameterDeclaration(name);
        const std::string x = Decorate(name, true);
        if (!engine.pass2) CountGlobalDeclaration(x.c_str());

        const VarType* type = &VarTypes[4];
        for (const VarType& candidate : VarTypes) {
            if (!x.empty() && candidate.typeLetter == x.front()) type = &candidate;
        }
        const std::string declaration = type->word + std::string(static_cast<size_t>(type->fill), ' ') + x + "\n";
        if (inProcedure && !MakeAllGlobal) {
            // Recorded in both passes: a second VAR or a DECLARE of the same
            // local must assign, not declare it again.
            if (!locals.count(x)) result += type->word;
            locals.insert(x);
        } else {
            if (!FindDeclaredVariableName(x.c_str())) {
                declarations += declaration;
                AddDeclaredVariableName(x.c_str());
            }
            if (inProcedure && !engine.pass2) locals.insert(x);
        }
        result += x + DeclarationAssignMarker + (initialised ? item.substr(equals + 1) : type->defaultValue) + "\n";
    }

    if (engine.pass2 && !declarations.empty() && engine.globals) {
        ReplaceEveryIn(declarations, ProtectedLong, "long ");
        engine.globals->Write(declarations.c_str());
    }
    if (!result.empty()) result.pop_back();
    if (result.empty()) result = DeletedLineMarker;
    LineTranslatedFlag = 1;
    return MakeHeapString(result);
}
