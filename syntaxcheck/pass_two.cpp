// Pass 2 of the check: reads the prepared source again, keeps the current
// file, lines and procedure, normalises each statement and hands it to the
// line checks in their fixed order.

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/cp1252.h"
#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/settings.h"
#include "engine/statement_reader.h"
#include "engine/symbol_tables.h"
#include "engine/ui_services.h"
#include "syntaxcheck/check_text.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "syntaxcheck/syntax_checks.h"
#include "translators/functions/function_translators.h"
#include "translators/statements/statement_translators.h"

namespace {

using LineCheck = void (*)(const char* line);

// The order matters where checks share state: CheckBlockNesting updates the
// block stack and the depths before the later checks of the same line (and
// IsVariableDeclared) read them.
// clang-format off
const LineCheck LineChecks[] = {
    CheckBracketBalance,      CheckBlockNesting,         CheckFunctionCalls,
    CheckGoto,                CheckGosub,                CheckReturn,
    CheckElseCondition,       CheckLocalArrayDeclare,    CheckVariables,
    CheckCallStringArgument,  CheckExternalStringArgument, CheckConditions,
    CheckExpressions,         CheckSetWindowPosSeparator, CheckCase,
    CheckTextAfterBlockEnd,   CheckUnitInclusion,        CheckDimClass,
    CheckCommands,            CheckExecute,              CheckOperators,
    CheckNewClass,            CheckDefinitions,          CheckHeaderElements,
    CheckElseifCondition,     CheckParameterNames,       CheckClassDefinitions,
    CheckBreakContinue,       CheckCaseofOtherwise,      CheckConstants,
    CheckDeclarationNames,    CheckParameterSeparator,   CheckParameterSeparator2,
    CheckIndexOutsideArray,   CheckMatrixOperation,      CheckEscapeSequences,
    CheckImportFunctionNames,
};
// clang-format on

void EnterProcedure(const std::string& name) {
    // Sets the name and the stack but not ProcedureDepth, which the line checks keep up to date in
    // this pass.
    CurrentProcedureName = name;
    ProcedureNameStack.push_back(name);
}

// Procedure bookkeeping of pass 2 on the normalised line; returns the line
// the checks get.
std::string TrackProceduresOfPassTwo(std::string line, bool* subproc) {
    *subproc = false;
    if (StartsWith(line, "dllproc ")) {
        line = TrimmedBlanks(std::string_view(line).substr(3));
    } else if (StartsWith(line, "subproc ")) {
        const std::string rest = line.substr(8);
        const size_t dot = rest.find('.');
        if (dot != std::string::npos) {
            if (SubFunctionTable.count(rest)) ReportCurrentWarning(12, rest.c_str());
            // For "box.draw" the container is "box", which must be known; a name without a dot has
            // no container and is reported as error 37.
            const std::string container = rest.substr(0, dot);
            if (!SubContainerTable.count(container)) ReportCurrentError(36, container.c_str());
        } else {
            ReportCurrentError(37);
        }
        line = TrimmedBlanks(std::string_view(line).substr(3));
        *subproc = true;
    }
    if (StartsWith(line, "proc ")) {
        std::string rest = line.substr(5);
        size_t end = rest.size();
        for (const char* stop : {"'", "//", ","}) {
            const size_t at = rest.find(stop);
            if (at != std::string::npos && at < end) end = at;
        }
        const std::string name = WithoutBlanks(std::string_view(rest).substr(0, end));
        EnterProcedure(name);
        // A second definition gives warning 7. A new name that is also a command or function gives
        // warning 12, unless it is an operator function's name; it is not inserted, so repeating
        // it leads to the same branch again.
        if (DefinedProcedures.count(name)) {
            ReportCurrentWarning(7, name.c_str());
        } else if (!CommandTable.count(name) && !FunctionTable.count(name)) {
            DefinedProcedures.insert(name);
        } else if (!IsOperatorFunctionName(name)) {
            ReportCurrentWarning(12, name.c_str());
        }
    } else if (line == "endproc") {
        // A surplus endproc finds the stack empty and leaves no current procedure.
        if (!ProcedureNameStack.empty()) ProcedureNameStack.pop_back();
        CurrentProcedureName = ProcedureNameStack.empty() ? "" : ProcedureNameStack.back();
    } else if (line == "errorproc" || line == "subclassproc") {
        const std::string name = line == "errorproc" ? "ErrorProc" : "SubClassProc";
        EnterProcedure(name);
        // insert both records the name and tells whether it was there before.
        if (!DefinedProcedures.insert(name).second) ReportCurrentWarning(7, name.c_str());
    }
    return line;
}

// The blanks between a function that the program defines and its "(" go,
// as for the built-in ones; looked up per name in front of " (".
std::string JoinUserFunctionCalls(std::string line) {
    if (line.find(" (") == std::string::npos) return line;
    // Names are gathered first and joined afterwards, because removing blanks would shift the
    // positions this search relies on.
    std::vector<std::string> names;
    for (size_t at = line.find(" ("); at != std::string::npos; at = line.find(" (", at + 1)) {
        size_t start = at;
        while (start > 0 && IsCallNameByte(line[start - 1])) --start;
        // No name stands in front of the blank, as in "a + (b)".
        if (start == at) continue;
        const std::string name = line.substr(start, at - start);
        const auto entry = FunctionTable.find(name);
        // Built-in functions lost these blanks in NormalizeLine; those of the program are known
        // only after pass 1. "foo (2)" becomes "foo(2)" if foo is in the table.
        if (entry != FunctionTable.end() && !(entry->second & SignatureBuiltIn)) names.push_back(name);
    }
    for (const std::string& name : names) {
        line = TakeString(DeleteBlanksAfterName(MakeHeapString(line, 4), name.c_str()));
    }
    return line;
}

// Brackets lose their blanks; " or ", " and " and " mod " keep theirs.
std::string TightenBrackets(std::string line) {
    // The word operators are masked with byte 1 while blanks around brackets go; "a%[1] or b%"
    // would otherwise turn into "a%[1]or b%".
    line = ReplacedAll(line, " or ", "\x01o\x01");
    line = ReplacedAll(line, " and ",
                       "\x01"
                       "a\x01");
    line = ReplacedAll(line, " mod ", "\x01m\x01");
    line = WithoutBlanksAround(line, "[");
    line = WithoutBlanksAround(line, "]");
    line = ReplacedAll(line, "\x01o\x01", " or ");
    line = ReplacedAll(line,
                       "\x01"
                       "a\x01",
                       " and ");
    return ReplacedAll(line, "\x01m\x01", " mod ");
}

void ClearCurrentStringList() {
    if (CurrentStringList) {
        DeleteStringList(CurrentStringList);
        // Reset so that a second call finds nothing to delete.
        CurrentStringList = nullptr;
    }
}

}  // namespace

// Brings a statement into the one form that both passes compare: strings replaced, lower case, no
// comment, single blanks. The order of steps matters, as noted below. The caller frees the result
// with FreeString and, if it passes listOut, also owns the list stored there, which is null when
// the line has no quote.
char* NormalizeLine(const char* statement, StringSubstitutionList** listOut) {
    std::string line = statement;
    size_t begin = 0;
    while (begin < line.size() && IsBlank(line[begin])) ++begin;
    size_t end = line.size();
    while (end > begin && IsBlank(line[end - 1])) --end;
    line = line.substr(begin, end - begin);
    if (listOut) *listOut = nullptr;
    if (line.find('"') != std::string::npos) {
        auto* list = new StringSubstitutionList();
        // Strings are replaced before comments are cut, so that a "//" or an apostrophe inside a
        // text does not end the line.
        line = TakeString(SubstituteStrings(line.c_str(), list, true));
        if (listOut) {
            *listOut = list;
        } else {
            DeleteStringList(list);
        }
    }
    line = TakeString(LowerCaseCp1252(MakeHeapString(line, 4)));
    if ((StartsWith(line, "'") || StartsWith(line, "rem ") || StartsWith(line, "//")) &&
        line.find("qrvtx") != std::string::npos) {
        // Directives sit in comments and must be read before those are removed. The parser gets a
        // copy of its own, and the line then counts as empty.
        char* directive = MakeHeapString(line, 4);
        ParseCommentDirective(directive);
        FreeString(directive);
        line.clear();
    }
    if (line == "rem" || StartsWith(line, "rem ")) line.clear();
    // When nothing is found, find gives npos and substr keeps the whole line; this holds for the
    // next cut too.
    line = line.substr(0, line.find('\''));
    line = line.substr(0, line.find("//"));
    while (!line.empty() && IsBlank(line.back())) line.pop_back();
    for (char& c : line) {
        // The cast is needed where char is signed, since the byte would be negative there and
        // never equal 0xA0.
        if (c == '\t' || static_cast<unsigned char>(c) == 0xA0) c = ' ';
    }
    std::string collapsed;
    collapsed.reserve(line.size());
    for (char c : line) {
        // Runs after tabs and hard blanks became plain ones, so a mixed run also shrinks to a
        // single blank.
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed += c;
    }
    line = WithoutBlanksAround(WithoutBlanksAround(collapsed, ","), ";");
    // Class and struct lines keep "@", because CollectArraysAndClasses recognises a method by it.
    if (!StartsWith(line, "class ") && !StartsWith(line, "struct ")) line = ReplacedAll(line, "@", "");
    char* joined = DeleteBlanksAfterFunctions(line.c_str());
    line = TakeString(joined);
    // The line is in lower case by now, so the small letters are enough: "für" becomes "fuer".
    // Both passes do this, so declared and used names agree.
    line = ReplacedAll(line, "\xE4", "ae");
    line = ReplacedAll(line, "\xF6", "oe");
    line = ReplacedAll(line, "\xFC", "ue");
    line = ReplacedAll(line, "\xDF", "ss");
    return MakeHeapString(line, 4);
}

// Looks from the nearest scope outwards to looser matches. possiblyUnavailable is set to true when
// the name is found only among the locals of procedures, but not reset otherwise, so the caller
// must initialise it.
bool IsVariableDeclared(const std::string& name, bool* possiblyUnavailable) {
    if (GlobalVariables.count(name)) return true;
    if (ProcedureDepth > 0) {
        // The procedure's own locals, then those of the procedures around it.
        const std::string* procedure = &CurrentProcedureName;
        // The step limit ends the walk if the parents form a ring: a procedure opened inside one
        // of the same name can be entered as its own parent.
        for (size_t steps = ProcedureParents.size() + 1; procedure && steps > 0; --steps) {
            const auto own = ProcedureLocals.find(*procedure);
            if (own != ProcedureLocals.end() && own->second.count(name)) return true;
            const auto parent = ProcedureParents.find(*procedure);
            procedure = parent == ProcedureParents.end() ? nullptr : &parent->second;
        }
    }
    if (PredeclaredNames.count(name) || FindProcedureName(name.c_str())) return true;
    // Some other procedure declares the name as a local; it counts as declared, with the doubt
    // passed on through the flag.
    if (AnyProcedureLocals.count(name)) {
        if (possiblyUnavailable) *possiblyUnavailable = true;
        return true;
    }
    return false;
}

// Runs pass 1 itself, then reads the source again and passes each normalised statement through the
// line checks. An abort during pass 1 ends it before any check.
void SyntaxCheckEngine::Check() {
    CollectInfo();
    TranslationJob* job = input.job;
    if (job && job->abortFlag) return;
    TraceFunction("SyntaxCheckEngine::Check()");
    PassProgress progress(job ? job->lineCount : 0, 180, 10, 90);
    ClearCurrentStringList();
    std::unique_ptr<char[]> buffer(new char[StatementBufferSize + 16]());
    for (;;) {
        int32_t lines = 0;
        const int32_t result = ReadStatement(source, buffer.get(), &lines);
        if (result == 0) break;
        // The list belongs to one statement and must go before NormalizeLine stores the next
        // pointer over it.
        ClearCurrentStringList();
        if (job && job->abortFlag) break;
        progress.Advance(result, lines);
        if (FirstLine == 0) FirstLine = 1;
        if (result == 1) FirstLine = LastLine + 1;
        LastLine = FirstLine + lines - 1;

        const char* statement = buffer.get();
        if (StartsWith(statement, IncludeMarkerPrefix)) {
            const char* name = statement + std::strlen(IncludeMarkerPrefix);
            // The last bar is taken, so the file name may contain bars itself.
            const char* bar = std::strrchr(name, '|');
            if (bar) {
                FirstLine = LastLine = std::atoi(bar + 1);
                HasCurrentFileName = true;
                CurrentFileName.assign(name, bar);
            }
            continue;
        }
        // Skipped for hooks and checks, but its lines have been counted above, so later messages
        // keep the right numbers.
        if (StartsWith(statement, "{$")) continue;

        for (LineHookFunction hook : input.lineHooks) {
            if (hook(buffer.get())) break;
        }
        // A plug-in may have written behind the line; the reader clears only the line.
        if (!input.lineHooks.empty()) ClearBehindStatement(buffer.get());
        // Taken after the hooks, so it shows the statement as the plug-ins left it, before
        // normalising.
        CurrentLineText = buffer.get();
        char* normalised = NormalizeLine(buffer.get(), &CurrentStringList);
        if (normalised[0] && !InlineCppFlag) {
            bool subproc = false;
            std::string line = TrackProceduresOfPassTwo(normalised, &subproc);
            if (subproc) line.insert(0, "sub");
            // Calls of the program's functions are joined before brackets are tightened, and both
            // before the first check, since all checks get this same text.
            line = TightenBrackets(JoinUserFunctionCalls(TakeString(SeparateParenthesisedHead(line.c_str()))));
            for (LineCheck check : LineChecks) check(line.c_str());
        }
        FreeString(normalised);
    }
    // After an abort the rest of the source is unread, and blocks still open would be reported
    // although their ends may follow.
    if (!(job && job->abortFlag)) CheckBlocksLeftOpen();
    ClearCurrentStringList();
    if (NestedProcedureFound && !MakeAllGlobal && input.nestedProcedures) *input.nestedProcedures = 1;
    ResetStatementReader();
    CurrentLineText = "";
}
