// Size, type and class of a variable, the numbered parameters of the
// running procedure, the program's command-line parameters and the double
// and single reads. sizeof, typeof and classof run before the variable
// pass, so their arguments still carry their suffixes; a memory variable
// gets NoPointerWrapMarker in front of its "#", so that it stands for the
// variable itself, not for the memory it points to.

#include "translators/functions/function_translators.h"

#include <cstring>
#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "translators/statements/statement_translators.h"

namespace {

// Stands for "int(sizeof(" while sizeof( is translated, so that the
// repeated search never meets a call the translator wrote itself.
const char SizeofGuard[] = "S\x03iZeO?(";

// Where the suffix of x stands: its last byte, or for an element the byte
// in front of its first "[". npos when there is none.
size_t FindSuffix(std::string_view x) {
    const size_t bracket = x.find('[');
    if (bracket == std::string_view::npos) return x.empty() ? std::string_view::npos : x.size() - 1;
    return bracket == 0 ? std::string_view::npos : bracket - 1;
}

char SuffixOf(std::string_view x) {
    const size_t at = FindSuffix(x);
    return at == std::string_view::npos ? '\0' : x[at];
}

// x, a memory variable or its element, with the marker before its "#".
void AppendUnwrappedPointer(std::string& out, std::string_view x) {
    const size_t at = FindSuffix(x);
    out.append(x.substr(0, at));
    out += NoPointerWrapMarker;
    out.append(x.substr(at));
}

bool BuildSIZEOF(const CallArguments& a, std::string& out) {
    const std::string_view x = a[0];
    const size_t bracket = x.find('[');
    if (bracket != std::string_view::npos && x.substr(bracket, 2) == "[]") {
        out += "SizeOf(";
        out += DecoratedArrayName(x);
        out += ')';
        return true;
    }
    // An element is sized by its array's suffix: sizeof(a%[3]) is an int.
    switch (SuffixOf(x)) {
    case '!':
        out += SizeofGuard;
        out += x;
        out += "))";
        break;
    case '$':
        out += "Len(";
        out += x;
        out += ')';
        break;
    case '%':
    case '&':
        out += "SizeOf(";
        out += x;
        // An integer member of a structure variable.
        out += SuffixOf(x) == '%' && x.find("#.") != std::string_view::npos ? ",1)" : ",0)";
        break;
    case '#':
        out += "SizeOf(";
        AppendUnwrappedPointer(out, x);
        out += ')';
        break;
    default:
        out += "SizeOf(";
        out += x;
        out += ')';
    }
    return true;
}

// Only a memory variable, or its element, loses its pointer wrap.
void AppendObjectArgument(std::string& out, const char* open, std::string_view x) {
    out += open;
    if (SuffixOf(x) == '#') {
        AppendUnwrappedPointer(out, x);
    } else {
        out += x;
    }
    out += ')';
}

bool BuildTYPEOF(const CallArguments& a, std::string& out) {
    AppendObjectArgument(out, "TypeOf(", a[0]);
    return true;
}

bool BuildCLASSOF(const CallArguments& a, std::string& out) {
    AppendObjectArgument(out, "ClassOf(", a[0]);
    return true;
}

// The parameter accessors: token ("%(") and the run-time reader.
template <const char* Reader>
bool BuildParameter(const CallArguments& a, std::string& out) {
    out += Reader;
    out += '(';
    out += a[0];
    out += ')';
    return true;
}

constexpr char IntParamReader[] = "IntParam";
constexpr char LongParamReader[] = "LongParam";
constexpr char DoubleParamReader[] = "DoubleParam";
constexpr char StringParamReader[] = "StringParam";

// A line with the token loses its at signs and the blanks around its
// commas first, also where no call is translated.
char* TranslateParameterCalls(const char* line, const char* token, ListBuilder build) {
    if (!std::strstr(line, token)) return CopyString(line, 4);
    const HeapString work(RemoveBlanksAround(RemoveAll(CopyString(line, 4), "@"), ","));
    return ExpandFunctionCallLists(work.get(), token, 1, 1, build);
}

}  // namespace

CHECKED_RENAME(TranslateDOUBLE, "double(", "Double(", 2, 2)
CHECKED_RENAME(TranslateSINGLE, "single(", "Single(", 2, 2)
FUNCTION_RENAME(TranslatePAR, "par$(", "Param(", nullptr, nullptr)
FUNCTION_RENAME(TranslatePTYPE, "ptype$(", "ParamType(", nullptr, nullptr)

char* TranslateSIZEOF(const char* line) {
    TraceFunction("TranslateSIZEOF()");
    return ReplaceAll(ExpandFunctionCallLists(line, "sizeof(", 1, 1, BuildSIZEOF), SizeofGuard, "int(sizeof(");
}

char* TranslateTYPEOF(const char* line) {
    TraceFunction("TranslateTYPEOF()");
    return ExpandFunctionCallLists(line, "typeof(", 1, 1, BuildTYPEOF);
}

char* TranslateCLASSOF(const char* line) {
    TraceFunction("TranslateCLASSOF()");
    return ExpandFunctionCallLists(line, "classof(", 1, 1, BuildCLASSOF);
}

char* TranslatePARAM_int(const char* line) {
    TraceFunction("TranslatePARAM_int()");
    return TranslateParameterCalls(line, "%(", BuildParameter<IntParamReader>);
}

char* TranslatePARAM_lng(const char* line) {
    TraceFunction("TranslatePARAM_lng()");
    return TranslateParameterCalls(line, "&(", BuildParameter<LongParamReader>);
}

char* TranslatePARAM_dbl(const char* line) {
    TraceFunction("TranslatePARAM_dbl()");
    return TranslateParameterCalls(line, "!(", BuildParameter<DoubleParamReader>);
}

char* TranslatePARAM_str(const char* line) {
    TraceFunction("TranslatePARAM_str()");
    return TranslateParameterCalls(line, "$(", BuildParameter<StringParamReader>);
}
