// Addresses and typed reads of memory. These run before the variable pass,
// so arguments still carry their type suffixes; addr() chooses its form by
// them.

#include "translators/functions/function_translators.h"

#include <cstring>

#include "engine/diagnostic_hooks.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/settings.h"

namespace {

// The suffix that tells what x names: its last byte, or for an element the
// byte in front of the first "[". npos when there is none.
size_t FindKeyCharacter(std::string_view x) {
    if (x.empty()) return std::string_view::npos;
    if (x.back() != ']') return x.size() - 1;
    const size_t bracket = x.find('[');
    if (bracket == std::string_view::npos || bracket == 0) return std::string_view::npos;
    return bracket - 1;
}

// With the blanks the user wrote: the line has not been through the
// assignment pass yet, and "x%)" must not count as a "%" operator.
// clang-format off
const char* const AddressOperators[] = {
    " + ", " - ", " * ", " / ", " & ", " | ", " < ", " > ", " <= ", " >= ", " ^ ", " % ",
    " && ", " || ", " << ", " >> ", " != ", " == ", nullptr,
};
// clang-format on

bool HoldsAddressOperator(const char* text) {
    for (const char* const* op = AddressOperators; *op; ++op) {
        if (std::strstr(text, *op)) return true;
    }
    return false;
}

void BuildADDR(const std::string_view* a, std::string& out) {
    const std::string_view x = a[0];
    const size_t key = FindKeyCharacter(x);
    const char keyCharacter = key == std::string_view::npos ? '\0' : x[key];
    out += "(p_ptr)(";
    if (keyCharacter == '$') {
        out += "Addr(";
        out += x;
        out += ')';
    } else if (keyCharacter == '#') {
        if (UseNewPtrAddresses) {
            out += x;
        } else {
            // The marker goes in front of the suffix itself, so that the
            // element of a memory array keeps its index behind it.
            out += "_A(";
            out.append(x, 0, key);
            out += NoPointerWrapMarker;
            out.append(x, key, std::string_view::npos);
            out += ')';
            AddNeededHeader("\"pobject.h\"");
        }
    } else {
        out += AddressOfMarker;
        // The first argument is never the empty default: it points into the
        // line being expanded, whose rest up to its terminating zero the test
        // reads (an operator behind the call counts too).
        if (x.data() && HoldsAddressOperator(x.data())) {
            out += '(';
            out += x;
            out += ')';
        } else {
            out += x;
        }
    }
    out += ')';
}

}  // namespace

char* TranslateADDR(const char* line) {
    TraceFunction("TranslateADDR()");
    return ExpandFunctionCalls(line, "addr(", 1, BuildADDR);
}

CHECKED_RENAME(TranslateLONG, "long(", "ReadLong(", 2, 2)
CHECKED_RENAME(TranslateWORD, "word(", "ReadWord(", 2, 2)
CHECKED_RENAME(TranslateBYTE, "byte(", "ReadByte(", 2, 2)
CHECKED_RENAME(TranslateSTRING, "string$(", "p_string(", 2, 2)
CHECKED_RENAME(TranslateSTRINGW, "stringw$(", "ReadWideString(", 2, 2)
CHECKED_RENAME(TranslateCHAR, "char$(", "p_string(", 3, 3)
CHECKED_RENAME(TranslateFLOAT, "float(", "ReadFloat(", 2, 2)
CHECKED_RENAME(TranslateTESTBIT, "testbit(", "TestBit(", 2, 2)
