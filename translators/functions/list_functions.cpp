// The run-time list of the program (four typed arrays in the generated
// code) read by element, moved to and from controls, strings, memory and
// arrays; and the list box, tab and button queries that go with it.

#include "translators/functions/function_translators.h"

#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "translators/statements/statement_translators.h"

namespace {

void AppendListElement(std::string& out, const char* list, std::string_view index) {
    out += list;
    out += "[_L(";
    out += index;
    out += ")]";
}

bool BuildLIST_dbl(const CallArguments& a, std::string& out) {
    AppendListElement(out, "g_dList", a[0]);
    return true;
}

bool BuildLIST_str(const CallArguments& a, std::string& out) {
    AppendListElement(out, "g_sList", a[0]);
    return true;
}

bool BuildLIST_int(const CallArguments& a, std::string& out) {
    AppendListElement(out, "g_nList", a[0]);
    return true;
}

bool BuildLIST_lng(const CallArguments& a, std::string& out) {
    AppendListElement(out, "g_lList", a[0]);
    return true;
}

bool BuildSELECTSTRING(const CallArguments& a, std::string& out) {
    out += "SelectString(";
    out += a[0];
    AppendArguments(out, a, 1);
    out += ')';
    return true;
}

// open, the array's C++ name without brackets, its element type code.
void AppendArrayMove(std::string& out, const char* open, std::string_view array) {
    const std::string name = DecoratedArrayName(array);
    out += open;
    out += name;
    out += ',';
    out += name[0] == 's' ? '3' : name[0] == 'd' ? '2' : '1';
    out += ')';
}

bool BuildMOVELISTTOARR(const CallArguments& a, std::string& out) {
    AppendArrayMove(out, "MoveListToArray(", a[0]);
    return true;
}

bool BuildMOVEARRTOLIST(const CallArguments& a, std::string& out) {
    AppendArrayMove(out, "MoveArrayToList(", a[0]);
    return true;
}

}  // namespace

char* TranslateLIST_dbl(const char* line) {
    TraceFunction("TranslateLIST_dbl()");
    return ExpandFunctionCallLists(line, "list!(", 1, 1, BuildLIST_dbl);
}

char* TranslateLIST_str(const char* line) {
    TraceFunction("TranslateLIST_str()");
    return ExpandFunctionCallLists(line, "list$(", 1, 1, BuildLIST_str);
}

char* TranslateLIST_int(const char* line) {
    TraceFunction("TranslateLIST_int()");
    return ExpandFunctionCallLists(line, "list%(", 1, 1, BuildLIST_int);
}

char* TranslateLIST_lng(const char* line) {
    TraceFunction("TranslateLIST_lng()");
    return ExpandFunctionCallLists(line, "list&(", 1, 1, BuildLIST_lng);
}

char* TranslateSELECTSTRING(const char* line) {
    TraceFunction("TranslateSELECTSTRING()");
    return ExpandFunctionCallLists(line, "selectstring(", 3, 3, BuildSELECTSTRING);
}

char* TranslateMOVELISTTOARR(const char* line) {
    TraceFunction("TranslateMOVELISTTOARR()");
    return ExpandFunctionCallLists(line, "movelisttoarr(", 1, 1, BuildMOVELISTTOARR);
}

char* TranslateMOVEARRTOLIST(const char* line) {
    TraceFunction("TranslateMOVEARRTOLIST()");
    return ExpandFunctionCallLists(line, "movearrtolist(", 1, 1, BuildMOVEARRTOLIST);
}

char* TranslateINSERTTAB(const char* line) {
    TraceFunction("TranslateINSERTTAB()");
    return RenameFunctionCalls(line, "inserttab(", "InsertTab(", nullptr, nullptr);
}

char* TranslateLISTBOXITEM(const char* line) {
    TraceFunction("TranslateLISTBOXITEM()");
    return RenameFunctionCalls(line, "listboxitem$(", "ListBoxItem(", nullptr, nullptr);
}

char* TranslateMOVELISTTOCHOICE(const char* line) {
    TraceFunction("TranslateMOVELISTTOCHOICE()");
    return RenameFunctionCalls(line, "movelisttochoice(", "MoveListToHandle(", nullptr, nullptr);
}

char* TranslateMOVELISTTOEDIT(const char* line) {
    TraceFunction("TranslateMOVELISTTOEDIT()");
    return RenameFunctionCalls(line, "movelisttoedit(", "MoveListToHandle(", nullptr, nullptr);
}

char* TranslateMOVELISTTOHANDLE(const char* line) {
    TraceFunction("TranslateMOVELISTTOHANDLE()");
    return RenameFunctionCalls(line, "movelisttohandle(", "MoveListToHandle(", nullptr, nullptr);
}

char* TranslateMOVELISTTOLIST(const char* line) {
    TraceFunction("TranslateMOVELISTTOLIST()");
    return RenameFunctionCalls(line, "movelisttolist(", "MoveListToHandle(", nullptr, nullptr);
}

char* TranslateMOVEHANDLETOLIST(const char* line) {
    TraceFunction("TranslateMOVEHANDLETOLIST()");
    return RenameFunctionCalls(line, "movehandletolist(", "MoveHandleToList(", nullptr, nullptr);
}

char* TranslateMOVELISTTOMEM(const char* line) {
    TraceFunction("TranslateMOVELISTTOMEM()");
    return RenameFunctionCalls(line, "movelisttomem(", "MoveListToMem(", nullptr, nullptr);
}

char* TranslateMOVELISTTOSTR(const char* line) {
    TraceFunction("TranslateMOVELISTTOSTR()");
    return RenameFunctionCalls(line, "movelisttostr$(", "MoveListToString(", nullptr, nullptr);
}

char* TranslateMOVESTRTOLIST(const char* line) {
    TraceFunction("TranslateMOVESTRTOLIST()");
    return RenameFunctionCalls(line, "movestrtolist(", "MoveStringToList(", nullptr, nullptr);
}

char* TranslateGETSELCOUNT(const char* line) {
    TraceFunction("TranslateGETSELCOUNT()");
    return RenameFunctionCalls(line, "getselcount(", "GetSelCount(", nullptr, nullptr);
}

char* TranslateGETSTATE(const char* line) {
    TraceFunction("TranslateGETSTATE()");
    return RenameFunctionCalls(line, "getstate(", "GetState(", nullptr, nullptr);
}

char* TranslateCLICKED(const char* line) {
    TraceFunction("TranslateCLICKED()");
    return RenameFunctionCalls(line, "clicked(", "Clicked(", nullptr, nullptr);
}
