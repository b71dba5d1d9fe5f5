// Calls of the program's own procedures and class methods. Every argument is
// wrapped in a run-time argument macro and the count of arguments follows the
// opening parenthesis; the arguments stay XProfan text for the later passes.

#include "translators/statements/statement_translators.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/pointer_list.h"
#include "engine/scanners.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "translators/call_rewrite_line.h"
#include "translators/functions/function_translators.h"

namespace {

// The characters of an object expression in front of a method call.
const char ObjectCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_!%&$#?[]";

bool IsIn(const char* set, unsigned char c) { return c != 0 && std::strchr(set, c) != nullptr; }

std::string CppProcedureName(const char* name) {
    std::string result = TakeString(ReplaceTypeSuffixes(CopyString(name, 4)));
    return result;
}

enum class CallKind { Statement, Expression, Method };

// The macro name for an argument: the first argument of a statement call
// takes the "_O" form, that of a call in an expression the "_N" form.
std::string Wrapper(const char* macro, bool first, CallKind kind) {
    std::string wrapper = std::string(",") + macro;
    if (first && kind == CallKind::Statement) wrapper += "_O";
    if (first && kind == CallKind::Expression) wrapper += "_N";
    return wrapper + "(";
}

std::string WrapArgument(const std::string& argument, bool first, CallKind kind, const std::string& object) {
    if (argument.size() >= 3 && EndsWith(argument, "[]")) {
        const std::string array = DecoratedArrayName(argument);
        const char* typeCode = GetTypeCode(array.empty() ? 'n' : array[0]);
        return Wrapper("PVA", first, kind) + array + "," + typeCode + ")";
    }
    if (kind == CallKind::Method && argument[0] == '.') {
        // A member of the object the method is called on.
        const char* macro = EndsWith(argument, "#") ? "PVP" : "PV";
        return Wrapper(macro, false, kind) + object + argument + ")";
    }
    if (EndsWith(argument, "#")) {
        return Wrapper("PVP", first, kind) + argument.substr(0, argument.size() - 1) + NoPointerWrapMarker + "#)";
    }
    return Wrapper("PV", first, kind) + argument + ")";
}

struct ArgumentList {
    std::string text;  // each argument with its leading ","
    int32_t count = 0;
    size_t length = 0;  // bytes of the line the arguments took
};

ArgumentList BuildArguments(const char* start, CallKind kind, const std::string& object) {
    ArgumentList list;
    const char* p = start;
    for (;;) {
        const int32_t length = GetArgumentLength(p, 0);
        if (length == 0) break;
        list.text += WrapArgument(std::string(p, static_cast<size_t>(length)), list.count == 0, kind, object);
        ++list.count;
        p += length;
        if (*p == ',' || (kind != CallKind::Method && *p == ';')) ++p;
    }
    list.length = static_cast<size_t>(p - start);
    return list;
}

// The first occurrence of name that is not the front of a longer name.
const char* FindWholeName(const char* line, const char* name, size_t length) {
    for (const char* p = std::strstr(line, name); p; p = std::strstr(p + 1, name)) {
        if (!IsIdentifierByte(static_cast<unsigned char>(p[length]), NameKind::Function)) return p;
    }
    return nullptr;
}

// A blank after the name whose next character makes the name the left side
// of an assignment or an operator ('total = 1') ends the test.
bool IsFollowedByArguments(const char* after) {
    if (*after == '\0') return true;
    if (*after != ' ') return false;
    return after[1] == '\0' || !std::strchr("=*/\\<>|^", after[1]);
}

}  // namespace

namespace {

// Statement call of name, or null when the name does not qualify here.
char* TranslateStatementCall(const char* line, const char* name) {
    const size_t nameLength = std::strlen(name);
    const char* found = FindWholeName(line, name, nameLength);
    if (!found) return nullptr;
    const size_t at = static_cast<size_t>(found - line);
    if (at > 0 && (!std::memchr(line, ':', at) ||
                   IsIdentifierByte(static_cast<unsigned char>(line[at - 1]), NameKind::Command))) {
        return nullptr;
    }
    const char* after = found + nameLength;
    if (!IsFollowedByArguments(after)) return nullptr;

    const char* arguments = *after ? after + 1 : after;
    const ArgumentList list = BuildArguments(arguments, CallKind::Statement, std::string());
    std::string result(line, at);
    result += "Proc_" + CppProcedureName(name) + ProcedureParenGuard + "(" + std::to_string(list.count) + list.text +
              ")" + (arguments + list.length);
    // The callee changed the argument count that the caller reads as n.
    if (TheTranslationEngine && TheTranslationEngine->currentSection == 2) {
        result += std::string("; n") + AssignMarker + "g_nPCount";
    }
    return MakeHeapString(result);
}

// Every call of name in an expression behind from, on the whole line.
bool RewriteExpressionCallsFrom(std::string& text, size_t from, const std::string& pattern, const std::string& call) {
    bool changed = false;
    for (size_t at; (at = text.find(pattern, from)) != std::string::npos;) {
        if (at > 0 && (IsIdentifierByte(static_cast<unsigned char>(text[at - 1]), NameKind::Command) ||
                       FollowsDefKeyword(text, at))) {
            from = at + 1;
            continue;
        }
        const size_t argumentsAt = at + pattern.size();
        const ArgumentList list = BuildArguments(text.c_str() + argumentsAt, CallKind::Expression, std::string());
        size_t rest = argumentsAt + list.length;
        if (rest < text.size() && text[rest] == ')') ++rest;
        text = text.substr(0, at) + call + std::to_string(list.count) + list.text + ")" + text.substr(rest);
        changed = true;
        // Calls among the arguments are rewritten as the search goes on.
        from = at + call.size();
    }
    return changed;
}

// The rewrite of the call whose pattern stands at the cursor of line, as
// RewriteExpressionCallsFrom makes it; false, and line unchanged, where
// only the whole line can say what it becomes.
bool RewriteExpressionCall(CallRewriteLine& line, size_t patternLength, const std::string& call) {
    const CallRewriteLine::CallList list = line.CutList(patternLength, true);
    const size_t written = line.WrittenAhead();
    const auto wrapped = [&](const std::string& taken, size_t count) {
        std::string text = std::to_string(list.arguments.size());
        for (size_t i = 0; i < count; ++i) {
            const CallRewriteLine::Argument& argument = list.arguments[i];
            text += WrapArgument(taken.substr(argument.start, argument.length), i == 0, CallKind::Expression,
                                 std::string());
        }
        return text;
    };
    if (line.LastArgumentStays(list)) {
        // An argument that ends with the line stays where it is; its macro
        // needs to see its "[]", and its "#" gets the marker in front.
        const CallRewriteLine::Argument& last = list.arguments.back();
        const size_t end = last.start + last.length;
        if (end == written && last.length >= 3 && line.Ahead(end - 1) == ']' && line.Ahead(end - 2) == '[') {
            return false;
        }
        const bool pointer = end == written && line.Ahead(end - 1) == '#';
        const bool closerTaken = list.rest > end;
        const std::string taken = line.Take(last.start);
        line.AppendBehind(call);
        line.PutAhead(wrapped(taken, list.arguments.size() - 1) +
                      Wrapper(pointer ? "PVP" : "PV", list.arguments.size() == 1, CallKind::Expression));
        if (pointer) line.ReplaceLastWritten(std::string(NoPointerWrapMarker) + "#");
        if (closerTaken) line.RemoveCloser();
        line.AddClosers(2);
        return true;
    }
    if (list.arguments.empty() && list.rest > written) {
        // "name(" is all that is written; the ")" behind it is a counted one.
        line.Take(patternLength);
        line.RemoveCloser();
        line.AppendBehind(call);
        line.PutAhead("0)");
        return true;
    }
    if (list.rest > written) return false;
    // The arguments stay where they are, their macros put around them as
    // WrapArgument makes them, so that the calls inside are not copied.
    std::vector<CallRewriteLine::Wrap> wraps;
    for (size_t i = 0; i < list.arguments.size(); ++i) {
        const CallRewriteLine::Argument& argument = list.arguments[i];
        const size_t end = argument.start + argument.length;
        const bool first = i == 0;
        CallRewriteLine::Wrap wrap;
        if (argument.length >= 3 && line.Ahead(end - 2) == '[' && line.Ahead(end - 1) == ']') {
            std::string array;
            for (size_t k = argument.start; k < end; ++k) array += line.Ahead(k);
            array = DecoratedArrayName(array);
            wrap.before = Wrapper("PVA", first, CallKind::Expression);
            wrap.cut = argument.length;
            wrap.after = array + "," + GetTypeCode(array.empty() ? 'n' : array[0]) + ")";
        } else if (line.Ahead(end - 1) == '#') {
            wrap.before = Wrapper("PVP", first, CallKind::Expression);
            wrap.cut = 1;
            wrap.after = std::string(NoPointerWrapMarker) + "#)";
        } else {
            wrap.before = Wrapper("PV", first, CallKind::Expression);
            wrap.after = ")";
        }
        wraps.push_back(std::move(wrap));
    }
    line.WrapList(patternLength, list, call, std::to_string(list.arguments.size()), wraps);
    return true;
}

// Every call of name in an expression, in text; false when none was there.
// Kept for the lines the one-pass build below leaves alone: an argument
// that a call leaves open reaches to the end of the line, and so does every
// call inside it, which CallRewriteLine keeps from reading the line again.
bool TranslateExpressionCalls(std::string& text, const char* name) {
    const std::string pattern = std::string(name) + "(";
    const std::string call = "Proc_" + CppProcedureName(name) + "(";
    if (!CallRewriteLine::Takes(text)) return RewriteExpressionCallsFrom(text, 0, pattern, call);
    CallRewriteLine line(text);
    bool changed = false;
    while (line.AdvanceTo(pattern)) {
        const std::string& behind = line.Behind();
        if (!behind.empty() && (IsIdentifierByte(static_cast<unsigned char>(behind.back()), NameKind::Command) ||
                                FollowsDefKeyword(behind, behind.size()))) {
            line.Advance(1);
            continue;
        }
        if (!RewriteExpressionCall(line, pattern.size(), call)) {
            const size_t from = line.Behind().size();
            text = line.Text();
            return RewriteExpressionCallsFrom(text, from, pattern, call) || changed;
        }
        changed = true;
    }
    if (changed) text = line.Text();
    return changed;
}

// The names' rewrites, one name after another in the names' order: each
// rewrite copies the line, and a call left open makes every call inside it
// scan the line to its end again.
std::string TranslateProcFnCallsByName(std::string text) {
    int64_t lastOrder = -1;
    for (bool again = true; again;) {
        again = false;
        std::vector<size_t> ends;
        for (size_t at = text.find('('); at != std::string::npos; at = text.find('(', at + 1)) ends.push_back(at);
        const char* chars = text.c_str();
        const auto hits = FindProcedureNamesEndingAt(chars, ends, [&](size_t start) {
            return start == 0 || !IsIdentifierByte(static_cast<unsigned char>(chars[start - 1]), NameKind::Command);
        });
        for (const ProcedureNameHit& hit : hits) {
            if (hit.order <= lastOrder) continue;
            lastOrder = hit.order;
            if (TranslateExpressionCalls(text, hit.name)) {
                again = true;
                break;
            }
        }
    }
    return text;
}

// The procedure whose name ends at the "(" at end of text, started where
// a name may start; a null name for none. More than one makes *ambiguous
// true.
ProcedureNameHit ProcedureNameEndingAt(const char* text, size_t end, bool* ambiguous) {
    const auto hits = FindProcedureNamesEndingAt(text, {end}, [&](size_t start) {
        return start == 0 || !IsIdentifierByte(static_cast<unsigned char>(text[start - 1]), NameKind::Command);
    });
    *ambiguous = hits.size() > 1;
    return hits.empty() ? ProcedureNameHit{-1, nullptr} : hits.front();
}

// One call of the one-pass build: its place among the brackets of the line
// and where its arguments go in the output.
struct OpenCall {
    int64_t level;  // bracket depth inside the call's "("
    int64_t order;  // its name's place in the names' order
    int32_t count = 0;
    size_t countAt;            // output position of the count
    std::string firstWrapper;  // goes in with the count
    bool inArgument = false;
    size_t argumentStart = 0;  // line position of the current argument
    size_t argumentOut = 0;    // its output position
};

// Marks on the positions 0 .. size - 1, and how many stand behind one, each
// in logarithmic time (a binary indexed tree).
class MarkedBehind {
public:
    explicit MarkedBehind(size_t size) : tree_(size + 1, 0) {}
    void Mark(size_t position) {
        ++marked_;
        for (size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) ++tree_[i];
    }
    size_t Behind(size_t position) const {
        size_t inFront = 0;
        for (size_t i = position + 1; i > 0; i -= i & (~i + 1)) inFront += tree_[i];
        return marked_ - inFront;
    }

private:
    std::vector<size_t> tree_;
    size_t marked_ = 0;
};

// The calls still open where the line ends (outermost first), finished as
// the rewrite by name finishes them. That rewrite takes them in the names'
// order, the outer first within one name, and each puts the ")" it adds at
// the end of the line, where the calls taken after it meet them. A last
// argument reaches over as many of those ")" as it has brackets open: the
// line's own behind its start, and the wrapper of each call inside it that
// was taken before it. Where it stops short of the end, the ")" it stops at
// is taken for its call's. Its macro goes by the line's last byte unless
// the argument takes in some of those ")".
void CloseCallsLeftOpen(std::vector<OpenCall>& calls, int64_t depth, char last, std::string& out,
                        std::vector<std::pair<size_t, std::string>>& inserts) {
    std::vector<size_t> byName(calls.size());
    for (size_t i = 0; i < byName.size(); ++i) byName[i] = i;
    std::stable_sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return calls[a].order < calls[b].order; });
    MarkedBehind wrapped(calls.size());
    size_t closers = 0;
    size_t pointers = 0;
    for (const size_t i : byName) {
        OpenCall& call = calls[i];
        const bool first = call.count == 0;
        const std::string count = std::to_string(call.count + (call.inArgument ? 1 : 0));
        if (!call.inArgument) {
            // No argument after the "(" or the last ",": only the call's ")".
            closers = std::max<size_t>(closers, 1);
            inserts.emplace_back(call.countAt, count + call.firstWrapper);
            continue;
        }
        const size_t open = static_cast<size_t>(depth - call.level) + wrapped.Behind(i);
        const bool pointer = (open == 0 || closers == 0) && last == '#';
        std::string wrapper = Wrapper(pointer ? "PVP" : "PV", first, CallKind::Expression);
        if (pointer) ++pointers;
        closers += closers > open ? 1 : 2;
        wrapped.Mark(i);
        if (first) {
            inserts.emplace_back(call.countAt, count + wrapper);
        } else {
            inserts.emplace_back(call.countAt, count + call.firstWrapper);
            inserts.emplace_back(call.argumentOut, std::move(wrapper));
        }
    }
    // Each pointer macro puts its marker in front of the last "#", behind a
    // wrapper that starts there.
    for (; pointers > 0; --pointers) inserts.emplace_back(out.size() - 1, NoPointerWrapMarker);
    out.append(closers, ')');
    calls.clear();
}

// Every procedure call of the line in one left-to-right build: the output
// is written once, and what only an argument's end decides (the count, an
// argument's macro) is inserted at its place at the end. Its boundaries are
// those of the rewrite by name, found on the line as it came in; the result
// is the same wherever every call of the line ends at its own ")" or is
// still open at its end (a blank there stays behind the ")" added). false,
// and nothing decided, for the lines where the rewrite by name sees the text
// its own rewrites made: a call open at a "//", one ended by an empty
// argument, a "]" or a line break (its generated ")" moves the brackets
// behind it), an array argument holding a call or ending a line with calls
// left open, a name that another one ends in, or a procedure named like a
// generated macro or call.
bool TranslateProcFnCallsInOnePass(const std::string& text, std::string& result) {
    for (const char* macro : {"PV", "PV_N", "PVP", "PVP_N", "PVA", "PVA_N"}) {
        if (FindProcedureName(macro)) return false;
    }
    const size_t bodyEnd = !text.empty() && text.back() == ' ' ? text.size() - 1 : text.size();
    std::string out;
    out.reserve(text.size() * 2);
    std::vector<std::pair<size_t, std::string>> inserts;
    std::vector<OpenCall> calls;
    int64_t depth = 0;

    const auto closeArgument = [&](OpenCall& call, size_t end) {
        const std::string_view argument(text.data() + call.argumentStart, end - call.argumentStart);
        const bool first = call.count == 0;
        std::string wrapper;
        if (argument.size() >= 3 && EndsWith(argument, "[]")) {
            if (argument.find('(') != std::string_view::npos) return false;
            const std::string array = DecoratedArrayName(argument);
            wrapper = Wrapper("PVA", first, CallKind::Expression);
            out.resize(call.argumentOut);
            out += array + "," + GetTypeCode(array.empty() ? 'n' : array[0]) + ")";
        } else if (EndsWith(argument, "#")) {
            wrapper = Wrapper("PVP", first, CallKind::Expression);
            out.pop_back();
            out += NoPointerWrapMarker;
            out += "#)";
        } else {
            wrapper = Wrapper("PV", first, CallKind::Expression);
            out += ")";
        }
        if (first) {
            call.firstWrapper = std::move(wrapper);
        } else {
            inserts.emplace_back(call.argumentOut, std::move(wrapper));
        }
        ++call.count;
        call.inArgument = false;
        return true;
    };
    const auto closeCall = [&]() {
        OpenCall& call = calls.back();
        inserts.emplace_back(call.countAt, std::to_string(call.count) + call.firstWrapper);
        out += ")";
        calls.pop_back();
    };

    for (size_t at = 0; at < bodyEnd;) {
        const char c = text[at];
        if (!calls.empty()) {
            OpenCall& call = calls.back();
            if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') return false;
            if (!call.inArgument) {
                // An empty argument ends the list; only a ")" is taken with it.
                if (std::strchr(",;\n)]", c)) {
                    if (c != ')') return false;
                    closeCall();
                    --depth;
                    ++at;
                    continue;
                }
                call.inArgument = true;
                call.argumentStart = at;
                call.argumentOut = out.size();
            }
            if (depth == call.level && std::strchr(",;\n)]", c)) {
                if (!closeArgument(call, at)) return false;
                if (c == ',' || c == ';') {
                    ++at;  // the macros bring their own ","
                    continue;
                }
                if (c != ')') return false;
                closeCall();
                --depth;
                ++at;
                continue;
            }
        }
        if (c == '(') {
            bool ambiguous = false;
            const ProcedureNameHit hit = ProcedureNameEndingAt(text.c_str(), at, &ambiguous);
            const char* name = hit.name;
            if (ambiguous) return false;
            if (name) {
                const size_t nameLength = std::strlen(name);
                const size_t nameOut = out.size() - nameLength;
                // A "def " in front is looked for in the output: there, an
                // argument's macro stands before the argument's first byte.
                const bool afterMacro = !calls.empty() && nameOut - calls.back().argumentOut < 4;
                if (afterMacro || !FollowsDefKeyword(out, nameOut)) {
                    const std::string callText = "Proc_" + CppProcedureName(name) + "(";
                    bool named = false;
                    if (ProcedureNameEndingAt(callText.c_str(), callText.size() - 1, &named).name || named) {
                        return false;
                    }
                    out.resize(nameOut);
                    out += callText;
                    ++depth;
                    ++at;
                    OpenCall opened;
                    opened.level = depth;
                    opened.order = hit.order;
                    opened.countAt = out.size();
                    calls.push_back(std::move(opened));
                    continue;
                }
            }
        }
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        }
        out += c;
        ++at;
    }
    if (!calls.empty()) {
        if (EndsWith(std::string_view(text.data(), bodyEnd), "[]")) return false;
        CloseCallsLeftOpen(calls, depth, text[bodyEnd - 1], out, inserts);
    }
    out.append(text, bodyEnd, std::string::npos);

    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    result.clear();
    result.reserve(out.size() + inserts.size() * 8);
    size_t copied = 0;
    for (const auto& insert : inserts) {
        result.append(out, copied, insert.first - copied);
        result += insert.second;
        copied = insert.first;
    }
    result.append(out, copied, std::string::npos);
    return true;
}

}  // namespace

// Only names that stand in the line are tried, in the order of the names'
// list, which is the order the first qualifying name is chosen in.
char* TranslateProcedureCalls(const char* line) {
    TraceFunction("TranslateProcedureCalls()");
    const size_t length = std::strlen(line);
    std::vector<size_t> ends;
    for (size_t end = 1; end <= length; ++end) {
        if (!IsIdentifierByte(static_cast<unsigned char>(line[end]), NameKind::Function)) ends.push_back(end);
    }
    const char* colon = std::strchr(line, ':');
    const size_t firstColon = colon ? static_cast<size_t>(colon - line) : length;
    const auto hits = FindProcedureNamesEndingAt(line, ends, [&](size_t start) {
        return start == 0 || (firstColon < start &&
                              !IsIdentifierByte(static_cast<unsigned char>(line[start - 1]), NameKind::Command));
    });
    for (const ProcedureNameHit& hit : hits) {
        if (char* result = TranslateStatementCall(line, hit.name)) return result;
    }
    return CopyString(line, 4);
}

char* TranslateProcFnCalls(const char* line) {
    TraceFunction("TranslateProcFnCalls()");
    if (!std::strchr(line, '(')) return CopyString(line, 4);
    const std::string text = line;
    std::string result;
    if (!TranslateProcFnCallsInOnePass(text, result)) result = TranslateProcFnCallsByName(text);
    return MakeHeapString(result);
}

namespace {

// Where the object expression in front of position starts: object
// characters, an index group taken whole.
size_t ObjectExpressionStart(const std::string& text, size_t position) {
    size_t start = position;
    while (start > 0) {
        const unsigned char c = static_cast<unsigned char>(text[start - 1]);
        if (c == ']') {
            int depth = 0;
            size_t open = start - 1;
            for (;;) {
                if (text[open] == ']') ++depth;
                if (text[open] == '[' && --depth == 0) break;
                if (open == 0) break;
                --open;
            }
            if (depth == 0) {
                start = open;
                continue;
            }
        }
        if (!IsIn(ObjectCharacters, c)) break;
        --start;
    }
    return start;
}

const ClassMethodRecord* CurrentMethodRecord() {
    if (CurrentMethodProcedure.empty()) return nullptr;
    return FindClassMethod(nullptr, CurrentMethodProcedure.c_str());
}

int32_t ParentClass(int32_t classNumber) {
    const auto parent = ClassParentMap.find(classNumber);
    return parent == ClassParentMap.end() ? -1 : parent->second;
}

std::string ClassName(int32_t classNumber) {
    const ClassRecord* record = FindClassRecord(nullptr, classNumber);
    return record ? record->name : std::string();
}

// ".super.method(": the parent of the current method's class.
std::string SuperClassName() {
    const ClassMethodRecord* current = CurrentMethodRecord();
    if (!current) return std::string();
    const int32_t parent = ParentClass(current->classTypeNumber);
    return parent == -1 ? std::string() : ClassName(parent);
}

// ".method(": the current method's class or the nearest ancestor that has
// the method.
std::string OwnClassName(int32_t methodNumber) {
    const ClassMethodRecord* current = CurrentMethodRecord();
    if (!current) return std::string();
    int32_t classNumber = current->classTypeNumber;
    // A class map that loops must not hold the pass up.
    for (size_t steps = ClassParentMap.size() + 1; classNumber != -1 && steps > 0; --steps) {
        if (FindClassMethodByNumber(methodNumber, classNumber)) return ClassName(classNumber);
        classNumber = ParentClass(classNumber);
    }
    return std::string();
}

}  // namespace

char* TranslateMethodCalls(const char* line) {
    TraceFunction("TranslateMethodCalls()");
    if (!std::strchr(line, '(') || !std::strchr(line, '.')) return CopyString(line, 4);
    std::string text = line;
    bool directCalls = false;
    // Records of one method name share its number, so the name is handled
    // once; a second round would take the class of a direct call for an
    // object. Only the names that stand between a "." and a "(" are tried,
    // in the order of their first records; a rewrite may bring a later
    // one's name there, so they are looked up again after one.
    const auto namesIn = [](const std::string& current) {
        std::vector<size_t> ends;
        for (size_t at = current.find('('); at != std::string::npos; at = current.find('(', at + 1)) ends.push_back(at);
        return FindMethodNamesEndingAt(current.c_str(), ends,
                                       [&](size_t start) { return start > 0 && current[start - 1] == '.'; });
    };
    std::vector<NameHit> hits = namesIn(text);
    int64_t lastOrder = -1;
    for (size_t next = 0; next < hits.size();) {
        const NameHit hit = hits[next++];
        if (hit.order <= lastOrder) continue;
        lastOrder = hit.order;
        const ClassMethodRecord* record = FindClassMethod(hit.name, nullptr);
        if (!record) continue;
        bool rewritten = false;
        const std::string pattern = std::string(".") + record->methodName + "(";
        size_t from = 0;
        for (size_t at; (at = text.find(pattern, from)) != std::string::npos;) {
            const size_t skip = at + pattern.size();
            size_t start = ObjectExpressionStart(text, at);
            std::string expression = text.substr(start, at - start);
            if (expression == "super" && start > 0 && text[start - 1] == '.') {
                --start;
                expression = ".super";
            } else if (start > 0 && (IsIdentifierByte(static_cast<unsigned char>(text[start - 1]), NameKind::Command) ||
                                     FollowsDefKeyword(text, start))) {
                from = skip;
                continue;
            }

            std::string object;
            std::string className;
            if (!expression.empty() && expression[0] != '.') {
                object = expression;
            } else if (CurrentWithPrefix[0]) {
                object = CurrentWithPrefix;
            } else if (expression == ".super") {
                className = SuperClassName();
            } else {
                className = OwnClassName(record->methodNumber);
            }

            if (!object.empty()) {
                const ArgumentList list = BuildArguments(text.c_str() + skip, CallKind::Method, object);
                size_t rest = skip + list.length;
                if (rest < text.size() && text[rest] == ')') ++rest;
                const std::string head = std::string("CallMethod(") + NoPointerWrapMarker + object + ",_M(" +
                                         std::to_string(record->methodNumber) + "),";
                text = text.substr(0, start) + head + std::to_string(list.count) + list.text + ")" + text.substr(rest);
                from = start + head.size();
                rewritten = true;
            } else if (!className.empty()) {
                const std::string call = className + "." + record->methodName + "(";
                text = text.substr(0, start) + call + text.substr(skip);
                from = start + call.size();
                directCalls = true;
                rewritten = true;
            } else {
                // No object to call it on: left as written.
                from = skip;
            }
        }
        if (rewritten) {
            hits = namesIn(text);
            next = 0;
        }
    }
    if (!directCalls) return MakeHeapString(text);
    // "class.method(" is the call of the procedure that defines the method.
    return TranslateProcFnCalls(HeapString(MakeHeapString(text)).get());
}
