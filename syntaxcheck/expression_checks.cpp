// The surface of a statement: separators, brackets and operators that form
// no expression, operators XProfan does not know, header elements that do
// not exist, unknown escape sequences, and the SetWindowPos separator. The
// patterns are compiled once; the matcher runs in time linear in the line.

#include <cstring>
#include <string>

#include "engine/command_line.h"
#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/pointer_list.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "engine/string_protection.h"
#include "syntaxcheck/check_text.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "syntaxcheck/syntax_checks.h"

namespace {

// Each slot is a static of the caller and must stay with one pattern, as a filled slot ignores the
// pattern given. A pattern that fails to compile leaves the slot null and counts as no match.
RegExpProgram* Compiled(RegExpProgram*& slot, const char* pattern) {
    if (!slot) slot = CompileRegExp(pattern);
    return slot;
}

bool Matches(RegExpProgram*& slot, const char* pattern, const std::string& text) {
    RegExpProgram* program = Compiled(slot, pattern);
    return program && ExecuteRegExp(program, text.c_str());
}

// Test d: a condition that starts with "&" or "|" operators.
bool ConditionStartsWithOperator(const std::string& copy) {
    static RegExpProgram* head = nullptr;
    static RegExpProgram* group = nullptr;
    if (!Matches(head, "(if|ifnot|while|whilenot|until) [&\\|]+[^A-Za-z0-9_!$#?.]", copy)) return false;
    // An operator with no bracket group behind "&" is a fault at once. Otherwise the match just
    // made gives the place of the bracket, and the group passes only if it holds exactly one
    // argument.
    if (!Matches(group, "&[ ]*\\(.*\\)", copy)) return true;
    const char* open = std::strchr(RegExpMatchStart(group), '(');
    return CountArguments(open + 1) != 1;
}

bool HasExpressionFault(const std::string& copy) {
    static RegExpProgram* separators = nullptr;
    static RegExpProgram* nameAfterBracket = nullptr;
    if (Matches(separators, "[,;.(\\[][,;]+|[,;.][],;)]+", copy)) return true;
    const char last = copy.empty() ? '\0' : copy.back();
    if ((last == ',' || last == ';') && copy.find("print ") == std::string::npos) return true;
    if (last == '(' || last == '[') return true;
    // A DEF is exempt because the caller has removed the blanks around ")": 'def f(1) a%' arrives
    // as 'def f(1)a%'.
    if (!StartsWith(copy, "def ") && Matches(nameAfterBracket, "\\)[A-Za-z0-9_!$#?.]", copy)) return true;
    return ConditionStartsWithOperator(copy);
}

// A comma at the top level of an assigned value: 'a%=f(1),g(2)'.
bool HasCommaInAssignedValue(std::string copy) {
    if (StartsWith(copy, "let ")) copy.erase(0, 4);
    const size_t equals = copy.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    // A blank before the "=" means that a command word comes first, so the line is not taken as an
    // assignment.
    if (copy.find(' ') < equals) return false;
    if (!std::strchr("%&!$#]", copy[equals - 1])) return false;
    const size_t comma = copy.rfind(',');
    if (comma == std::string::npos || comma < equals) return false;
    // Counting starts at the last comma. In 'a%=f(1),g(2)' the tail ',g(2)' has one bracket of
    // each sort, so the comma stands outside; in 'a%=f(1,2)' the tail ',2)' only closes, so it is
    // inside a call. A tail without brackets is not reported.
    int opening = 0;
    int closing = 0;
    for (size_t i = comma; i < copy.size(); ++i) {
        if (copy[i] == '(' || copy[i] == '[') ++opening;
        if (copy[i] == ')' || copy[i] == ']') ++closing;
    }
    return opening != 0 && opening == closing;
}

std::string WithoutBlanksAfter(const std::string& text, const char* token) {
    return TakeString(RemoveBlanksAfter(MakeHeapString(text, 4), token));
}

}  // namespace

void CheckExpressions(const char* line) {
    if (line[0] == '$') return;
    // The word operators become symbols first, while the blanks that mark them as words are still
    // there.
    std::string copy = ReplacedAll(ReplacedAll(ReplacedAll(line, " or ", " || "), " and ", " && "), " mod ", " % ");
    for (const char* token : {",", ";", ":", ")", "(", "="}) copy = WithoutBlanksAround(copy, token);
    bool reported = false;
    if (HasExpressionFault(copy) || HasCommaInAssignedValue(copy)) {
        reported = true;
    } else if (!copy.empty()) {
        const char last = copy.back();
        if (std::strchr("+-*/=|~", last) || ((last == ',' || last == ';') && !StartsWith(copy, "print "))) {
            reported = true;
        }
    }
    if (reported) ReportCurrentError(13);

    if (StartsWith(copy, "def ") || StartsWith(copy, "case ") || StartsWith(copy, "casenot ")) return;
    // From here the copy is folded so that each expression becomes one word. "%" and "&" can also
    // end a name, so these operators are joined by "_", a name byte, instead of just losing their
    // blanks.
    copy = ReplacedAll(ReplacedAll(ReplacedAll(copy, " % ", "_%_"), " & ", "_&_"), " | ", "_|_");
    // A word operator before a bracket lost its right blank in step 1
    // ('a% mod (2)'), one behind a bracket its left blank ('abs(a%) mod 2'),
    // and "not" is an operator word of its own: none makes an unknown
    // sequence. No type suffix follows a ")", so "% " there is the modulo.
    copy = ReplacedAll(ReplacedAll(ReplacedAll(copy, " %(", "_%_("), " &(", "_&_("), " |(", "_|_(");
    copy = ReplacedAll(copy, ")% ", ")_%_");
    copy = ReplacedAll(copy, " not ", " !");
    for (const char* token : {"+", "-", "*", "/", "^", "<", ">", "=", ":", "&", "|", "\\"}) {
        copy = WithoutBlanksAround(copy, token);
    }
    copy = WithoutBlanksAfter(copy, " #");
    static RegExpProgram* words = nullptr;
    // Three words left over mean that something between two operands was not folded: 'print a%
    // plus b%' gets E19, while 'print a% mod b%' has become 'print a%_%_b%' and passes.
    if (Matches(words, "[A-Za-z0-9_%&!$#?.]+[ \t\xA0]+[^ \t\xA0]+[ \t\xA0]+[^ \t\xA0]+", copy)) {
        ReportCurrentError(19);
    }
}

void CheckSetWindowPosSeparator(const char* line) {
    if (std::strncmp(line, "setwindowpos ", 13) != 0) return;
    std::string copy = line + 13;
    for (const char* token : {",", ";", "="}) copy = WithoutBlanksAround(copy, token);
    const char* p = copy.c_str();
    // Reads the form 'window=x,y-width,height' piece by piece and leaves silently where the line
    // departs from it. The tests for the end of the text keep p from stepping over the terminator.
    p += GetArgumentLength(p, '=');  // the window
    if (*p != '=') return;
    ++p;
    p += GetArgumentLength(p, 0);  // x
    if (!*p) return;
    ++p;
    p += GetArgumentLength(p, '-');  // y
    if (*p != '-') return;
    ++p;
    p += GetArgumentLength(p, 0);  // width
    if (!*p) return;
    ++p;
    const int32_t height = GetArgumentLength(p, 0);
    if (height <= 0) return;
    p += height;
    // Only a comma behind the height is reported: 'h%=10,20-300,200,0' gets W4, with ';0' at the
    // end it does not.
    if (*p == ',') ReportCurrentWarning(4);
}

void CheckOperators(const char* line) {
    if (!line[0]) return;
    // Works on the line as given, so an 'or' that CheckExpressions turns into "||" in its copy is
    // not seen here. Each pair is searched on its own: '==>' gives E24 for both "=>" and "==".
    for (const char* op : {"=<", "=>", "++", "--", "**", "//", "||", "&&", "^^", "\\\\", "=="}) {
        if (std::strstr(line, op)) ReportCurrentError(24, op);
    }
}

void CheckHeaderElements(const char* line) {
    static const char ElementBytes[] = "1234567890abcdefghijklmnopqrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ(";
    const auto* headers = TheSyntaxCheckEngine ? TheSyntaxCheckEngine->Input().headerDefinitions : nullptr;
    for (const char* tilde = std::strchr(line, '~'); tilde; tilde = std::strchr(tilde + 1, '~')) {
        std::string element = "~";
        // The test of *p comes first because strchr also finds the terminator. An opening bracket
        // ends the element but stays in the key, so '~foo(' is looked up as 'FOO(' and not as
        // 'FOO'.
        for (const char* p = tilde + 1; *p && std::strchr(ElementBytes, *p); ++p) {
            element += static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(*p)));
            if (*p == '(') break;
        }
        const std::string key = element.substr(1);
        // Without a table of header definitions no element can be found, and each one gets E26.
        if (!headers || !headers->count(key)) ReportCurrentError(26, element.c_str());
    }
}

void CheckEscapeSequences(const char* line) {
    (void)line;
    if (TheCommandLineOptions.noEscape || !CurrentStringList || CurrentStringList->GetCount() == 0) return;
    PointerListIterator<char> entries(*CurrentStringList);
    while (const char* entry = entries.Next()) {
        const char* mark = std::strchr(entry, '\xFF');
        // The text examined begins two bytes behind the mark; a mark at the very end is skipped,
        // as mark + 2 would lie outside the entry.
        if (!mark || !mark[1]) continue;
        for (const char* p = mark + 2; *p; ++p) {
            if (*p != '\\') continue;
            // A backslash at the end of the text counts as unknown too; it is tested apart because
            // strchr would find the terminator. The first unknown sequence ends the check, so a
            // call warns at most once.
            if (!p[1] || !std::strchr("\\zabtfrnqx", p[1])) {
                ReportCurrentWarning(15);
                return;
            }
            // The second byte of a known sequence is passed over, so that in '\\q' the second
            // backslash does not start a sequence with "q".
            ++p;
        }
    }
}
