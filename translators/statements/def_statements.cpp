// DEF statements: constants, function macros and external DLL functions all
// become preprocessor definitions in the definitions section.

#include "translators/statements/statement_translators.h"

#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "translators/functions/function_translators.h"
#include "translators/translator_helpers.h"

namespace {

// Keeps "Param(0L)" apart from the parameter rewrites of a macro body.
constexpr char ParamZeroMarker[] = "\xFE\xFA_0_\xFF()";

std::string ReplaceEvery(std::string text, const std::string& token, const std::string& by) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
    return text;
}

// Position of "def " as a word, or npos.
size_t FindDefWord(const std::string& line) {
    for (size_t at = line.find("def "); at != std::string::npos; at = line.find("def ", at + 1))
        if (at == 0 || !IsIdentifierByte(static_cast<unsigned char>(line[at - 1]), NameKind::Plain)) return at;
    return std::string::npos;
}

// C++ guarantees a macro 256 parameters and a call 256 arguments; a DEF
// asking for more is refused.
constexpr int MaxDefParameters = 256;

// The count between the parentheses of a head; digits only, 0 when empty.
// A count above MaxDefParameters comes back as MaxDefParameters + 1, however
// many digits it has.
int ParameterCount(const std::string& head) {
    size_t open = head.find('(');
    int count = 0;
    for (size_t at = open + 1; open != std::string::npos && at < head.size(); ++at) {
        char c = head[at];
        if (c < '0' || c > '9') break;
        count = count * 10 + (c - '0');
        if (count > MaxDefParameters) return MaxDefParameters + 1;
    }
    return count;
}

// The name of parameter number (from 1): "a" to "z", then "p27", "p28" ...
// so that every count gives distinct C++ names.
std::string ParameterName(int number) {
    if (number <= 26) return std::string(1, static_cast<char>('a' + number - 1));
    return "p" + std::to_string(number);
}

std::string Letters(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) list += ',';
        list += ParameterName(i);
    }
    return list;
}

// The statement goes to the definitions section; the engine returns to the
// procedures or the main section after it.
void SwitchToDefinitions() {
    if (TheTranslationEngine) {
        if (TheTranslationEngine->GetSection() == 2)
            RestoreProceduresSectionFlag = 1;
        else
            RestoreMainSectionFlag = 1;
        TheTranslationEngine->SetSection(5);
    }
    LineTranslatedFlag = 1;
}

// A DEF with more parameters than C++ can take is dropped; the user is told
// once, in pass 2.
char* RefuseParameterCount(const char* line) {
    if (InTranslatePass()) {
        const std::string lead = "Warnung: DEF mit mehr als " + std::to_string(MaxDefParameters) + " Parametern: ";
        ReportStatementWarning(lead.c_str(), line, " wird übergangen.");
    }
    return MakeHeapString(DeletedLineMarker);
}

struct DefHead {
    std::string front;  // the text in front of "def "
    std::string head;   // up to and including the first ")"
    size_t rest = 0;    // first byte after the blanks behind the head
};

bool ReadHead(const std::string& text, DefHead& def) {
    size_t at = FindDefWord(text);
    if (at == std::string::npos) return false;
    def.front = text.substr(0, at);
    size_t start = at + 4;
    size_t close = text.find(')', start);
    if (close == std::string::npos) return false;
    def.head = text.substr(start, close + 1 - start);
    def.rest = SkipBlanks(text, close + 1);
    return true;
}

}  // namespace

char* TranslateDEF_const(const char* line) {
    std::string text = line;
    size_t at = FindDefWord(text);
    if (at == std::string::npos) return MakeHeapString(text);
    size_t nameStart = at + 4;
    size_t nameEnd = nameStart;
    while (nameEnd < text.size() && !IsBlank(static_cast<unsigned char>(text[nameEnd]))) ++nameEnd;
    std::string name = text.substr(nameStart, nameEnd - nameStart);
    std::string value = text.substr(SkipBlanks(text, nameEnd));
    const HeapString cppName(MakeDEFConstantName(name.c_str()));
    std::string result;
    if (FindConstantName(cppName.get())) {
        result = DeletedLineMarker;
    } else {
        if (InTranslatePass()) AddConstantName(cppName.get());
        result = text.substr(0, at) + "#define " + name + " " + value;
    }
    SwitchToDefinitions();
    return MakeHeapString(result);
}

char* TranslateDEF_macro(const char* line) {
    std::string text = line;
    DefHead def;
    if (!ReadHead(text, def)) return MakeHeapString(text);
    const int count = ParameterCount(def.head);
    if (count > MaxDefParameters) return RefuseParameterCount(line);
    std::string body = text.substr(def.rest);
    std::string name = def.head.substr(0, def.head.find('('));
    if (FindDefName(name.c_str())) return MakeHeapString(DeletedLineMarker);
    AddDefName(name.c_str());
    for (char& c : name) c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
    AddMacroName(name.c_str());

    static const char* const kSuffixes[][2] = {{"%", "_Int_"}, {"&", "_Lng_"}, {"$", "_Str_"},
                                               {"!", "_Dbl_"}, {"#", "_Ptr_"}, {".", "_"}};
    std::string head = name;
    for (const auto& suffix : kSuffixes) head = ReplaceEvery(head, suffix[0], suffix[1]);
    head = "P_" + head + "(" + Letters(count) + ")";

    body = ReplaceEvery(body, "Param(0L)", ParamZeroMarker);
    body = ReplaceEvery(body, "IntParam(", "_L(p(");
    body = ReplaceEvery(body, "LongParam(", "_L(p(");
    body = ReplaceEvery(body, "DoubleParam(", "_D(p(");
    body = ReplaceEvery(body, "StringParam(", "_S(p(");
    for (int i = 1; i <= count; ++i) {
        const std::string letter = ParameterName(i);
        // The numeric-constant pass may already have written the index as "1L".
        body = ReplaceEvery(body, "p(" + std::to_string(i) + "L)", letter + ")");
        body = ReplaceEvery(body, "p(" + std::to_string(i) + ")", letter + ")");
    }
    std::string result = def.front + "#define " + head + " (" + body + ")";
    result = ReplaceEvery(result, ParamZeroMarker, "Param(0)");
    SwitchToDefinitions();
    return MakeHeapString(result);
}

char* TranslateDEF_extfn(const char* line) {
    std::string text = line;
    DefHead def;
    if (!ReadHead(text, def)) return MakeHeapString(text);
    size_t at = def.rest < text.size() ? def.rest + 1 : def.rest;
    at = SkipBlanks(text, at);
    int32_t dllLength = GetArgumentLength(text.c_str() + at, 0);
    std::string dll = text.substr(at, dllLength);
    at += dllLength;
    if (at < text.size() && text[at] == ',') ++at;
    at = SkipBlanks(text, at);
    std::string function = text.substr(at, GetArgumentLength(text.c_str() + at, 0));
    std::string head = WithoutBlanks(def.head);
    dll = WithoutBlanks(dll);
    function = WithoutBlanks(function);

    const int count = ParameterCount(head);
    if (count > MaxDefParameters) return RefuseParameterCount(line);
    std::string name = head.substr(0, head.find('('));
    if (FindDefName(name.c_str())) return MakeHeapString(DeletedLineMarker);
    AddExternalFunctionName(name.c_str());
    AddDefName(name.c_str());

    std::string result = "#define Ext_" + name + "(" + Letters(count) + ") ";
    int slot = GetDllFunctionIndex(dll.c_str(), function.c_str());
    const char* st = UseExternalStFlag ? "_ST_" : "_";
    if (slot >= 0)
        result += std::string("Call") + st + "stdcall(FN(" + std::to_string(slot) + "," + dll + "," + function + "),";
    else
        result += std::string("External") + st + "stdcall(" + dll + "," + function + ",";
    result += std::to_string(count);
    for (int i = 1; i <= count; ++i) result += ",_L(" + ParameterName(i) + ")";
    result += ")";
    SwitchToDefinitions();
    return MakeHeapString(result);
}

char* ClassifyDEF(const char* line) {
    if (!std::strstr(line, "def ")) return CopyString(line, 4);
    if (!MatchRegExp(line, "\\([0-9L]+\\)")) return TranslateDEF_const(line);
    static const char* const kMacroMarks[] = {"%(", "IntParam(", "&(", "LongParam(", "$("};
    bool macro = !MatchRegExp(line, "def[^,]*\\(.*\\)[ \t\xA0]*[!*].*,.*");
    for (const char* mark : kMacroMarks) macro = macro || std::strstr(line, mark);
    if (macro || std::strstr(line, "StringParam(") || std::strstr(line, "!(") || std::strstr(line, "DoubleParam("))
        return TranslateDEF_macro(line);
    return TranslateDEF_extfn(line);
}
