// Calls and commands: built-in, DEF and procedure functions with their
// argument counts, commands with theirs, strings handed to external
// functions, argument separators, imported names, and the statements the
// translator does not support (gosub, execute, units) or warns about (goto).
//
// Every name in front of a "(" is looked up in the tables, so a line costs
// the same however many functions the language tables list.

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_line.h"
#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/regexp.h"
#include "engine/scanners.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "syntaxcheck/check_text.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "syntaxcheck/syntax_checks.h"
#include "translators/call_rewrite_line.h"
#include "translators/statements/statement_translators.h"

namespace {

const char PlaceholderOpen[] = "\xE7\x77\xE6\xF0";
const char PlaceholderClose[] = "\xF0\xE6\x77\xE7";

bool IsLiteralArgument(std::string_view argument) { return argument.substr(0, 4) == PlaceholderOpen; }

// A call "name(" at each "(" whose name (the run of call-name bytes in front
// of it) stands on its own: not behind a name byte, "~" or ".", and not the
// head of a DEF line. In order of the "(".
struct CallSite {
    std::string name;
    size_t open;  // position of the "("
};

std::vector<CallSite> FindCallSites(const char* line) {
    std::vector<CallSite> sites;
    for (const char* p = std::strchr(line, '('); p; p = std::strchr(p + 1, '(')) {
        const char* start = p;
        while (start > line && IsCallNameByte(start[-1])) --start;
        if (start == p) continue;
        if (start > line && IsCallChainByte(start[-1])) continue;
        if (start - line > 3 && std::strncmp(start - 4, "def ", 4) == 0) continue;
        sites.push_back({std::string(start, p), static_cast<size_t>(p - line)});
    }
    return sites;
}

// The literal behind a placeholder put back, without its quotes, lower case.
std::string PlainLiteral(std::string_view argument) {
    if (!CurrentStringList) return "";
    char* plain = ReSubstituteStrings(std::string(argument).c_str(), CurrentStringList, false, true);
    if (!plain) return "";
    plain = LowerCaseCp1252(RemoveAll(plain, "\""));
    return TakeString(plain);
}

bool IsArgumentCountAllowed(const std::string& name, const std::string_view* first, uint32_t signature, int32_t count) {
    if ((signature & SignatureOpen) && first && IsLiteralArgument(*first) && SubContainerTable.count(name)) {
        const auto sub = SubFunctionTable.find(name + "." + PlainLiteral(*first));
        if (sub != SubFunctionTable.end()) {
            signature = sub->second;
            --count;
        }
    }
    if (signature & SignatureOpen) return true;
    for (int32_t k = 0; k < AllowedCountCount(signature); ++k) {
        if (AllowedCount(signature, k) == count) return true;
    }
    return false;
}

// The argument scans of one line: a call left open reaches to the end of
// the line, and so does every call inside it, so each scan is looked up
// where the line was read once, and an argument is a view, not a copy.
class LineArguments {
public:
    explicit LineArguments(const char* line) : line_(line), size_(std::strlen(line)) {
        // A "//" ends a scan at any depth: such a line is scanned as it stands.
        if (CallRewriteLine::Takes(line_)) scans_.emplace(std::string_view(line_, size_));
        nextBracket_.resize(size_ + 1, size_);
        for (size_t i = size_; i-- > 0;) nextBracket_[i] = line_[i] == '[' ? i : nextBracket_[i + 1];
    }

    const char* Line() const { return line_; }
    // GetArgumentLength(line + at, 0).
    size_t ArgumentLength(size_t at) {
        if (!scans_) return static_cast<size_t>(std::max(GetArgumentLength(line_ + at, 0), 0));
        return scans_->ArgumentLength(at);
    }
    // The argument at start of length bytes up to its first "[".
    std::string_view BeforeBracket(size_t start, size_t length) const {
        return std::string_view(line_ + start, std::min(length, nextBracket_[start] - start));
    }

private:
    const char* line_;
    size_t size_;
    std::optional<CallRewriteLine> scans_;
    std::vector<size_t> nextBracket_;
};

// One argument (length bytes at start) handed to an external function;
// callForm leaves out the test for "(" (call( passes addresses computed in
// place).
void TestExternalArgument(const LineArguments& line, size_t start, size_t length, bool callForm) {
    const std::string_view copy = line.BeforeBracket(start, length);
    if (!SupportDirectStrings && IsLiteralArgument(copy)) {
        ReportCurrentError(10);
    } else if (!copy.empty() && copy.back() == '$' && (callForm || copy.find('(') == std::string_view::npos) &&
               !StartsWith(copy, "addr(")) {
        ReportCurrentError(10);
    }
}

// Steps over the argument list that starts at start, behind a "(", calling
// visit for each argument's start and length with the character behind it;
// true when the scan ended at the ")" of the list.
template <typename Visit>
bool WalkArguments(LineArguments& line, size_t start, Visit visit) {
    const char* text = line.Line();
    for (size_t p = start;;) {
        const size_t length = line.ArgumentLength(p);
        if (length == 0) return text[p] == ')';
        const size_t at = p;
        p += length;
        if (!visit(at, length, text[p])) return false;
        if (text[p] == ';' || text[p] == ',') {
            ++p;
        } else {
            return text[p] == ')';
        }
    }
}

// Step 2 of CheckFunctionCalls: "name (" loses its blanks unless name is a
// command, whose bracketed argument keeps them.
std::string JoinCallBlanks(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' && !out.empty() && (IsCallNameByte(out.back()) || out.back() == '~' || out.back() == '.')) {
            size_t j = i;
            while (j < line.size() && line[j] == ' ') ++j;
            if (j < line.size() && line[j] == '(') {
                size_t start = out.size();
                while (start > 0 && (IsCallChainByte(out[start - 1]))) --start;
                if (!CommandTable.count(out.substr(start))) {
                    i = j;
                    continue;
                }
            }
        }
        out += line[i++];
    }
    return out;
}

// Whether name is one item of the comma-separated list.
bool IsListItem(const char* list, const std::string& name) {
    const std::string items = std::string(",") + list + ",";
    return items.find("," + name + ",") != std::string::npos;
}

bool IsKnownFunctionName(const std::string& name) {
    if (FunctionTable.count(name)) return true;
    // From version 11 on these may be defined by the program as well; the
    // built-in ones stay callable, so a call of one is no unknown function.
    if (IsProfanVersionAtLeast(11) &&
        IsListItem("add,sub,mul,div,div&,pow,mod,or,and,equ,neq,lt,gt,add$,equ$,neq$,lt$,gt$", name)) {
        return true;
    }
    if (std::strstr("and,or,mod", name.c_str())) return true;
    if (name.size() < 2 && (name.empty() || std::strchr("%&!$", name[0]))) return true;
    if (!name.empty() && name[0] == '~') return true;
    if (FindProcedureName(name.c_str())) return true;
    if (name.find("#.") != std::string::npos || name[0] == '.') {
        for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
            if (FindClassMethod(name.c_str() + dot + 1, nullptr)) return true;
        }
    }
    return false;
}

// The arguments of the call whose "(" is at open, each with what follows it.
void CheckCallArguments(LineArguments& line, const CallSite& site, uint32_t signature, bool* semicolonWarned) {
    int32_t count = 0;
    bool haveFirst = false;
    std::string_view first;
    const bool closed = WalkArguments(line, site.open + 1, [&](size_t start, size_t length, char next) {
        ++count;
        if (signature & SignatureExternal) TestExternalArgument(line, start, length, false);
        if ((signature & SignatureOpen) && !haveFirst) {
            first = std::string_view(line.Line() + start, length);
            haveFirst = true;
        }
        if (next == ';' && !*semicolonWarned) {
            ReportCurrentWarning(13);
            *semicolonWarned = true;
        }
        return true;
    });
    if (closed && !IsArgumentCountAllowed(site.name, haveFirst ? &first : nullptr, signature, count)) {
        ReportCurrentError(5);
        SetSyntaxMessageInfo(("Betrifft " + site.name + "()").c_str());
    }
}

// The arguments of a call( or external( from the one behind skip on.
void CheckStringArguments(const char* line, const char* head, int skip) {
    const size_t headLength = std::strlen(head);
    std::optional<LineArguments> arguments;
    for (const char* found = std::strstr(line, head); found; found = std::strstr(found + headLength, head)) {
        if (found != line && IsCallNameByte(found[-1])) continue;
        if (!arguments) arguments.emplace(line);
        int index = 0;
        WalkArguments(*arguments, static_cast<size_t>(found - line) + headLength,
                      [&](size_t start, size_t length, char) {
                          if (index++ >= skip) TestExternalArgument(*arguments, start, length, true);
                          return true;
                      });
    }
}

void CheckCommandWord(const std::string& copy) {
    static RegExpProgram* const WithArgument =
        CompileRegExp("(^)([A-Za-z0-9_%&!$#+?.-])+([ \t\xA0])+([A-Za-z0-9_%&!$#?.\\(])+");
    static RegExpProgram* const Word = CompileRegExp("(^)([A-Za-z0-9_%&!$#+?.-])+");
    std::string word;
    if (ExecuteRegExp(Word, copy.c_str())) {
        const std::string match(RegExpMatchStart(Word), RegExpMatchEnd(Word));
        if (ExecuteRegExp(WithArgument, copy.c_str()) || match == copy) word = match;
    }
    if (!word.empty() && std::strchr("%&!$#", word.back()) && copy.find('=') != std::string::npos) word.clear();
    if (!word.empty() && word[0] == '$') word.clear();
    if (!word.empty()) {
        const auto entry = CommandTable.find(word);
        if (entry == CommandTable.end()) {
            if (!FindProcedureName(word.c_str())) ReportCurrentError(18, word.c_str());
        } else if (entry->second != 999) {
            const std::string rest = copy.substr(word.size());
            const int32_t wanted = entry->second;
            bool wrong = false;
            if (rest.empty()) {
                wrong = wanted != 0;
            } else if (wanted != 888) {
                const char* text = rest.c_str();
                while (*text == ' ' || *text == '\t' || static_cast<unsigned char>(*text) == 0xA0) ++text;
                wrong = static_cast<int32_t>(ArgumentItems(text, true).size()) != wanted;
            }
            if (wrong) {
                ReportCurrentError(21);
                SetSyntaxMessageInfo(("Betrifft " + word).c_str());
            }
        }
    }
    if (StartsWith(copy, "case")) {
        const size_t colon = copy.find(':');
        if (colon != std::string::npos) CheckCommandWord(copy.substr(colon + 1));
    }
}

}  // namespace

void CheckFunctionCalls(const char* line) {
    if (!std::strchr(line, '(') || StartsWith(line, "class ") || StartsWith(line, "struct ")) return;
    bool semicolonWarned = false;
    std::vector<CallSite> sites = FindCallSites(line);
    std::stable_sort(sites.begin(), sites.end(), [](const CallSite& a, const CallSite& b) { return a.name < b.name; });
    std::optional<LineArguments> arguments;
    for (const CallSite& site : sites) {
        const auto entry = FunctionTable.find(site.name);
        if (entry == FunctionTable.end()) continue;
        if (!arguments) arguments.emplace(line);
        CheckCallArguments(*arguments, site, entry->second, &semicolonWarned);
    }

    if (RuntimeImportsUsed || !FunctionTableLoaded) return;
    const std::string copy = JoinCallBlanks(line);
    for (const char* p = std::strchr(copy.c_str(), '('); p; p = std::strchr(p + 1, '(')) {
        const char* start = p;
        while (start > copy.c_str() && IsCallChainByte(start[-1])) --start;
        if (start == p) continue;
        const std::string name(start, p);
        if (!IsKnownFunctionName(name)) ReportCurrentError(20, (name + "()").c_str());
    }
}

void CheckGoto(const char* line) {
    if (StartsWith(line, "goto ") && !TheCommandLineOptions.noGotoWarning) ReportCurrentWarning(1);
}

void CheckGosub(const char* line) {
    if (StartsWith(line, "gosub ")) ReportCurrentError(6);
}

void CheckCallStringArgument(const char* line) { CheckStringArguments(line, "call(", 1); }

void CheckExternalStringArgument(const char* line) { CheckStringArguments(line, "external(", 2); }

void CheckUnitInclusion(const char* line) {
    if (StartsWith(line, "$u ")) ReportCurrentError(16);
    if (std::strcmp(line, "$l") == 0) ReportCurrentWarning(5);
}

void CheckCommands(const char* line) {
    if (!line[0] || !CommandTableLoaded) return;
    std::string copy = WithoutBlanksAround(WithoutBlanksAround(WithoutBlanksAround(line, ":"), ";"), ",");
    copy = ReplacedAll(ReplacedAll(copy, PlaceholderOpen, "S_"), PlaceholderClose, "_S");
    CheckCommandWord(copy);
}

void CheckExecute(const char* line) {
    if (StartsWith(line, "execute ")) ReportCurrentError(23);
}

void CheckParameterSeparator(const char* line) {
    const char* blank = std::strchr(line, ' ');
    if (!blank || !DefinedProcedures.count(std::string(line, blank))) return;
    const char* p = blank + 1;
    for (;;) {
        const int32_t length = GetArgumentLength(p, 0);
        if (length <= 0) return;
        p += length;
        if (*p == ';') {
            ReportCurrentWarning(13);
            return;
        }
        if (*p != ',') return;
        ++p;
    }
}

void CheckParameterSeparator2(const char* line) {
    if (!std::strchr(line, '(') || StartsWith(line, "class ") || StartsWith(line, "struct ")) return;
    std::optional<LineArguments> arguments;
    for (const CallSite& site : FindCallSites(line)) {
        if (!DefinedProcedures.count(site.name)) continue;
        if (!arguments) arguments.emplace(line);
        bool found = false;
        WalkArguments(*arguments, site.open + 1, [&](size_t, size_t, char next) {
            found = next == ';';
            return !found;
        });
        if (found) {
            ReportCurrentWarning(13);
            return;
        }
    }
}

void CheckImportFunctionNames(const char* line) {
    const char* found = std::strstr(line, "importfunc(");
    if (!found) return;
    const std::vector<std::string> arguments = ArgumentItems(found + 11, true);
    if (arguments.size() < 3) return;
    std::string name = arguments[2];
    if (name.find(PlaceholderOpen) != std::string::npos) name = PlainLiteral(name);
    name = ReplacedAll(name, "\xE4", "ae");
    name = ReplacedAll(name, "\xF6", "oe");
    name = ReplacedAll(name, "\xFC", "ue");
    name = ReplacedAll(name, "\xDF", "ss");
    const auto entry = FunctionTable.find(name);
    if (entry != FunctionTable.end() && (entry->second & SignatureBuiltIn)) {
        ReportCurrentWarning(12, (name + "()").c_str());
    }
}
