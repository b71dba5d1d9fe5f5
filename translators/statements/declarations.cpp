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

std::string BlankRun(int blanks) { return std::string(BlankRunOpen) + static_cast<char>('0' + blanks) + BlankRunClose; }

// One block of DECLARE per C++ type, in the order the blocks are written.
struct TypeBlock {
    char typeLetter;
    const char* procedurePrefix;
    std::string otherPrefix;       // nine columns once the markers are expanded
    const char* globalType;        // the same nine columns, for the globals stream
    std::string globalReset;       // a MakeAllGlobal variable's reset, after its name
    std::string localValue;        // after the name of a local or a reset
    const char* arrayConstructor;  // null: the pointer constructors below
};

// clang-format off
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
// clang-format on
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
    for (int blanks = 2; blanks <= 6; ++blanks)
        ReplaceEveryIn(text, BlankRun(blanks).c_str(), std::string(blanks, ' '));
    return text;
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

// Where the statement stands and who its items are: what the steps below
// share.
struct Declaration {
    EngineView engine;
    bool inProcedure = false;
    bool inMain = false;
    bool emit = false;
    std::set<std::string>* locals = nullptr;  // the current procedure's
    std::string clearList;                    // main-code scalars declared before: reset, not declared
    std::vector<std::string> blocks[BlockCount];
    std::vector<ArrayItem> arrays;
    std::string result;  // what stays in the statement
};

// The item list without the keyword and without blanks between names; the
// blanks removed are counted in blankCount.
std::string NormaliseDeclarationList(const char* line, int32_t& blankCount) {
    char* work = RemoveBlanksAround(CopyString(line, 4), "declare ");
    work = RemoveAll(work, "declare ");
    work = RemoveBlanksAround(work, "[");
    const HeapString normalised(RemoveBlanksAround(work, "]"));
    return TakeString(RemoveBlanksBetweenNonWords(normalised.get(), &blankCount));
}

// Sorts every item into its type block or the arrays; registers the names
// (in pass 1 the counts of globals and of declared parameters too).
void SortItems(Declaration& d, const std::string& compact) {
    const bool pass2 = d.engine.pass2;
    for (const std::string& item : SplitItems(compact.c_str())) {
        if (!pass2 && d.inProcedure) CountParameterDeclaration(item);
        const std::string decorated = Decorate(item, false);
        const size_t bracket = decorated.find('[');
        const bool array = bracket != std::string::npos;
        if (!pass2 && !array) CountGlobalDeclaration(decorated.c_str());
        if ((pass2 || array) && !decorated.empty() && decorated.front() == '_' && decorated.back() == ')') {
            continue;  // a member or a wrapped pointer declares nothing
        }
        if (d.inMain) {
            // A declared array is freed and rebuilt below; only scalars are
            // reset in place.
            if (!array && FindDeclaredVariableName(decorated.c_str())) {
                if (pass2 && item.back() != '#') {
                    d.clearList += d.clearList.empty() ? "clear " : ",";
                    d.clearList += item;
                }
                continue;
            }
            AddDeclaredVariableName(decorated.c_str());
        } else if (!pass2 && !array) {
            d.locals->insert(decorated);
        }
        if (array) {
            d.arrays.push_back({decorated.substr(0, bracket), decorated.substr(bracket), decorated.front()});
        } else {
            d.blocks[ScalarBlockOf(decorated.front())].push_back(decorated);
        }
    }
}

// One declaration per type block; with MakeAllGlobal a procedure's scalars
// become globals (declared once in the globals stream) reset in place.
void DeclareScalars(Declaration& d) {
    std::string& result = d.result;
    for (int b = 0; b < BlockCount; ++b) {
        if (d.blocks[b].empty()) continue;
        const TypeBlock& block = TypeBlocks[b];
        const bool global = MakeAllGlobal && d.inProcedure;
        if (!global) result += d.inProcedure ? block.procedurePrefix : block.otherPrefix;
        std::string globalType = block.globalType;
        bool globalNames = false;
        std::set<std::string> resets;
        for (const std::string& x : d.blocks[b]) {
            if (d.engine.pass2 && d.inProcedure && !MakeAllGlobal && d.locals->count(x)) {
                resets.insert(x);
            } else if (global) {
                result += x + block.globalReset;
                if (!FindDeclaredVariableName(x.c_str())) {
                    AddDeclaredVariableName(x.c_str());
                    globalType += x + ",";
                    globalNames = true;
                }
            } else if (d.inProcedure) {
                d.locals->insert(x);
                result += x + block.localValue + ",";
            } else {
                result += x + ",";
            }
        }
        if (EndsWithNoCase(result, block.procedurePrefix)) {
            result.resize(result.size() - std::strlen(block.procedurePrefix));
        } else if (!result.empty()) {
            result.back() = '\n';
        }
        if (!resets.empty()) {
            for (const std::string& x : resets) result += x + block.localValue + ",";
            result.back() = '\n';
        }
        if (d.emit && globalNames && d.engine.globals) {
            globalType.pop_back();
            std::string text = TakeString(TranslateBrackets(globalType.c_str()));
            ReplaceEveryIn(text, ",", ", ");
            d.engine.globals->WriteLine(text.c_str());
        }
    }
}

// Each array is declared once as a p_array global and constructed where the
// statement stands: in a procedure inside the statement, in main code
// through the main stream.
void DeclareArrays(Declaration& d) {
    std::string arrayDeclarations;
    int32_t declaredArrays = 0;
    for (const ArrayItem& array : d.arrays) {
        if (!FindDeclaredArrayName(array.name.c_str())) {
            AddDeclaredArrayName(array.name.c_str());
            arrayDeclarations += "p_array" + BlankRun(2) + array.name + "\n";
            ++declaredArrays;
        }
        std::string construction = ArrayConstruction(array, d.inProcedure, d.engine.pass2);
        if (construction.empty() || !d.emit) continue;
        CloseConstruction(construction, array);
        if (d.inProcedure) {
            d.result += construction + "\n";
        } else {
            WriteMainConstruction(construction, d.engine.main);
        }
    }
    if (declaredArrays > 0) {
        if (d.inProcedure && d.emit) {
            if (d.engine.globals) d.engine.globals->Write(ExpandDeclarationMarkers(arrayDeclarations).c_str());
        } else {
            d.result += arrayDeclarations;
        }
    }
}

// The reset of the main-code scalars declared before, the "}" of a
// one-statement CASE block and the switch to the globals section.
void FinishMainCode(Declaration& d) {
    if (!d.clearList.empty()) {
        std::string reset = TakeString(TranslateCLEAR(d.clearList.c_str()));
        ReplaceEveryIn(reset, DeclarationAssignMarker, " =");
        if (d.engine.main) d.engine.main->WriteLine(reset.c_str());
    }
    // A one-statement CASE block around a main-code declaration holds only
    // what went to the main stream: closed there, not among the globals,
    // where the engine would put its "}" after this statement.
    if (d.inMain && d.emit && d.engine.main && TakeClosePending()) d.engine.main->WriteLine("}");
    if (d.inMain && TheTranslationEngine) {
        TheTranslationEngine->SetSection(static_cast<uint32_t>(OutputSection::Globals));
        RestoreMainSectionFlag = 1;
    }
}

}  // namespace

char* TranslateDECLARE(const char* line, int emit) {
    TraceFunction("TranslateDECLARE()");
    if (!FindKeywordAtWordStart(line, "declare ")) return CopyString(line, 4);

    int32_t blankCount = 0;
    const std::string compact = NormaliseDeclarationList(line, blankCount);
    Declaration d;
    d.engine = ViewEngine();
    d.inProcedure = d.engine.section == static_cast<uint32_t>(OutputSection::Procedures);
    d.inMain = d.engine.section == static_cast<uint32_t>(OutputSection::Main);
    d.emit = emit != 0;
    d.locals = &ProcedureLocalNames[CurrentProcedureKey];

    SortItems(d, compact);
    DeclareScalars(d);
    DeclareArrays(d);
    if (!d.result.empty() && d.result.back() == '\n') d.result.pop_back();
    FinishMainCode(d);
    // The blanks of the source stay behind the declaration; a statement that
    // declared nothing yields no code at all.
    if (d.result.empty()) {
        d.result = DeletedLineMarker;
    } else {
        d.result.append(static_cast<size_t>(blankCount), ' ');
    }
    LineTranslatedFlag = 1;
    return MakeHeapString(d.result);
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
    // clang-format off
    static const VarType VarTypes[] = {
        {'d', "double ", "0.0", 2},
        {'l', ProtectedLong, "0L", 4},
        {'p', "p_ptr ", "0L", 3},
        {'s', "p_string ", "_S(\"\")", 0},
        {'n', "int ", "0", 5},  // also every other letter
    };
    // clang-format on

    for (const std::string& item : SplitItems(compact.c_str())) {
        const size_t equals = item.find('=');
        const std::string name = item.substr(0, equals);
        const bool initialised = equals != std::string::npos;
        if (!engine.pass2 && inProcedure) CountParameterDeclaration(name);
        const std::string x = Decorate(name, true);
        if (!engine.pass2) CountGlobalDeclaration(x.c_str());

        const VarType* type = &VarTypes[4];
        for (const VarType& candidate : VarTypes) {
            if (!x.empty() && candidate.typeLetter == x.front()) type = &candidate;
        }
        const std::string declaration = type->word + std::string(static_cast<size_t>(type->fill), ' ') + x + "\n";
        std::string value = initialised ? item.substr(equals + 1) : type->defaultValue;
        if (inProcedure && !MakeAllGlobal) {
            // Recorded in both passes: a second VAR or a DECLARE of the same
            // local must assign, not declare it again.
            if (!locals.count(x)) {
                result += type->word;
                // A string made from a number takes its text, as an
                // assignment does; a literal needs no call for it
                if (initialised && type->typeLetter == 's' && PlaceholderLength(value, 0) != value.size())
                    value = "_S(" + value + ")";
            }
            locals.insert(x);
        } else {
            if (!FindDeclaredVariableName(x.c_str())) {
                declarations += declaration;
                AddDeclaredVariableName(x.c_str());
            }
            if (inProcedure && !engine.pass2) locals.insert(x);
        }
        result += x + DeclarationAssignMarker + value + "\n";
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
