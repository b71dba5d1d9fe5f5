// Variables, arrays, constants and declarations: every typed name must be
// declared where it is used, arrays take the number of indices they were
// declared with, constants and system variables must exist, declared names
// carry a type suffix.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/heap_strings.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "syntaxcheck/check_text.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "syntaxcheck/syntax_checks.h"
#include "translators/statements/statement_translators.h"

namespace {

// Finds names in a statement by their type characters: the bytes beside a %, &, $, ! or # decide
// whether it ends a variable's name, begins a constant or number, or belongs to something else.
// CheckVariables hands each possible name end to CheckOneVariable, which looks the name up and,
// for arrays, compares index counts that one LineIndexCounts holds for the whole statement. The
// other checks are independent of each other and mostly return at once unless the statement opens
// with their keyword. The symbol tables, the two depth counters and the settings are only read
// here, so they must already match the statement being checked.
const char NameBytes[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_!%&$#?";
// The point is the only addition to NameBytes. With it a constant scan takes a dotted name as one
// piece instead of stopping at the member.
const char ConstantBytes[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_%&!$#?.";

// strchr also finds the terminating NUL of the set, so without the first test a NUL would count as
// a member and the scans that run "while IsOneOf" would go past the end of the line.
bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// Array names carry a bare "[" inside these checks; a message shows "a%[" as "a%[]".
std::string Shown(const std::string& name) { return !name.empty() && name.back() == '[' ? name + "]" : name; }

// The index count of every "[" group of a line (-1 at the other bytes),
// as the argument scan gives it from behind the "[": arguments up to the
// first empty one, ended by ",", ";" or a line break at the group's own
// depth, by the bracket that closes it, a "//" or the end of the line. One
// walk for all of them: a group scanned to its end for each of thousands
// nested in it made a statement quadratic.
std::vector<int32_t> IndexCountsOf(const char* line) {
    // One entry for each bracket still open, round ones too. A "(" is pushed with counting off, so
    // the commas of a call inside an index do not count: "a%[f(1,2),3]" has two indices.
    struct Open {
        size_t at;
        bool counting;  // a "[" group whose arguments are still being counted
        int32_t count;
        // The byte behind the "[" or behind the last counted comma. An argument counts only if it
        // ends beyond this point, which is how empty ones are told.
        size_t argumentStart;
    };
    const size_t length = std::strlen(line);
    std::vector<int32_t> counts(length, -1);
    std::vector<Open> open;
    // Closes the count of a group but leaves it on the stack, since its bracket is still open and
    // must be popped by its own closing bracket.
    auto finish = [&](Open& group, size_t argumentEnd) {
        if (argumentEnd > group.argumentStart) ++group.count;
        counts[group.at] = group.count;
        group.counting = false;
    };
    for (size_t i = 0; i < length; ++i) {
        const char c = line[i];
        if ((c == ',' || c == ';' || c == '\n') && !open.empty() && open.back().counting) {
            Open& group = open.back();
            // For "a%[1,2]" the comma at 4 lies beyond the start 3, so the count becomes 1 and the
            // start 5; the "]" at 6 then makes it 2. In "a%[1,,2]" the second comma lies on the
            // start, so the count ends at 1.
            if (c == ',' && i > group.argumentStart) {
                ++group.count;
                group.argumentStart = i + 1;
            } else {
                finish(group, i);
            }
        } else if (c == '/' && i > 0 && line[i - 1] == '/') {
            // The comment ends every scan, the blanks before it too.
            for (Open& group : open) {
                // Groups already finished keep their count; only those still counting are cut off
                // by the comment.
                if (!group.counting || i <= group.argumentStart) continue;
                // i is at the second slash, so the argument can reach at most up to the first one
                // at i - 1.
                size_t end = i - 1;
                while (end > group.argumentStart && line[end - 1] == ' ') --end;
                finish(group, end);
            }
        } else if (c == '(' || c == '[') {
            // The new group goes on top, so separators inside it no longer reach the group around
            // it until it is popped.
            open.push_back({i, c == '[', 0, i + 1});
        } else if ((c == ')' || c == ']') && !open.empty()) {
            // Either kind of closing bracket ends the innermost group, whichever kind opened it.
            // One with nothing open is passed over by the condition above.
            if (open.back().counting) finish(open.back(), i);
            open.pop_back();
        }
    }
    // Groups never closed still get a count here. One blank at the end of the line is not an
    // argument: "a%[1, " has its start at 5 and length 6, so the end moves to 5 and the count
    // stays 1.
    for (Open& group : open) {
        if (!group.counting) continue;
        const bool blankAtEnd = length > group.argumentStart && line[length - 1] == ' ';
        finish(group, blankAtEnd ? length - 1 : length);
    }
    return counts;
}

// The index counts of the line being checked, found when the first array
// needs them.
class LineIndexCounts {
public:
    explicit LineIndexCounts(const char* line) : line_(line) {}
    // The pointer must be to a "[" of the very line given to the constructor: its distance from
    // the line's start is the index into the counts. Any other byte gives -1.
    int32_t Of(const char* bracket) {
        if (!known_) {
            counts_ = IndexCountsOf(line_);
            known_ = true;
        }
        return counts_[static_cast<size_t>(bracket - line_)];
    }

private:
    // Not copied, so the line must outlive this object and stay unchanged, or the kept counts no
    // longer fit.
    const char* line_;
    bool known_ = false;
    std::vector<int32_t> counts_;
};

// Checks the name that ends at suffix, its type character. walkStart is where the caller's search
// began, just behind the previous type character, and bounds the backward measuring.
void CheckOneVariable(const char* line, const char* suffix, const char* walkStart, LineIndexCounts& indexCounts) {
    const bool array = suffix[1] == '[';
    const int32_t back = MeasureNameBackwards(suffix, walkStart, true);
    if (back <= 0) return;
    const char* start = suffix - back;
    // A leading type character was already passed by the caller's walk, so it is fetched back: in
    // "!x%" the search for "%" starts at "x". The "!" and "#" lookups below need it. A member name
    // starting with a point takes no such prefix.
    if (*start != '.') {
        while (start > line && IsOneOf(start[-1], "%&!$#")) --start;
    }
    std::string name(start, suffix + 1);
    // A member is looked up without its point and without regard to its object; its index count is
    // not compared.
    if (name[0] == '.') {
        const std::string member = name.substr(1);
        if (!ClassMemberNames.count(member)) ReportCurrentError(9, member.c_str());
        return;
    }
    // The "[" becomes part of the looked-up name, which keeps "a%" and "a%[]" apart as two
    // variables.
    if (array) name += '[';
    bool unavailable = false;
    // Three spellings count as declared: "!" before a class member, the name as written, and "#"
    // before a name that is declared without it. The order matters for the warning: a hit on the
    // class member leaves unavailable false.
    const bool declared = (name[0] == '!' && ClassMemberNames.count(name.substr(1))) ||
                          IsVariableDeclared(name, &unavailable) ||
                          (name[0] == '#' && IsVariableDeclared(name.substr(1), &unavailable));
    if (!declared) {
        ReportCurrentError(9, Shown(name).c_str());
        return;
    }
    if (unavailable && !MakeAllGlobal) ReportCurrentWarning(3, Shown(name).c_str());
    if (!array) return;
    // In these statements the brackets hold sizes or stand for the whole array, so the declaration
    // is still checked above but the indices are not.
    for (const char* head : {"clear ", "declare ", "dim ", "dispose ", "mat "}) {
        if (StartsWith(line, head)) return;
    }
    const int32_t indices = indexCounts.Of(suffix + 1);
    const ArrayDimensionsRecord* record = FindArrayDimensions(name.c_str());
    // Empty brackets count 0 and pass, as does a record with the count 999. With two dimensions
    // declared, "a%[1]" gives 1 and is an error, "a%[1,2]" and "a%[]" are not.
    if (record && record->dimensionCount != 999 && indices != 0 && indices != record->dimensionCount) {
        ReportCurrentError(12);
        // The text of error 12 has no place for a name, so the array is named in the info text.
        SetSyntaxMessageInfo(("Betrifft " + Shown(name)).c_str());
    }
}

// Whether a size written as a number literal (decimal, $hex, %binary,
// &octal) is more than a long holds: the C++ would cut it to its low bits.
bool SizeBeyondLong(const std::string& size) {
    if (size.empty()) return false;
    int base = 10;
    size_t from = 0;
    const char* digits = "0123456789";
    if (size[0] == '$' || size[0] == '%' || size[0] == '&') {
        base = size[0] == '$' ? 16 : size[0] == '%' ? 2 : 8;
        digits = size[0] == '$' ? "0123456789abcdef" : size[0] == '%' ? "01" : "01234567";
        from = 1;
    }
    if (from == size.size()) return false;
    unsigned long long value = 0;
    for (size_t i = from; i < size.size(); ++i) {
        const char* digit = std::strchr(digits, size[i]);
        // Anything but a digit of the base makes the size an expression or a name, whose value is
        // not known here.
        if (!digit) return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit - digits);
        // Leaving at the first value beyond the limit also keeps the sum from overflowing, however
        // many digits follow. "2147483647" passes; "2147483648" is caught at its last digit.
        if (value > 2147483647ULL) return true;
    }
    return false;
}

}  // namespace

void CheckLocalArrayDeclare(const char* line) {
    if (!StartsWith(line, "declare ")) return;
    const std::string rest = WithoutBlanks(line + 8);
    size_t from = 0;
    for (;;) {
        // This splits at commas inside brackets too: "a%[2,3]" becomes "a%[2" and "3]". Only the
        // first part holds a "[", so the array gets one warning.
        const size_t comma = rest.find(',', from);
        const std::string part = rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (part.find('[') != std::string::npos && ProcedureDepth > 0 && !SupportLocalArrays) ReportCurrentWarning(2);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
}

void CheckVariables(const char* line) {
    // Names in these definitions are members, not variables in use.
    if (StartsWith(line, "class ") || StartsWith(line, "struct ")) return;
    const char* position = line;
    LineIndexCounts indexCounts(line);
    for (;;) {
        const char* suffix = std::strpbrk(position, "%&$!#");
        if (!suffix) return;
        // Passes over type characters that do not end a variable: a prefix directly at the search
        // position or behind "(", "[", "," or a blank, one followed by more of a name, and a
        // function name as in "f$(". The first test must stay first: it keeps suffix[-1] from
        // reading before the line.
        const bool skip =
            suffix == position || IsOneOf(suffix[-1], "([, ") || IsOneOf(suffix[1], NameBytes) || suffix[1] == '(';
        if (!skip) CheckOneVariable(line, suffix, position, indexCounts);
        position = suffix + 1;
    }
}

void CheckParameterNames(const char* line) {
    if (!StartsWith(line, "parameters ")) return;
    std::map<std::string, int> seen;
    for (const std::string& item : ArgumentItems(line + 11, false)) ++seen[item];
    // The map holds each name once, so a parameter given three times still gets one warning, and
    // the warnings come in the byte order of the names.
    for (const auto& entry : seen) {
        if (entry.second > 1) ReportCurrentWarning(10, entry.first.c_str());
    }
}

void CheckConstants(const char* line) {
    // Until the system variables are loaded, the lookup below would report every one of them as
    // unknown.
    if (!SystemVariablesLoaded) return;
    const char* position = line;
    for (;;) {
        const char* lead = std::strpbrk(position, "%&!$");
        if (!lead) return;
        // The walk resumes directly behind the lead, not behind the whole name. Further type
        // characters of the same name are then dropped by the test of the byte before them.
        position = lead + 1;
        if (lead == line || IsOneOf(lead[-1], ConstantBytes)) continue;
        const char* end = lead + 1;
        while (IsOneOf(*end, ConstantBytes)) ++end;
        const std::string candidate(lead, end);
        // A trailing type character marks a typed variable such as "!x%", which CheckVariables
        // handles. This also drops a lone "%" or "&", so digits is never empty below.
        if (IsOneOf(candidate.back(), "%&!$")) continue;
        const std::string digits = candidate.substr(1);
        // Number literals look like constants: "$ff", "&17" and "%101" are numbers, while "&19" is
        // no octal number and is looked up as a name.
        if ((candidate[0] == '$' && IsHexDigits(digits.c_str())) ||
            (candidate[0] == '&' && IsOctalDigits(digits.c_str())) ||
            (candidate[0] == '%' && IsBinaryDigits(digits.c_str()))) {
            continue;
        }
        if (!FindConstantName(candidate.c_str()) && !SystemVariableTable.count(candidate)) {
            ReportCurrentError(33, candidate.c_str());
        }
    }
}

void CheckDeclarationNames(const char* line) {
    const size_t keyword = DeclarationKeywordLength(line);
    if (keyword == 0) return;
    if (LoopDepth > 0) ReportCurrentWarning(14);
    std::string rest = line + keyword;
    // Blanks around these tokens would otherwise spoil the tests of the bytes next to a bracket
    // and at the end of an item.
    for (const char* token : {",", "[", "]", "="}) rest = WithoutBlanksAround(rest, token);
    const char* p = rest.c_str();
    for (;;) {
        const int32_t length = GetArgumentLength(p, 0);
        std::string item(p, static_cast<size_t>(length > 0 ? length : 0));
        // With a keyword of this length an item may carry an initial value, and only the part
        // before "=" is the name: "x%=5" is checked as "x%". Without a "=" the item stays whole.
        if (keyword == 4) item = item.substr(0, item.find('='));
        const size_t bracket = item.find('[');
        // An item must end in a type character or "]", and a "[" must follow a type character
        // directly: "a%[10]" passes, "a" and "a[10]" do not. A "#" array with empty brackets is
        // refused as well.
        const bool bad = item.empty() || !IsOneOf(item.back(), "%&!$#]") ||
                         (bracket != std::string::npos && (bracket == 0 || !IsOneOf(item[bracket - 1], "%&!$#"))) ||
                         (bracket != std::string::npos && bracket > 0 && item[bracket - 1] == '#' &&
                          item.compare(bracket, 2, "[]") == 0);
        if (bad) {
            ReportCurrentError(35, item.c_str());
        } else if (bracket != std::string::npos && item.back() == ']') {
            // Cuts out what lies between the outer brackets: for "a%[10,20]", 9 bytes with the "["
            // at 2, it takes 5 bytes from 3, "10,20".
            for (const std::string& size :
                 ArgumentItems(item.substr(bracket + 1, item.size() - bracket - 2).c_str(), false)) {
                if (SizeBeyondLong(size)) ReportCurrentError(45, size.c_str());
            }
        }
        // Such an item was empty and has been reported above; the loop must end here because p
        // would not move on.
        if (length <= 0) return;
        p += length;
        if (*p != ',') return;
        ++p;
    }
}

void CheckIndexOutsideArray(const char* line) {
    for (const char* found = std::strstr(line, "&index"); found; found = std::strstr(found + 1, "&index")) {
        // A longer name that merely begins with "&index" is something else. At the end of the line
        // this byte is the NUL, which is not a name byte.
        if (IsOneOf(found[6], NameBytes)) continue;
        const char* equals = std::strchr(line, '=');
        if (equals) {
            const std::string target = WithoutBlanks(std::string_view(line, static_cast<size_t>(equals - line)));
            // The assignment's target is the same for the whole statement, so one array target
            // settles every "&index" in it. Likewise one error is enough for the statement.
            if (IsArrayName(target.c_str())) return;
        }
        ReportCurrentError(39);
        return;
    }
}

void CheckMatrixOperation(const char* line) {
    if (!StartsWith(line, "mat ")) return;
    // Only the first operator decides. A statement without one leaves allowed false and is
    // reported.
    const char* op = std::strpbrk(line, "=+-*/");
    bool allowed = false;
    if (op) {
        const std::string target = WithoutBlanks(std::string_view(line, static_cast<size_t>(op - line)));
        allowed = IsArrayName(target.c_str());
        // The target ends in "[]", so the third byte from its end is the type character. String
        // arrays may be assigned or added to, but "-", "*" or "/" as the first operator is
        // refused.
        if (allowed && target.size() >= 3 && target[target.size() - 3] == '$' && std::strchr("-*/", *op)) {
            allowed = false;
        }
    }
    if (!allowed) ReportCurrentError(40);
}
