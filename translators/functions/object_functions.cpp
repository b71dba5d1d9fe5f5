// Objects of structures and classes (new), procedure addresses for
// callbacks (procaddr), two functions written out as C++ (iconcount,
// intersect) and the remaining one-to-one renames. procaddr and new also run
// in pass 1, where only what they record counts.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "translators/statements/class_data.h"
#include "translators/statements/statement_translators.h"

namespace {

void AppendPointerArgument(std::string& out, std::string_view x) {
    if (x.substr(0, 3) == "_P(") {
        out += x;
    } else {
        out += "_P(";
        out += x;
        out += ')';
    }
}

bool BuildINTERSECT(const CallArguments& a, std::string& out) {
    out += "Intersect(";
    out += a[0];
    out += ',';
    AppendPointerArgument(out, a[1]);
    out += ',';
    AppendPointerArgument(out, a[2]);
    out += ')';
    AddNeededHeader("\"pgl.h\"");
    AddNeededLib("plibgl.lib");
    // _P comes from the object header.
    AddNeededHeader("\"pobject.h\"");
    return true;
}

bool BuildICONCOUNT(const CallArguments& a, std::string& out) {
    out += "(long)ExtractIcon((HINSTANCE)g_hInstance,(char*)(";
    out += a[0];
    out += "),(UINT)-1)";
    return true;
}

// A name given as a literal is recorded as the procedure translators spell
// it: lower case, umlauts and the sharp s written out.
std::string ProcedureNameOfLiteral(std::string_view literal) {
    char* plain = ReSubstituteStrings(std::string(literal).c_str(), CurrentStringList, false, true);
    if (!plain) return std::string();
    plain = LowerCaseCp1252(RemoveAll(plain, "\""));
    plain = ReplaceAll(plain, "\xE4", "ae");
    plain = ReplaceAll(plain, "\xF6", "oe");
    plain = ReplaceAll(plain, "\xFC", "ue");
    plain = ReplaceAll(plain, "\xDF", "ss");
    return TakeString(plain);
}

bool BuildPROCADDR(const CallArguments& a, std::string& out) {
    const std::string_view procedure = a[0];
    out += "ProcAddr((p_ptr)";
    if (procedure.find(StringPlaceholderOpen) != std::string_view::npos && CurrentStringList) {
        AddProcAddrName(ProcedureNameOfLiteral(procedure).c_str());
        out += ProcAddrOpen;
        out += procedure;
        out += ProcAddrClose;
    } else {
        const std::string name(procedure);
        AddProcAddrName(name.c_str());
        out += "Proc_";
        out += TakeString(ReplaceTypeSuffixes(CopyString(name.c_str(), 4)));
    }
    out += ',';
    out += a[1];
    out += ')';
    return true;
}

// out holds the statement up to the call: "v=" in front makes v an object
// variable, an element "a&[i]=" its whole array.
void RecordObjectVariable(const std::string& before) {
    if (before.size() < 2 || before.back() != '=') return;
    std::string variable = before.substr(0, before.size() - 1);
    const size_t bracket = variable.find('[');
    if (bracket != std::string::npos) variable = variable.substr(0, bracket) + "[]";
    AddObjectVariableName(variable.c_str());
}

bool BuildNEW(const CallArguments& a, std::string& out) {
    RecordObjectVariable(out);
    const std::string typeName(a[0]);
    size_t end = a.size();
    if (end > 1 && a.back().empty()) --end;
    std::string values;
    for (size_t i = 1; i < end; ++i) {
        const std::string_view x = a[i];
        if (x.size() > 2 && x.substr(x.size() - 2) == "[]") {
            const std::string array = DecoratedArrayName(x);
            values += ",PVA(" + array + "," + GetTypeCode(array[0]) + ")";
        } else if (!x.empty() && x.back() == '#') {
            values += ",PVP(";
            values += x.substr(0, x.size() - 1);
            values += NoPointerWrapMarker;
            values += "#)";
        } else {
            values += ",PV(";
            values += x;
            values += ')';
        }
    }
    if (FindBuiltinClassName(typeName.c_str()))
        ImportClassDefinition(typeName.c_str(), Pass2ClassesStream(), TheTranslationEngine);
    out += "New(_N(_CLASS_";
    for (char c : typeName) out += static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
    out += "),g_Constructors,";
    out += std::to_string(end > 1 ? end - 1 : 0);
    out += values;
    out += ')';
    AddNeededHeader("\"pobject.h\"");
    return true;
}

}  // namespace

// The next three used to give up on a line whose first call was the tail of
// a longer name, and to rewrite only the first call of a line; every call
// that stands alone is translated now.
char* TranslatePROCADDR(const char* line) {
    TraceFunction("TranslatePROCADDR()");
    return ExpandFunctionCallLists(line, "procaddr(", 2, 2, BuildPROCADDR);
}

char* TranslateICONCOUNT(const char* line) {
    TraceFunction("TranslateICONCOUNT()");
    return ExpandFunctionCallLists(line, "iconcount(", 1, 1, BuildICONCOUNT);
}

// No blanks stay around "=", so that the receiving variable is found.
char* TranslateNEW(const char* line) {
    TraceFunction("TranslateNEW()");
    if (!std::strstr(line, "new(")) return CopyString(line, 4);
    const HeapString work(RemoveBlanksAround(CopyString(line, 4), "="));
    return ExpandFunctionCallLists(work.get(), "new(", 1, -1, BuildNEW);
}

char* TranslateINTERSECT(const char* line) {
    TraceFunction("TranslateINTERSECT()");
    return ExpandFunctionCallLists(line, "intersect(", 3, 3, BuildINTERSECT);
}

FUNCTION_RENAME(TranslateREADINI, "readini$(", "ReadIni(", "\"pfile.h\"", "plibfile.lib")
FUNCTION_RENAME(TranslateASSIGN_fn, "assign(", "Assign(", "\"pfile.h\"", "plibfile.lib")
FUNCTION_RENAME(TranslateDOWNLOADFILE, "downloadfile(", "DownloadFile(", "\"pfile.h\"", "plibfile.lib")
FUNCTION_RENAME(TranslateINP, "inp(", "Inp_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateINPB, "inpb(", "Inpb_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslateENCODE64, "encode64(", "Encode64(", "\"psmtp.h\"", "plibsmtp.lib")
FUNCTION_RENAME(TranslateDECODE64, "decode64(", "Decode64(", "\"psmtp.h\"", "plibsmtp.lib")
FUNCTION_RENAME(TranslateNEWMETAFILE, "newmetafile(", "NewMetaFile(", "\"pgdi.h\"", "plibgdi.lib")
FUNCTION_RENAME(TranslateCLOSEMETAFILE, "closemetafile(", "CloseMetaFile(", "\"pgdi.h\"", "plibgdi.lib")
FUNCTION_RENAME(TranslateEXTSTRING, "extstring$(", "ExtString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateSETBIT, "setbit(", "SetBit(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCHOOSECOLOR, "choosecolor(", "ChooseColor_prf(", nullptr, nullptr)
FUNCTION_RENAME(TranslatePWD, "pwd$(", "PwdString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMATCH, "match$(", "MatchString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateEXPLODE, "explode(", "Explode(", nullptr, nullptr)
FUNCTION_RENAME(TranslateNEARLY, "nearly(", "Nearly(", nullptr, nullptr)
FUNCTION_RENAME(TranslateRANGE, "range(", "Range(", nullptr, nullptr)
FUNCTION_RENAME(TranslateBETWEEN, "between(", "Between(", nullptr, nullptr)
FUNCTION_RENAME(TranslateJOY, "joy(", "Joystick(", nullptr, nullptr)
