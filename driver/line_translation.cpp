// The per-statement rewrite chain. TranslateLine normalises a statement,
// protects its literals and its comment, and runs it through the passes of
// the statement, function-call and command translators; CollectLineInfo does
// the same normalisation for pass 1 and runs only the collecting translators.

#include "driver/line_translation.h"

#include <array>
#include <cstring>
#include <iterator>

#include "engine/build_warnings.h"
#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/text_predicates.h"
#include "engine/translation_state.h"
#include "translators/commands/command_translators.h"
#include "translators/functions/function_translators.h"
#include "translators/statements/statement_translators.h"
#include "translators/translator_helpers.h"

namespace {

// The translators below the chain reach it through TranslateLineChain.
const LineChainFunction InstalledLineChain = TranslateLineChain = TranslateLine;

using LinePass = char* (*)(const char* line);

// A pass of the chain, or (pass null) a replacement the chain makes itself
// between two passes.
struct ChainStep {
    LinePass pass;
    const char* token;
    const char* replacement;
};

// The order is a contract: passes leave markers that only later passes
// resolve.
const ChainStep TranslationPasses[] = {
    {TranslateSysVars, nullptr, nullptr},
    {TranslateMacroCalls, nullptr, nullptr},
    {TranslateExtFuncCalls, nullptr, nullptr},
    {DispatchProcedureCommands, nullptr, nullptr},
    {TranslateProcedureCalls, nullptr, nullptr},
    {TranslateProcFnCalls, nullptr, nullptr},
    {TranslateMethodCalls, nullptr, nullptr},
    {DispatchDeclarationCommands, nullptr, nullptr},
    {DispatchMemoryFunctions, nullptr, nullptr},
    {TranslateVariables, nullptr, nullptr},
    {nullptr, "_O(_P(", "_O(("},
    {TranslateConstants, nullptr, nullptr},
    {DispatchParameterFunctions, nullptr, nullptr},
    {ClassifyDEF, nullptr, nullptr},
    {DispatchWindowCommands, nullptr, nullptr},
    {DispatchControlCommands, nullptr, nullptr},
    {DispatchFileCommands, nullptr, nullptr},
    {AddOperatorBlanks, nullptr, nullptr},
    {TranslateOperators, nullptr, nullptr},
    {DispatchCreateFunctions, nullptr, nullptr},
    {DispatchWindowFunctions, nullptr, nullptr},
    {DispatchControlFunctions, nullptr, nullptr},
    {DispatchDialogFunctions, nullptr, nullptr},
    {DispatchFileFunctions, nullptr, nullptr},
    {DispatchDatabaseFunctions, nullptr, nullptr},
    {DispatchSystemFunctions, nullptr, nullptr},
    {DispatchMenuCommands, nullptr, nullptr},
    {DispatchWaitCommands, nullptr, nullptr},
    {DispatchGraphicsCommands, nullptr, nullptr},
    {DispatchDatabaseCommands, nullptr, nullptr},
    {DispatchTextCommands, nullptr, nullptr},
    // PRINT and INPUT are the last to read the channel's hidden "#".
    {nullptr, FileChannelMarker, ""},
    {DispatchMiscCommands, nullptr, nullptr},
    {DispatchStringFunctions, nullptr, nullptr},
    {DispatchMathFunctions, nullptr, nullptr},
    {DispatchControlFlowCommands, nullptr, nullptr},
    {DispatchLoopCommands, nullptr, nullptr},
    {TranslateImportCalls, nullptr, nullptr},
};

// Protective markers that must not reach the target file.
const char* const LeftoverMarkers[] = {
    GotoLabelOpen, GotoLabelClose, ProcAddrOpen, ProcAddrClose, ProcedureParenGuard,
};

// ResolveFinalMarkers looks for one byte before it looks for the markers.
constexpr char FinalMarkerByte = '\xFF';
constexpr bool HoldsFinalMarkerByte(const char* marker) {
    for (; *marker; ++marker) {
        if (*marker == FinalMarkerByte) return true;
    }
    return false;
}
static_assert(HoldsFinalMarkerByte(ArrowMarker) && HoldsFinalMarkerByte(GotoLabelOpen) &&
              HoldsFinalMarkerByte(GotoLabelClose) && HoldsFinalMarkerByte(ProcAddrOpen) &&
              HoldsFinalMarkerByte(ProcAddrClose) && HoldsFinalMarkerByte(ProcedureParenGuard));

char* TranslateDECLARE_collect(const char* line) { return TranslateDECLARE(line, 0); }
// Pass 2 runs these two again and tells a faulty call there.
char* TranslatePROCADDR_collect(const char* line) {
    const WarningsMuted muted;
    return TranslatePROCADDR(line);
}
char* TranslateNEW_collect(const char* line) {
    const WarningsMuted muted;
    return TranslateNEW(line);
}
char* TranslateVAR_collect(const char* line) { return TranslateVAR(line, 0); }

struct CollectEntry {
    const char* keyword;
    LinePass translate;
};

// Pass 1: only the translators that register names. A "dllproc" head is
// a procedure head as well: without it pass 1 would know neither the
// procedure for calls written before it nor its parameters' key.
// clang-format off
const CollectEntry CollectingTranslators[] = {
    {"proc ", TranslatePROC},
    {"dllproc ", TranslateDLLPROC},
    {"parameters ", TranslatePARAMETERS},
    {"endproc", TranslateENDPROC},
    {"procaddr(", TranslatePROCADDR_collect},
    {"declare ", TranslateDECLARE_collect},
    {"var ", TranslateVAR_collect},
    {"struct ", TranslateSTRUCT},
    {"class ", TranslateCLASS},
    {"dim ", TranslateDIM},
    {"new(", TranslateNEW_collect},
    {"def ", ClassifyDEF},
};
// clang-format on

// What one statement holds while it is handled. Released also when a pass
// throws, so the caller's literal list is back in force either way (a
// nested TranslateLine must not leave the outer statement without it).
struct StatementScope {
    char* text = nullptr;
    char* comment = nullptr;
    StringSubstitutionList* list = nullptr;
    StringSubstitutionList* callerList = CurrentStringList;

    StatementScope() = default;
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;
    ~StatementScope() {
        FreeString(text);
        FreeString(comment);
        ReleaseList();
    }
    void ReleaseList() {
        if (list) DeleteStringList(list);
        list = nullptr;
        CurrentStringList = callerList;
    }
    char* TakeText() {
        char* result = text;
        text = nullptr;
        return result;
    }
};

// For operations that keep their input: the old text goes once the new one
// exists.
char* Replace(char* old, char* fresh) {
    FreeString(old);
    return fresh;
}

char* RunPass(char* text, LinePass pass) { return Replace(text, pass(text)); }

// The first length bytes in a new zero-filled buffer, so that later passes
// find clean spare room behind the text.
char* CutAt(char* text, size_t length) {
    char* front = AllocateString(length + 8);
    std::memcpy(front, text, length);
    FreeString(text);
    return front;
}

// Where a "//" comment begins: at the spaces directly in front of it.
size_t CommentStart(const char* text, const char* slashes) {
    size_t start = static_cast<size_t>(slashes - text);
    while (start > 0 && text[start - 1] == ' ') --start;
    return start;
}

char* CollapseSpaces(char* text) {
    if (!std::strstr(text, "  ")) return text;
    char* result = AllocateString(std::strlen(text) + 8);
    char* out = result;
    for (const char* in = text; *in; ++in) {
        if (*in == ' ' && in[1] == ' ') continue;
        *out++ = *in;
    }
    FreeString(text);
    return result;
}

char* BlanksToSpaces(char* text) {
    if (!std::strpbrk(text, "\t\xA0")) return text;  // the common case, in one scan
    text = ReplaceAll(text, "\t", " ");
    return ReplaceAll(text, "\xA0", " ");
}

char* RemoveBlanksAroundSeparators(char* text) {
    text = RemoveBlanksAround(text, ",");
    return RemoveBlanksAround(text, ";");
}

// Steps shared by both passes, in the order they run.

char* TrimmedCopy(const char* statement) {
    char* text = TrimLeft(CopyString(statement, 8));
    TrimRight(text);
    return text;
}

void ProtectLiterals(StatementScope& scope) {
    if (std::strchr(scope.text, '"')) {
        scope.list = new StringSubstitutionList();
        scope.text = Replace(scope.text, SubstituteStrings(scope.text, scope.list, true));
        if (scope.list->GetCount() == 0) {
            DeleteStringList(scope.list);
            scope.list = nullptr;
        }
    }
    CurrentStringList = scope.list;
}

void EmptyRemLine(StatementScope& scope) {
    if (StartsWithNoCase(scope.text, "rem") && scope.text[3] == '\0') {
        scope.text = Replace(scope.text, AllocateString(8));
    }
}

// Class and struct lines keep theirs.
char* RemoveAtSigns(char* text) {
    if (StartsWith(text, "class ") || StartsWith(text, "struct ")) return text;
    return RemoveAll(text, "@");
}

char* SpellOutUmlauts(char* text) {
    if (!std::strpbrk(text, "\xE4\xF6\xFC\xDF")) return text;
    text = ReplaceAll(text, "\xE4", "ae");
    text = ReplaceAll(text, "\xF6", "oe");
    text = ReplaceAll(text, "\xFC", "ue");
    return ReplaceAll(text, "\xDF", "ss");
}

// Pass 2's comment handling: every form becomes a "//" comment, which is
// dropped or set aside until the code part is translated.
void SetCommentAside(StatementScope& scope) {
    if (StartsWithRemKeyword(scope.text) || std::strchr(scope.text, '\'') || std::strstr(scope.text, "//")) {
        scope.text = RunPass(scope.text, TranslateComments);
    }
    const char* slashes = std::strstr(scope.text, "//");
    if (RemoveComments) {
        if (slashes) scope.text = CutAt(scope.text, static_cast<size_t>(slashes - scope.text));
        TrimRight(scope.text);
        if (!*scope.text) scope.text = Replace(scope.text, CopyString(DeletedLineMarker, 8));
        return;
    }
    if (!slashes) return;
    size_t start = CommentStart(scope.text, slashes);
    scope.comment = CopyString(scope.text + start, 4);
    scope.text = CutAt(scope.text, start);
    // A comment is the user's text: its literals come back exactly as they
    // were written, escapes untranslated.
    if (scope.list && std::strstr(scope.comment, StringPlaceholderOpen) &&
        std::strstr(scope.comment, StringPlaceholderClose)) {
        scope.comment = Replace(scope.comment, ReSubstituteStrings(scope.comment, scope.list, false, false));
    }
}

char* NormaliseBlanks(char* text) {
    text = CollapseSpaces(BlanksToSpaces(text));
    text = RemoveBlanksAroundSeparators(text);
    text = ReplaceAll(text, "( ", "(");
    return ReplaceAll(text, " )", ")");
}

// Steps that may throw work on scope.text directly, so that it always
// holds a live string for the scope to free.
void Normalise(StatementScope& scope, bool lowerCase) {
    scope.text = NormaliseBlanks(scope.text);
    if (lowerCase) LowerCaseCp1252(scope.text);
    scope.text = RemoveAtSigns(scope.text);
    scope.text = RunPass(scope.text, DeleteBlanksAfterFunctions);
    scope.text = SpellOutUmlauts(scope.text);
}

// A dispatcher that would only copy the statement is not run: most
// statements hold the keywords of a few of the chain's tables at most.
struct DispatchRoute {
    int32_t functionGroup = -1;
    int32_t commandList = -1;
};

const DispatchRoute* DispatchRoutes() {
    static const auto Routes = [] {
        std::array<DispatchRoute, std::size(TranslationPasses)> routes{};
        for (size_t step = 0; step < routes.size(); ++step) {
            const LinePass pass = TranslationPasses[step].pass;
            if (!pass) continue;
            routes[step].functionGroup = FunctionGroupOfPass(pass);
            routes[step].commandList = CommandListOfPass(pass);
        }
        return routes;
    }();
    return Routes.data();
}

bool LeavesUnchanged(const DispatchRoute& route, const char* text) {
    if (route.functionGroup >= 0) return FunctionGroupLeavesUnchanged(route.functionGroup, text);
    if (route.commandList >= 0) return CommandListLeavesUnchanged(route.commandList, text);
    return false;
}

void RunTranslationPasses(StatementScope& scope) {
    const DispatchRoute* routes = DispatchRoutes();
    for (size_t i = 0; i < std::size(TranslationPasses); ++i) {
        const ChainStep& step = TranslationPasses[i];
        if (step.pass) {
            if (!LeavesUnchanged(routes[i], scope.text)) scope.text = RunPass(scope.text, step.pass);
        } else {
            scope.text = ReplaceAll(scope.text, step.token, step.replacement);
        }
    }
}

void RestoreLiterals(StatementScope& scope) {
    if (!scope.list) return;
    scope.text = Replace(scope.text, ReSubstituteStrings(scope.text, scope.list, true, true));
    scope.ReleaseList();
}

char* ResolveFinalMarkers(char* text) {
    if (!std::strchr(text, FinalMarkerByte)) return text;
    text = ReplaceAll(text, ArrowMarker, "->");
    for (const char* marker : LeftoverMarkers) text = RemoveAll(text, marker);
    return text;
}

}  // namespace

char* NormaliseStatement(char* text, bool lowerCase) {
    StatementScope scope;
    scope.text = text;
    Normalise(scope, lowerCase);
    return scope.TakeText();
}

char* TranslateLine(const char* statement, bool lowerCase) {
    StatementScope scope;
    LineTranslatedFlag = 0;
    ForgetUntranslatedCalls();
    scope.text = TrimmedCopy(statement);
    ProtectLiterals(scope);
    scope.text = RunPass(scope.text, PreprocessDirectiveLine);
    EmptyRemLine(scope);
    SetCommentAside(scope);

    Normalise(scope, lowerCase);
    RunTranslationPasses(scope);
    scope.text = AddBlanks(scope.text);

    // A statement that became no code loses its comment too.
    if (!RemoveComments && scope.comment && !StartsWith(scope.text, DeletedLineMarker)) {
        scope.text = AppendString(scope.text, scope.comment);
    }
    RestoreLiterals(scope);
    scope.text = ResolveFinalMarkers(scope.text);
    return scope.TakeText();
}

void CollectLineInfo(const char* statement) {
    StatementScope scope;
    scope.text = TrimmedCopy(statement);
    ProtectLiterals(scope);
    scope.text = RunPass(scope.text, PreprocessDirectiveLine);
    EmptyRemLine(scope);

    // Pass 1 drops "rem" and "'" comments only; a "//" comment stays.
    if (StartsWithRemKeyword(scope.text) || std::strchr(scope.text, '\'')) {
        scope.text = RunPass(scope.text, TranslateComments);
        if (const char* slashes = std::strstr(scope.text, "//")) {
            scope.text = CutAt(scope.text, CommentStart(scope.text, slashes));
        }
    }

    scope.text = CollapseSpaces(RemoveBlanksAroundSeparators(BlanksToSpaces(scope.text)));
    scope.text = SpellOutUmlauts(RemoveAtSigns(LowerCaseCp1252(scope.text)));

    // Each test reads what the previous translator left: the line is
    // scanned once, and again after each translator that ran.
    static const KeywordIndex Keywords(CollectingTranslators, std::size(CollectingTranslators), &CollectEntry::keyword);
    static_assert(std::size(CollectingTranslators) <= 64);
    uint64_t found = 0;
    Keywords.FindRows(scope.text, &found);
    for (size_t row = 0; found >> row; ++row) {
        if (!(found >> row & 1)) continue;
        scope.text = RunPass(scope.text, CollectingTranslators[row].translate);
        found = 0;
        Keywords.FindRows(scope.text, &found);
    }
}
