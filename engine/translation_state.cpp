#include "engine/translation_state.h"

#include <cstring>

#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/scanners.h"
#include "engine/settings.h"

TranslationEngineState* TheTranslationEngine;
uint8_t RestoreMainSectionFlag;
uint8_t RestoreProceduresSectionFlag;
uint8_t LineTranslatedFlag;
LineChainFunction TranslateLineChain;

FixedStack<int> LoopStack(32);
FixedStack<int> SelectStack(32);
FixedStack<char*> WithStack(32);
char CurrentWithPrefix[256];

int32_t ClassNumberCounter;
int32_t MethodNumberCounter;
int32_t MemberNumberCounter = 1;

char* StructCatalogue;

std::map<std::string, MemberUseRecord*> MemberNameMap;
std::map<int32_t, int32_t> ClassParentMap;

std::string CurrentProcedureKey;
std::string CurrentMethodProcedure;
int32_t ErrorProcCount;
int32_t SubClassProcCount;
uint32_t LongestProcedureNameLength;

std::map<std::string, std::set<std::string>> ProcedureLocalNames;
std::map<std::string, std::set<std::string>> ProcedureDeclaredVariables;
std::map<std::string, int32_t> ParameterDeclarationCounts;
std::map<std::string, std::set<std::string>> ProcedureParameterNames;

std::map<std::string, int32_t> DllFunctionIndexMap;

uint8_t UseExternalStFlag;
uint8_t UseCallStFlag;
uint8_t InlineCppFlag;

std::deque<std::string> ProcedureNameStack;
std::string CurrentProcedureName;
std::string OutermostProcedureName;
std::string ClosedProcedureName;
std::map<std::string, std::string> EnclosingProcedureMap;
std::map<std::string, std::string> OutermostProcedureMap;

uint8_t MakeAllGlobalThisRun;

void TranslationEngineState::SetSection(uint32_t number) {
    currentSection = number;
    switch (number) {
    case 2: currentStream = proceduresStream; break;
    case 4: currentStream = globalsStream; break;
    case 5: currentStream = definitionsStream; break;
    case 6: currentStream = classesStream; break;
    default: currentStream = mainStream; currentSection = 1;
    }
}

SectionStream* TranslationEngineState::GetMainStream() { return mainStream; }
SectionStream* TranslationEngineState::GetGlobalsStream() { return globalsStream; }
uint32_t TranslationEngineState::GetSection() { return currentSection; }

SectionStream* Pass2ClassesStream() { return InTranslatePass() ? TheTranslationEngine->classesStream : nullptr; }

bool InTranslatePass() { return TheTranslationEngine && TheTranslationEngine->inTranslatePass; }

void ClearMemberNameMap() {
    for (auto& entry : MemberNameMap) delete entry.second;
    MemberNameMap.clear();
}

void ClearDirectiveSwitches() {
    UseExternalStFlag = 0;
    UseCallStFlag = 0;
    InlineCppFlag = 0;
}

void ResetWithStack() {
    // Only the levels that fit hold prefixes; deeper pushes were never stored.
    for (int32_t depth = WithStack.Depth(); depth > 0; --depth) FreeString(WithStack.Pop());
    WithStack.Reset();
}

namespace {

void ReplaceStructCatalogue() {
    FreeString(StructCatalogue);
    StructCatalogue = AllocateString(1);
}

void ClearProcedureMaps() {
    ProcedureLocalNames.clear();
    ProcedureDeclaredVariables.clear();
    OutermostProcedureMap.clear();
    EnclosingProcedureMap.clear();
    ClassParentMap.clear();
    ParameterDeclarationCounts.clear();
    ProcedureParameterNames.clear();
    DllFunctionIndexMap.clear();
}

}  // namespace

void ResetTranslationState(ResetPoint point) {
    // Open blocks never outlive a pass.
    ResetWithStack();
    SelectStack.Reset();
    ProcedureNameStack.clear();
    switch (point) {
    case ResetPoint::NewTranslation:
        RestoreMainSectionFlag = 0;
        RestoreProceduresSectionFlag = 0;
        LoopStack.Reset();
        CurrentWithPrefix[0] = '\0';
        ClassNumberCounter = 0;
        MethodNumberCounter = 0;
        MemberNumberCounter = 1;
        ClearDirectiveSwitches();
        ReplaceStructCatalogue();
        CurrentProcedureName.clear();
        OutermostProcedureName.clear();
        CurrentProcedureKey.clear();
        ClosedProcedureName.clear();
        CurrentMethodProcedure.clear();
        ErrorProcCount = 0;
        SubClassProcCount = 0;
        LongestProcedureNameLength = 0;
        ClearProcedureMaps();
        ClearMemberNameMap();
        break;
    case ResetPoint::SecondPass:
        // What pass 1 learnt about members, procedures and their
        // parameters survives; what pass 2 counts again starts afresh.
        RestoreMainSectionFlag = 0;
        RestoreProceduresSectionFlag = 0;
        OutermostProcedureMap.clear();
        ClassNumberCounter = 0;
        MethodNumberCounter = 0;
        OutermostProcedureName.clear();
        ErrorProcCount = 0;
        SubClassProcCount = 0;
        ReplaceStructCatalogue();
        // Pass 2 reads the directives again from the start; a block left
        // open at the end of the source must not turn all of pass 2 into
        // inline C++.
        ClearDirectiveSwitches();
        break;
    case ResetPoint::TranslationDone:
        LoopStack.Reset();
        if (MakeAllGlobalThisRun) {
            MakeAllGlobalThisRun = 0;
            MakeAllGlobal = 0;
        }
        ClearMemberNameMap();
        ClearProcedureMaps();
        FreeString(StructCatalogue);
        StructCatalogue = nullptr;
        break;
    }
}

namespace {

const char* SkipBlanks(const char* text) {
    while (*text && IsBlank(static_cast<unsigned char>(*text))) ++text;
    return text;
}

void RemoveBlanksFrom(std::string& text) {
    std::string kept;
    for (char c : text)
        if (!IsBlank(static_cast<unsigned char>(c))) kept += c;
    text.swap(kept);
}

// Cuts text at marker; true when it was there.
bool CutAt(std::string& text, const char* marker) {
    size_t at = text.find(marker);
    if (at == std::string::npos) return false;
    text.erase(at);
    return true;
}

}  // namespace

std::string GetProcedureHeadName(const char* head) {
    char* lower = LowerCaseCp1252(CopyString(head, 4));
    std::string name;
    const char* at = std::strstr(lower, "proc");
    while (at && !IsBlank(static_cast<unsigned char>(at[4]))) at = std::strstr(at + 4, "proc");
    if (at) {
        // The raw statement may hold more than one blank, or a tab, there.
        const char* start = SkipBlanks(at + 4);
        name.assign(start, static_cast<size_t>(GetArgumentLength(start, 0)));
    }
    FreeString(lower);
    if (CutAt(name, "'")) RemoveBlanksFrom(name);
    if (CutAt(name, "//")) RemoveBlanksFrom(name);
    std::string result;
    for (char c : name) {
        switch (static_cast<unsigned char>(c)) {
        case '@': break;
        case 0xE4: result += "ae"; break;
        case 0xF6: result += "oe"; break;
        case 0xFC: result += "ue"; break;
        case 0xDF: result += "ss"; break;
        default: result += c;
        }
    }
    return result;
}

void EnterReplayedProcedure(const std::string& name) {
    if (!ProcedureNameStack.empty()) return;
    CurrentProcedureName = name;
    ClosedProcedureName = name;
}

void LeaveReplayedProcedure() {
    if (ProcedureNameStack.empty()) CurrentProcedureName.clear();
}
