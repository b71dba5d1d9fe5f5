#include "driver/nested_procedures.h"

#include <cstring>
#include <string>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/scanners.h"
#include "engine/symbol_tables.h"
#include "engine/text_predicates.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"
#include "engine/ui_services.h"
#include "translators/functions/function_translators.h"

FixedStack<SectionStream*> ProcedureStreamStack(ProcedureStreamStackCapacity);
PointerList<SectionStream> NestedProcedureList;

namespace {

constexpr size_t BufferGrowthStep = 4096;

const char* SkipBlanks(const char* text) {
    while (*text && IsBlank(static_cast<unsigned char>(*text))) ++text;
    return text;
}

// "endproc" as a whole word: "endproc_count% = 1" is a statement of the
// procedure, not its end.
bool IsEndprocStatement(const char* s) {
    if (!StartsWithNoCase(s, "endproc")) return false;
    const unsigned char next = static_cast<unsigned char>(s[7]);
    return !IsIdentifierByte(next, NameKind::Command);
}

// "proc" or "dllproc" and a blank: the statement is not normalised yet, so
// the blank may be a tab.
bool IsHeadStatement(const char* s) {
    for (const char* keyword : {"proc", "dllproc"}) {
        const size_t length = std::strlen(keyword);
        if (StartsWithNoCase(s, keyword) && IsBlank(static_cast<unsigned char>(s[length]))) return true;
    }
    return false;
}

void PopProcedureName() {
    if (!ProcedureNameStack.empty()) ProcedureNameStack.pop_back();
    CurrentProcedureName = ProcedureNameStack.empty() ? std::string() : ProcedureNameStack.back();
}

void RecordProcedureHead(ProcedureNesting& nesting, const std::string& name) {
    if (ProcedureNameStack.empty()) OutermostProcedureName = name;
    EnclosingProcedureMap[name] = nesting.nestingDepth > 0 ? CurrentProcedureName : std::string();
    CurrentProcedureName = name;
    ProcedureNameStack.push_back(name);
    OutermostProcedureMap[name] = OutermostProcedureName;
    ++nesting.nestingDepth;
}

void WarnTooDeep(const std::string& name) {
    // A name of any length stays a readable message.
    const std::string text = "Warnung: Zu viele verschachtelte Prozeduren (höchstens " +
                             std::to_string(ProcedureStreamStackCapacity - 1) + "). Die Prozedur \"" +
                             name.substr(0, 300) +
                             "\" und jede weitere, die so tief liegt, wird nicht für sich übersetzt, sondern "
                             "bleibt in der Prozedur, die sie enthält.";
    ReportTranslationWarning(text.c_str());
}

}  // namespace

char* RewriteProcedureNameTags(char* statement) {
    const char* s = SkipBlanks(statement);
    if (StartsWithNoCase(s, "subproc") && IsBlank(static_cast<unsigned char>(s[7]))) {
        char* text = CopyString(s, 4);
        std::memcpy(text, "subproc ", 8);
        text = RemoveBlanksAfter(text, "subproc ");
        const std::string head = std::string("proc ") + SubProcNameTag + "_";
        text = ReplaceAll(text, "subproc ", head.c_str());
        FreeString(statement);
        return text;
    }
    const char* tag = nullptr;
    size_t length = 0;
    if (StartsWithNoCase(s, "errorproc")) {
        tag = ErrorProcNameTag;
        length = 9;
    } else if (StartsWithNoCase(s, "subclassproc")) {
        tag = SubclassProcNameTag;
        length = 12;
    }
    if (!tag) return statement;
    // A comment may follow the keyword ("ErrorProc 'Fehlerroutine"): the head
    // is the same, the comment goes along behind it.
    const char* rest = SkipBlanks(s + length);
    const bool comment = *rest == '\'' || (rest[0] == '/' && rest[1] == '/');
    if (*rest != '\0' && !comment) return statement;
    std::string head = std::string("proc ") + tag;
    if (comment) head += std::string(" ") + rest;
    FreeString(statement);
    return MakeHeapString(head);
}

bool IsNestedProcedureOpen() { return ProcedureStreamStack.Peek() != nullptr; }

bool HandleProcedureStatement(ProcedureNesting& nesting, const char* statement, uint32_t currentSection) {
    const char* s = SkipBlanks(statement);
    if (IsHeadStatement(s)) {
        std::string name = GetProcedureHeadName(s);
        if (currentSection == 2) {
            if (ProcedureStreamStack.Depth() < ProcedureStreamStack.Capacity()) {
                ProcedureStreamStack.Push(new SectionStream(BufferGrowthStep));
            } else {
                // No slot left: the procedure stays in the buffer around it
                // rather than being written past the stack.
                ++nesting.overflowDepth;
                // Told once: every deeper head would say the same.
                if (nesting.translatePass && !nesting.tooDeepReported) WarnTooDeep(name);
                nesting.tooDeepReported = true;
            }
            // The special kinds are not called by name: a tagged name would
            // only give a prototype that is no C++ name.
            if (name.compare(0, 1, "\x03") != 0) AddProcedureName(name.c_str(), false);
        }
        if (nesting.translatePass) RecordProcedureHead(nesting, name);
    } else if (IsEndprocStatement(s)) {
        if (nesting.translatePass) --nesting.nestingDepth;
        if (IsNestedProcedureOpen()) {
            SectionStream* buffer = ProcedureStreamStack.Peek();
            buffer->WriteLine(statement);
            if (nesting.overflowDepth > 0) {
                --nesting.overflowDepth;
            } else {
                NestedProcedureList.Append(buffer);
                ProcedureStreamStack.Pop();
            }
            if (nesting.translatePass) PopProcedureName();
            return true;
        }
        nesting.replayDue = true;
        if (nesting.translatePass) {
            ClosedProcedureName = CurrentProcedureName;
            PopProcedureName();
        }
        return false;
    }
    if (!IsNestedProcedureOpen()) return false;
    ProcedureStreamStack.Peek()->WriteLine(statement);
    return true;
}

SectionStream* FirstNestedProcedure() {
    return NestedProcedureList.first ? NestedProcedureList.first->element : nullptr;
}

void DropFirstNestedProcedure() {
    NestedProcedureNode* node = NestedProcedureList.first;
    if (!node) return;
    NestedProcedureList.Unlink(node);
    delete node->element;
    delete node;
}

void ClearNestedProcedureList() {
    while (NestedProcedureList.first) DropFirstNestedProcedure();
}

void ResetProcedureStreamStack() {
    // Buffers of procedures that were never closed; closed ones belong to
    // NestedProcedureList and were popped.
    for (int32_t depth = ProcedureStreamStack.Depth(); depth > 0; --depth) delete ProcedureStreamStack.Pop();
    ProcedureStreamStack.Reset();
}

void ResetNestedProcedures(ResetPoint) {
    ClearNestedProcedureList();
    ResetProcedureStreamStack();
}
