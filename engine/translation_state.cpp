#include "engine/translation_state.h"

#include "engine/heap_strings.h"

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

uint8_t MakeAllGlobalThisRun;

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
