// Typed memory writes and the arithmetic statements.

#include "translators/statements/statement_translators.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/scanners.h"
#include "engine/translation_state.h"

namespace {

// Operators that bind more loosely than the " + " of the address sum. The
// word operators are still words here and bind loosely in C++ as well:
// "buf#, i% and 3" must not become "buf# + i% && 3".
bool IsCompound(const std::string& text) {
    // clang-format off
    static const char* const Operators[] = {" & ",  " | ",  " < ",  " > ",  " ^ ",   " == ",
                                            " && ", " || ", " << ", " >> ", " != ",  " and ",
                                            " or ", " xor "};
    // clang-format on
    for (const char* op : Operators) {
        if (text.find(op) != std::string::npos) return true;
    }
    return false;
}

// The parts of "keyword address, offset = value, value ...".
struct MemoryWrite {
    // The parts are copies, because ReadMemoryWrite cuts them from a local string that is gone
    // when it returns.
    std::string before;  // the text in front of the keyword
    std::string address;
    std::string offset;
    std::vector<std::string> values;
    std::string rest;  // after the first value
};

// Turns "long p, 4 = 7" into "long p, 4=7", so that the value begins directly behind the "=".
// Other blanks stay.
std::string WithoutBlanksAroundEquals(const char* line) {
    std::string out;
    for (const char* p = line; *p; ++p) {
        if (*p == '=') {
            while (!out.empty() && IsBlank(static_cast<unsigned char>(out.back()))) out.pop_back();
            out += '=';
            while (IsBlank(static_cast<unsigned char>(p[1]))) ++p;
            continue;
        }
        // The blanks before an "=" are copied here first and taken off the end of out once the "="
        // is reached.
        out += *p;
    }
    return out;
}

// False when the statement lacks its offset or its value; the user is told.
bool ReadMemoryWrite(const char* line, const char* keyword, MemoryWrite& write) {
    const std::string work = WithoutBlanksAroundEquals(line);
    const char* text = work.c_str();
    const char* hit = FindKeywordAtWordStart(text, keyword);
    // "long = 1": the keyword's blank went with the blanks around "=", so
    // this is no memory write.
    if (!hit) return false;
    write.before.assign(text, hit);
    const char* address = hit + std::strlen(keyword);
    const size_t addressLength = static_cast<size_t>(GetArgumentLength(address, 0));
    write.address = TrimmedBlanks(std::string(address, addressLength));
    const char* offset = address + addressLength;
    if (*offset == ',') {
        ++offset;
        // Measured with "=" as an additional end, since the offset is followed by the values and
        // not by another comma.
        const size_t offsetLength = static_cast<size_t>(GetArgumentLength(offset, '='));
        write.offset = TrimmedBlanks(std::string(offset, offsetLength));
        const char* value = offset + offsetLength;
        if (*value == '=') {
            ++value;
            // Runs once per value. An empty value is stored too, so that "long p,0=1," with its
            // trailing comma gives two values and fails the test for completeness below.
            while (true) {
                const size_t valueLength = static_cast<size_t>(GetArgumentLength(value, 0));
                write.values.push_back(TrimmedBlanks(std::string(value, valueLength)));
                // Used by the callers only when there is a single value; with several it would
                // begin with the comma before the second one.
                if (write.values.size() == 1) write.rest = value + valueLength;
                value += valueLength;
                if (*value != ',') break;
                ++value;
            }
        }
    }
    bool complete = !write.address.empty() && !write.offset.empty() && !write.values.empty();
    for (const std::string& value : write.values) {
        if (value.empty()) complete = false;
    }
    if (!complete) {
        std::string lead = keyword;
        // toupper is undefined for negative values other than EOF, so each char goes through
        // unsigned char first.
        for (char& c : lead) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The keyword ends with a blank, which the message must not show: "long " becomes "LONG".
        lead.pop_back();
        ReportStatementWarning((lead + " braucht Adresse, Offset und Wert: ").c_str(), line, " bleibt unübersetzt.");
        return false;
    }
    return true;
}

// One record per element type, so that TranslateNumericWrite serves all four statements. The
// keyword must end with its blank, as the warning cuts off the last character.
struct NumericWrite {
    const char* keyword;
    const char* pointerType;
    const char* several;  // the run-time function for several values
    const char* cast;     // wraps each of several values
};

const NumericWrite LongWrite = {"long ", "long", "SetLongs(", "_L("};
const NumericWrite WordWrite = {"word ", "WORD", "SetWords(", "_L("};
const NumericWrite ByteWrite = {"byte ", "BYTE", "SetBytes(", "_L("};
// FLOAT writes a double, not a C++ float, and its listed values are wrapped in "_D(" instead of
// "_L(".
const NumericWrite FloatWrite = {"float ", "double", "SetFloats(", "_D("};

// One value becomes a direct write through a pointer, several become one run-time call. "long
// p,4=7" gives "*(long*)(p + 4)", the assignment marker and "7"; "long p,4=7,8" gives
// "SetLongs(p,4,2,_L(7),_L(8))". A line that can't be read completely comes back unchanged.
char* TranslateNumericWrite(const char* line, const NumericWrite& kind) {
    if (!FindKeywordAtWordStart(line, kind.keyword)) return CopyString(line, 4);
    MemoryWrite write;
    if (!ReadMemoryWrite(line, kind.keyword, write)) return CopyString(line, 4);

    std::string out = write.before;
    if (write.values.size() > 1) {
        // The number of values goes in front of them.
        out +=
            std::string(kind.several) + write.address + "," + write.offset + "," + std::to_string(write.values.size());
        for (const std::string& value : write.values) out += "," + std::string(kind.cast) + value + ")";
        out += ")";
        return CopyString(out.c_str(), 4);
    }
    // A "." in the address is taken as a structure member. It gets a "(p_ptr)" cast and always
    // brackets, so that the cast applies to the whole address expression: "s.x" becomes
    // "(p_ptr)(s.x)".
    const bool member = write.address.find('.') != std::string::npos;
    out += std::string("*(") + kind.pointerType + "*)(";
    if (member) out += "(p_ptr)";
    if (member || IsCompound(write.address))
        out += "(" + write.address + ")";
    else
        out += write.address;
    out += " + ";
    // Without brackets an offset "i | 3" would give "p + i | 3", which C++ reads as "(p + i) | 3".
    if (IsCompound(write.offset))
        out += "(" + write.offset + ")";
    else
        out += write.offset;
    out += ")";
    // A marker instead of "=", so that the operator pass knows the assignment is already made and
    // takes an "=" in the value as a comparison. It turns the marker into " = " at its end.
    out += AssignMarker;
    out += write.values[0] + write.rest;
    LineTranslatedFlag = 1;
    return CopyString(out.c_str(), 4);
}

// Address and offset are separate arguments of the run-time calls here, so neither needs the
// brackets that a pointer sum does.
struct TextWrite {
    const char* keyword;
    const char* one;      // the run-time function for one value
    const char* oneTail;  // closes its call
    const char* several;
    // Stands directly before the number of values: "-" turns a count of 2 into "-2", an empty text
    // leaves it positive.
    const char* countSign;
};

const TextWrite StringWrite = {"string ", "SetString(", ")", "SetStrings(", ""};
const TextWrite WideStringWrite = {"stringw ", "SetWideString(", ")", "SetWideStrings(", ""};
// A negative count: the texts are written without their terminating zero.
const TextWrite CharWrite = {"char ", "SetString(", ",false)", "SetStrings(", "-"};

// Works as TranslateNumericWrite does, but even a single value goes through a run-time call. "char
// p,0=a" becomes "SetString(p,0,a,false)"; with "a,b" it is "SetStrings(p,0,-2," followed by both
// values, each in brackets behind the address marker.
char* TranslateTextWrite(const char* line, const TextWrite& kind) {
    if (!FindKeywordAtWordStart(line, kind.keyword)) return CopyString(line, 4);
    MemoryWrite write;
    if (!ReadMemoryWrite(line, kind.keyword, write)) return CopyString(line, 4);

    std::string out = write.before;
    if (write.values.size() > 1) {
        out += std::string(kind.several) + write.address + "," + write.offset + "," + kind.countSign +
               std::to_string(write.values.size());
        for (const std::string& value : write.values) out += "," + std::string(AddressOfMarker) + "(" + value + ")";
        out += ")";
        return CopyString(out.c_str(), 4);
    }
    out += std::string(kind.one) + write.address + "," + write.offset + "," + write.values[0] + kind.oneTail;
    out += write.rest;
    LineTranslatedFlag = 1;
    return CopyString(out.c_str(), 4);
}

struct Arithmetic {
    const char* keyword;
    const char* withValue;     // between the variable and the value
    const char* withoutValue;  // after the variable when no value is given
};

// The null pointer makes the value compulsory: "add x" has no meaning, while "inc x" adds 1.
const Arithmetic AddStatement = {"add ", " += ", nullptr};
const Arithmetic SubStatement = {"sub ", " -= ", nullptr};
// Not "++" and "--": the operator passes that follow split them apart.
const Arithmetic IncStatement = {"inc ", " += ", " += 1"};
const Arithmetic DecStatement = {"dec ", " -= ", " -= 1"};

// Rewrites the statement as a compound assignment: "add x,5" becomes "x += 5" and "dec x" becomes
// "x -= 1". Text before the keyword and behind the last argument is kept.
char* TranslateArithmetic(const char* line, const Arithmetic& kind) {
    const char* hit = FindKeywordAtWordStart(line, kind.keyword);
    if (!hit) return CopyString(line, 4);
    const char* variable = hit + std::strlen(kind.keyword);
    const size_t variableLength = static_cast<size_t>(GetArgumentLength(variable, 0));
    const std::string name = TrimmedBlanks(std::string(variable, variableLength));
    const char* after = variable + variableLength;

    std::string out(line, hit);
    // A comma commits the statement to the form with a value. "inc x," therefore doesn't fall back
    // to adding 1 but ends in the warning.
    if (*after == ',') {
        const char* value = after + 1;
        const size_t valueLength = static_cast<size_t>(GetArgumentLength(value, 0));
        const std::string amount = TrimmedBlanks(std::string(value, valueLength));
        if (!name.empty() && !amount.empty()) {
            // The brackets make this pointer arithmetic: what is appended last is the rest of the
            // line behind the value.
            out += name + kind.withValue + amount + (value + valueLength);
            LineTranslatedFlag = 1;
            return CopyString(out.c_str(), 4);
        }
    } else if (!name.empty() && kind.withoutValue) {
        out += name + kind.withoutValue + after;
        LineTranslatedFlag = 1;
        return CopyString(out.c_str(), 4);
    }
    // "add x%" alone would become "x% += " and never compile.
    std::string lead = kind.keyword;
    for (char& c : lead) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    lead.pop_back();
    // The wording follows the record: where the value may be left out, only the variable can be
    // missing.
    ReportStatementWarning(
        (lead + (kind.withoutValue ? " braucht eine Variable: " : " braucht Variable und Wert: ")).c_str(), line,
        " bleibt unübersetzt.");
    return CopyString(line, 4);
}

}  // namespace

char* TranslateLONG_cmd(const char* line) { return TranslateNumericWrite(line, LongWrite); }
char* TranslateWORD_cmd(const char* line) { return TranslateNumericWrite(line, WordWrite); }
char* TranslateBYTE_cmd(const char* line) { return TranslateNumericWrite(line, ByteWrite); }
char* TranslateFLOAT_cmd(const char* line) { return TranslateNumericWrite(line, FloatWrite); }
char* TranslateSTRING_cmd(const char* line) { return TranslateTextWrite(line, StringWrite); }
char* TranslateSTRINGW_cmd(const char* line) { return TranslateTextWrite(line, WideStringWrite); }
char* TranslateCHAR_cmd(const char* line) { return TranslateTextWrite(line, CharWrite); }
char* TranslateADD_cmd(const char* line) { return TranslateArithmetic(line, AddStatement); }
char* TranslateSUB_cmd(const char* line) { return TranslateArithmetic(line, SubStatement); }
// INC and DEC share the operators of ADD and SUB; what sets them apart is the text for a missing
// value.
char* TranslateINC(const char* line) { return TranslateArithmetic(line, IncStatement); }
char* TranslateDEC(const char* line) { return TranslateArithmetic(line, DecStatement); }
