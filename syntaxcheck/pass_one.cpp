// Pass 1 of the check: reads the whole prepared source once and collects what
// later lines may use before it is declared (procedures and their nesting,
// variables per scope, arrays, DEF functions and constants, classes and
// their members), then the declarations that plug-ins registered.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/regexp.h"
#include "engine/statement_reader.h"
#include "engine/symbol_tables.h"
#include "engine/ui_services.h"
#include "syntaxcheck/check_text.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "translators/statements/class_data.h"

namespace {

// Built-in classes being loaded: a class.dat entry that names itself, through
// new( or a chain of members, must not load itself again.
std::set<std::string> ClassesBeingLoaded;

// The name ends at the earliest of the three stops, whatever their order in the line: "foo , a%
// 'x" is cut at the comma and gives "foo". Without a stop the whole rest is the name.
std::string ProcedureNameOf(const std::string& rest) {
    size_t end = rest.size();
    for (const char* stop : {"'", "//", ","}) {
        const size_t at = rest.find(stop);
        if (at != std::string::npos && at < end) end = at;
    }
    return WithoutBlanks(std::string_view(rest).substr(0, end));
}

// Whether a procedure name was opened twice in pass 1: then the locals are
// handed on as the scopes closed, in ReplayScopes.
bool ProcedureNameRepeated = false;

// Opens a scope for pass 1. Depth, name stack and current name change together here and in
// CloseProcedure, because DeclareLocal files a variable under the current name whenever the depth
// is above 0. The parent is read before the push, as the top of the stack is the new procedure
// afterwards.
void OpenProcedure(const std::string& name, bool subproc, bool countName) {
    ++ProcedureDepth;
    const std::string parent = ProcedureNameStack.empty() ? std::string() : ProcedureNameStack.back();
    CurrentProcedureName = name;
    ProcedureNameStack.push_back(name);
    // A subproc gets a scope and locals like any procedure, but its name is not entered here as a
    // procedure name.
    if (!subproc) AddProcedureName(name.c_str(), false);
    (void)countName;
    ScopeLog.push_back({ScopeEvent::Open, name, std::string()});
    const auto placed = ProcedureParents.emplace(name, parent);
    // emplace keeps the first parent when the name already has an entry. One entry cannot describe
    // two places in the nesting, so the flag makes CollectInfo rebuild the locals from the log.
    if (!placed.second) ProcedureNameRepeated = true;
    // A procedure at the top level keeps no entry, which is where the walk outwards in
    // IsVariableDeclared ends.
    if (parent.empty()) ProcedureParents.erase(placed.first);
}

// An endproc with nothing open leaves depth and stack as they are and is merely logged;
// ReplayScopes skips such a close as well. After a real close the enclosing procedure becomes
// current again, so declarations behind an inner endproc belong to the outer one.
void CloseProcedure() {
    if (ProcedureDepth > 0) --ProcedureDepth;
    ScopeLog.push_back({ScopeEvent::Close, std::string(), std::string()});
    if (!ProcedureNameStack.empty()) ProcedureNameStack.pop_back();
    if (ProcedureDepth > 0 && !ProcedureNameStack.empty()) {
        CurrentProcedureName = ProcedureNameStack.back();
    } else {
        CurrentProcedureName.clear();
    }
}

// Recorded twice: in the set for direct lookup, and in the log because ReplayScopes discards the
// sets and rebuilds them from the events.
void DeclareLocal(const std::string& item) {
    ProcedureLocals[CurrentProcedureName].insert(item);
    ScopeLog.push_back({ScopeEvent::Declare, item, CurrentProcedureName});
}

// The scopes of pass 1 once more, each closing procedure handing a copy of
// its locals to every procedure opened inside it. Only where a name was
// opened twice or a procedure left open: otherwise a procedure's locals
// are its own and its enclosing ones' (ProcedureParents), and the copies
// for 4,000 nested procedures were 8 million names.
void ReplayScopes() {
    ProcedureLocals.clear();
    // With no parents left, IsVariableDeclared looks into the current procedure's own set and no
    // further outwards. The copies made below stand in for that walk.
    ProcedureParents.clear();
    std::vector<std::string> open;    // the open procedures, outermost first
    std::vector<size_t> starts;       // where each one's list starts in opened
    std::vector<std::string> opened;  // the procedures opened in open ones
    for (const ScopeEvent& event : ScopeLog) {
        if (event.kind == ScopeEvent::Open) {
            // The outermost procedure is left out, since no open one around it could hand it
            // locals.
            if (!starts.empty()) opened.push_back(event.name);
            // Taken after the push, so the list starts behind the procedure's own name. With B
            // opened inside A, opened is [B], A starts at 0 and B at 1: closing B reaches nobody,
            // closing A reaches B.
            starts.push_back(opened.size());
            open.push_back(event.name);
        } else if (event.kind == ScopeEvent::Declare) {
            ProcedureLocals[event.procedure].insert(event.name);
        } else if (!starts.empty()) {
            // A copy, because an inner procedure of the same name would make the loop insert a set
            // into itself.
            const std::set<std::string> own = ProcedureLocals[open.back()];
            if (!own.empty()) {
                // Done at the close, so the inner procedures also get locals declared after their
                // own endproc. A procedure left open hands on nothing.
                for (size_t inner = starts.back(); inner < opened.size(); ++inner) {
                    ProcedureLocals[opened[inner]].insert(own.begin(), own.end());
                }
            }
            open.pop_back();
            starts.pop_back();
            // The names must outlast an inner close, as the procedures around it still hand their
            // locals to them; they can go once the outermost has closed.
            if (starts.empty()) opened.clear();
        }
    }
}

// Procedure bookkeeping of pass 1; returns the line as the collectors see it
// and whether it declared a subproc.
std::string TrackProceduresOfPassOne(std::string line, bool* subproc) {
    *subproc = false;
    if (StartsWith(line, "dllproc ")) {
        // Cuts just "dll", so the remaining "proc ..." is opened by the branch for ordinary
        // procedures below.
        line = TrimmedBlanks(std::string_view(line).substr(3));
    } else if (StartsWith(line, "subproc ")) {
        line = TrimmedBlanks(std::string_view(line).substr(3));
        *subproc = true;
    }
    if (StartsWith(line, "proc ")) {
        OpenProcedure(ProcedureNameOf(line.substr(5)), *subproc, true);
    } else if (line == "errorproc") {
        // The line is in lower case, so this name with capitals cannot coincide with one taken
        // from a proc line.
        OpenProcedure("ErrorProc", false, false);
    } else if (line == "subclassproc") {
        OpenProcedure("SubClassProc", false, false);
    } else if (line == "endproc") {
        CloseProcedure();
    }
    return line;
}

// Enters functions that state their parameter count in brackets: "def add(2) %(1)+%(2)" gives the
// head "add(2)", the name "add" and the count 2. atoi yields 0 when no number follows the bracket.
void CollectOldParameterDefs(const char* line) {
    if (!StartsWith(line, "def ") || !std::strchr(line, '(')) return;
    const char* rest = line + 4;
    const char* close = std::strchr(rest, ')');
    // Cut at the first ")", so that brackets in the function's body do not count. Without any ")"
    // the whole rest is used.
    const std::string head =
        WithoutBlanks(close ? std::string_view(rest, static_cast<size_t>(close - rest + 1)) : std::string_view(rest));
    const size_t open = head.find('(');
    // The "(" that was found at the start may stand behind the first ")"; the head then has none
    // and the line is skipped.
    if (open == std::string::npos) return;
    const std::string name = head.substr(0, open);
    const int32_t count = std::atoi(head.c_str() + open + 1);
    uint32_t signature = AddAllowedCount(0, count);
    static const char Pattern[] = "def[^,]*\\(.*\\)[ \t\xA0]*[!\\*].*,.*";
    // The external form needs "!" or "*" behind a closing bracket and a comma later on. A body
    // that reads parameters can fit that too: "def f(2) !(1),2" matches the pattern, but its "!("
    // rules it out.
    const bool dllForm = MatchRegExp(line, Pattern) && !std::strstr(line, "%(") && !std::strstr(line, "&(") &&
                         !std::strstr(line, "$(") && !std::strstr(line, "!(") && !std::strstr(line, "intparam(") &&
                         !std::strstr(line, "longparam(") && !std::strstr(line, "stringparam(") &&
                         !std::strstr(line, "doubleparam(");
    if (dllForm) signature |= SignatureExternal;
    // An entry already stored under this name stays as it is.
    FunctionTable.emplace(name, signature);
}

// The name runs to the next blank, brackets included: "def &max 5" enters "&max", "def add(2) x"
// enters "add(2)". Reading line[4] is within the string, as the prefix guarantees four characters
// before the terminator.
void CollectUserFunctions(const char* line) {
    if (!StartsWith(line, "def ") || line[4] == '(' || line[4] == '\0') return;
    const char* blank = std::strchr(line + 4, ' ');
    const std::string name = blank ? std::string(line + 4, blank) : std::string(line + 4);
    if (!name.empty()) AddConstantName(name.c_str());
}

void CollectImports(const char* line) {
    // One hit anywhere in the source settles the flag, so later lines skip the search.
    if (RuntimeImportsUsed) return;
    static RegExpProgram* const Import = CompileRegExp("import(dll|func)[ ]*\\(");
    const char* from = line;
    while (*from && ExecuteRegExp(Import, from)) {
        const char* start = RegExpMatchStart(Import);
        // A match that continues a longer name, as in "myimportdll(", is not a call of the import
        // function.
        if (start == line || !IsCallNameByte(start[-1])) {
            RuntimeImportsUsed = true;
            return;
        }
        // Going on one byte behind the start of the rejected match still finds a later call in the
        // same line, and the loop is sure to advance.
        from = start + 1;
    }
}

void AddPluginFunction(const std::string& name, const std::string& value, bool hasValue) {
    uint32_t signature = 0;
    const int32_t count = hasValue ? std::atoi(value.c_str()) : 999;
    // A missing count and an explicit 999 both leave the number of arguments open; "3" allows a
    // count of 3.
    if (!hasValue || count == 999) {
        signature |= SignatureOpen;
    } else {
        signature = AddAllowedCount(signature, count);
    }
    FunctionTable.emplace(name, signature);
}

// Reads one declaration per line as letter;name;value, the value being optional: "f;calc;2" is a
// function calc with the count 2. Empty lines, lines without a semicolon and unknown letters are
// passed over.
void CollectGlobalDeclarations(const std::string& text) {
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Source lines are lowered by NormalizeLine, so these names must be too, or lookups would
        // miss them.
        char* lowered = LowerCaseCp1252(MakeHeapString(line, 4));
        line = TakeString(lowered);
        const size_t first = line.find(';');
        if (line.empty() || first == std::string::npos) continue;
        const size_t second = line.find(';', first + 1);
        const std::string name =
            line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        const bool hasValue = second != std::string::npos;
        const std::string value = hasValue ? line.substr(second + 1) : "";
        switch (line[0]) {
        case 'c':
        case 's':
            // With a value the plug-in gives the members too: registered as
            // the class or struct line of the source would be.
            if (hasValue) {
                // "c;box;a%,b%" becomes "class box=a%,b%".
                CollectArraysAndClasses(((line[0] == 'c' ? "class " : "struct ") + name + "=" + value).c_str());
            } else {
                AddUserTypeName(name.c_str());
            }
            break;
        case 'f': AddPluginFunction(name, value, hasValue); break;
        case 'p': AddProcedureName(name.c_str(), false); break;
        // CollectInfo has set ProcedureDepth to 0 before it calls this, so these variables become
        // global.
        case 'v': CollectDeclaredVariables(("declare " + name).c_str()); break;
        default: break;
        }
    }
}

void CollectLine(const std::string& normalised) {
    bool subproc = false;
    // Comes before the collectors, because the depth and current name set here decide where a
    // declaration on the line is filed.
    std::string line = TrackProceduresOfPassOne(normalised, &subproc);
    // Puts back the prefix that the tracking cut off.
    if (subproc) line.insert(0, "sub");
    line = WithoutBlanksAround(line, "[");
    line = WithoutBlanksAround(line, "]");
    CollectDeclaredVariables(line.c_str());
    CollectOldParameterDefs(line.c_str());
    CollectArraysAndClasses(line.c_str());
    CollectUserFunctions(line.c_str());
    CollectImports(line.c_str());
}

}  // namespace

// Enters each declared name as a local of the current procedure or as a global, depending on
// ProcedureDepth. Plug-in declarations take the same path.
void CollectDeclaredVariables(const char* line) {
    const size_t keyword = DeclarationKeywordLength(line);
    if (keyword == 0) return;
    const bool isVar = keyword == 4;
    const std::string rest = WithoutBlanks(line + keyword);
    for (std::string item : ArgumentItems(rest.c_str(), false)) {
        // A keyword of length 4 allows initial values, which are not part of the name: "x%=5" is
        // stored as "x%".
        if (isVar) item = item.substr(0, item.find('='));
        const size_t bracket = item.find('[');
        if (bracket != std::string::npos) {
            const size_t close = item.rfind(']');
            // Without a closing bracket everything behind "[" counts as the dimensions.
            const std::string inside = item.substr(
                bracket + 1, close == std::string::npos || close < bracket ? std::string::npos : close - bracket - 1);
            int32_t count = static_cast<int32_t>(ArgumentItems(inside.c_str(), false).size());
            // Empty brackets still declare one dimension.
            if (count == 0) count = 1;
            // The key keeps its "[": "a%[3,4]" is stored as "a%[" with two dimensions, apart from
            // a plain variable "a%".
            item = item.substr(0, bracket + 1);
            ArrayDimensionsRecord* record = FindArrayDimensions(item.c_str());
            if (!record) {
                AddArrayDimensions(item.c_str(), count);
            } else if (record->dimensionCount != count) {
                // Declared again with another number of dimensions: 999 replaces the count, and no
                // later declaration brings a definite number back.
                record->dimensionCount = 999;
            }
        }
        if (ProcedureDepth > 0) {
            DeclareLocal(item);
        } else {
            GlobalVariables.insert(item);
        }
        AddDeclaredVariableName(item.c_str());
    }
}

// Handles a new( call, a dim line or a class or struct line, in that order, and returns after the
// first that fits. It is also fed by plug-in declarations and by LoadBuiltinClass, which it calls
// in turn, so it can recurse through the classes of members.
void CollectArraysAndClasses(const char* line) {
    // The loop below passes over matches that end a longer name, such as "renew(".
    const char* newCall = std::strstr(line, "new(");
    while (newCall && newCall != line && IsCallNameByte(newCall[-1])) newCall = std::strstr(newCall + 1, "new(");
    if (newCall) {
        std::string copy = ReplacedAll(newCall + 4, "@", "");
        copy = WithoutBlanksAround(copy, ",");
        const std::vector<std::string> items = ArgumentItems(copy.c_str(), false);
        if (!items.empty() && FindBuiltinClassName(items[0].c_str())) LoadBuiltinClass(items[0]);
        return;
    }
    if (StartsWith(line, "dim ")) {
        const std::string copy = WithoutBlanksAround(line + 4, ",");
        const std::vector<std::string> items = ArgumentItems(copy.c_str(), false);
        // The class is the second item here, but the first in new(. A second item that names no
        // built-in class is ignored.
        if (items.size() > 1 && FindBuiltinClassName(items[1].c_str())) LoadBuiltinClass(items[1]);
        return;
    }
    size_t keyword = 0;
    if (StartsWith(line, "class ")) {
        keyword = 6;
    } else if (StartsWith(line, "struct ")) {
        keyword = 7;
    } else {
        return;
    }
    std::string copy = WithoutBlanksAround(WithoutBlanksAround(line, ","), "=");
    const std::string rest = copy.substr(std::min(keyword, copy.size()));
    const size_t equals = rest.find('=');
    std::string name = rest.substr(0, equals);
    name = name.substr(0, name.find(','));
    std::string members = equals == std::string::npos ? "" : rest.substr(equals + 1);
    AddUserTypeName(name.c_str());
    // Stores the members as written, a "~" reference included; the expanded text from the next
    // line serves only the loop below.
    ClassDefinitions[name] = members;
    members = MembersFromHeader(members);
    const std::vector<std::string> items = ArgumentItems(members.c_str(), false);
    for (size_t index = 0; index < items.size(); ++index) {
        const std::string& member = items[index];
        if (member.empty()) continue;
        const char last = member.back();
        if (FindBuiltinClassName(member.c_str())) {
            LoadBuiltinClass(member);
        } else if (std::strchr("%&!$#)", last)) {
            // Drops a bracketed size and one leading sign: "name$(20)" gives "name$", "+count%"
            // gives "count%".
            std::string plain = member.substr(0, member.find('('));
            if (!plain.empty() && std::strchr("+#-", plain[0])) plain.erase(0, 1);
            ClassMemberNames.insert(plain);
        } else if (last != '@' || member[0] == '~' || (index == 0 && FindUserTypeName(member.c_str()))) {
            const size_t bang = member.find('!');
            if (bang != std::string::npos && FindBuiltinClassName(member.c_str() + bang + 1)) {
                // A member such as "pos!point" names its class behind the "!", here "point".
                LoadBuiltinClass(member.substr(bang + 1));
            }
        } else {
            // What is left ends in "@" and is a method: "+draw@" is entered as "draw".
            std::string method = member.substr(0, member.size() - 1);
            if (!method.empty() && std::strchr("+#-", method[0])) method.erase(0, 1);
            AddClassMethod(method.c_str(), "", 0, 0);
        }
    }
}

// Replaces a member list that starts with "~" by the header definition of that name. Without an
// engine, a definition table or a matching entry the text comes back unchanged, and the caller's
// loop then does not take the "~" item for a method.
std::string MembersFromHeader(const std::string& members) {
    if (members.empty() || members[0] != '~' || !TheSyntaxCheckEngine ||
        !TheSyntaxCheckEngine->Input().headerDefinitions) {
        return members;
    }
    std::string key = WithoutBlanks(std::string_view(members).substr(1));
    // The source line was lowered, while the table is searched by upper-case names: "~rect" looks
    // up "RECT".
    for (char& c : key) c = static_cast<char>(ToUpperCp1252(static_cast<unsigned char>(c)));
    const auto& headers = *TheSyntaxCheckEngine->Input().headerDefinitions;
    const auto found = headers.find(key);
    return found == headers.end() ? members : TakeString(NormalizeLine(found->second.c_str(), nullptr));
}

void LoadBuiltinClass(const std::string& name) {
    // A class already known is not read again, which also lets a definition in the source take the
    // place of the built-in one when it comes first.
    if (FindUserTypeName(name.c_str()) || ClassesBeingLoaded.count(name)) return;
    FILE* file = std::fopen(ProgramFilePath("data\\class.dat").c_str(), "rb");
    if (!file) return;
    std::string definition;
    bool found = false;
    char buffer[2048];
    while (std::fgets(buffer, sizeof buffer, file)) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        const size_t colon = line.find(':');
        const std::string head = line.substr(0, colon);
        // Equal length plus a matching start amounts to equality without regard to case, so "box"
        // does not find "boxes".
        if (head.size() == name.size() && StartsWithNoCase(head.c_str(), name.c_str())) {
            found = colon != std::string::npos;
            if (found) definition = line.substr(colon + 1);
            break;
        }
    }
    // Closed before the definition is collected, since a member's class may open the file again.
    std::fclose(file);
    if (!found) return;
    ClassesBeingLoaded.insert(name);
    CollectArraysAndClasses(definition.c_str());
    ClassesBeingLoaded.erase(name);
}

// Runs pass 1 and leaves source and reader at the start for pass 2. Reading ends at the end of the
// source or on an abort; both go through the same clean-up below.
void SyntaxCheckEngine::CollectInfo() {
    TraceFunction("SyntaxCheckEngine::CollectInfo()");
    TranslationJob* job = input.job;
    PassProgress progress(job ? job->lineCount : 0, 20, 0, 10);
    std::unique_ptr<char[]> buffer(new char[StatementBufferSize + 16]());
    for (;;) {
        int32_t lines = 0;
        const int32_t result = ReadStatement(source, buffer.get(), &lines);
        if (result == 0) break;
        if (job && job->abortFlag) break;
        progress.Advance(result, lines);
        if (StartsWith(buffer.get(), IncludeMarkerPrefix)) continue;
        for (LineHookFunction hook : input.lineHooks) {
            // The first hook that answers non-zero ends the chain for this statement.
            if (hook(buffer.get())) break;
        }
        // A plug-in may have written behind the line; the reader clears only the line.
        if (!input.lineHooks.empty()) ClearBehindStatement(buffer.get());
        char* line = NormalizeLine(buffer.get(), nullptr);
        if (line[0] && !InlineCppFlag) CollectLine(line);
        FreeString(line);
    }
    ResetStatementReader();
    RewindSource(*this);
    // Has to come before the log and the name stack are cleared: the log is its input, and a
    // filled stack shows that a procedure was left open.
    if (ProcedureNameRepeated || !ProcedureNameStack.empty()) ReplayScopes();
    ScopeLog.clear();
    ScopeLog.shrink_to_fit();
    ProcedureNameRepeated = false;
    // A missing endproc would otherwise leave the depth above 0 and turn the plug-ins' global
    // variables into locals.
    ProcedureDepth = 0;
    ProcedureNameStack.clear();
    if (input.extraText) CollectGlobalDeclarations(std::string(input.extraText) + "\n");
    // The union of all locals, with which IsVariableDeclared recognises a name that belongs to
    // some other procedure.
    for (const auto& scope : ProcedureLocals) AnyProcedureLocals.insert(scope.second.begin(), scope.second.end());
    // The types are collected: what the member check keeps holds from here.
    ForgetMemberWalks();
}
