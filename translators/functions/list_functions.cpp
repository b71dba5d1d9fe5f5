// The run-time list of the program (four typed arrays in the generated
// code) read by element, moved to and from controls, strings, memory and
// arrays; and the list box, tab and button queries that go with it.

#include "translators/functions/function_translators.h"

#include <string>

#include "engine/diagnostic_hooks.h"
#include "engine/heap_strings.h"
#include "translators/statements/statement_translators.h"

namespace {

// Turns the run-time list calls of a source line into C++ text. A Translate function passes the
// line, the opening text of the call and the argument bounds to ExpandFunctionCallLists, and its
// Build function appends the replacement for one call to out. The element readers share
// AppendListElement, which sets the index inside _L( ) so that a fractional index is an integer
// before it subscripts the array: list$(i + 1) gives g_sList[_L(i + 1)]. The array moves share
// AppendArrayMove, and calls that need only another name go through FUNCTION_RENAME.
void AppendListElement(std::string& out, const char* list, std::string_view index) {
    out += list;
    out += "[_L(";
    out += index;
    out += ")]";
}

// The type character of the source call picks the array: "!" reads g_dList, "$" g_sList, "%"
// g_nList and "&" g_lList.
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
    // No comma is written here behind the first argument, so AppendArguments has to bring one in
    // front of each argument it adds.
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
    // The first letter of the decorated name decides: 's' gives 3, 'd' gives 2, and anything else,
    // an empty name included, gives 1. A new prefix in DecoratedArrayName therefore needs a look
    // here.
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
    // The suffix is part of the searched text, so this must run while type characters still stand
    // in the line.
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

// Choice, edit, handle and list targets all end in the same MoveListToHandle( call. The null
// pointers mean that these renames ask for no header and no library.
FUNCTION_RENAME(TranslateINSERTTAB, "inserttab(", "InsertTab(", nullptr, nullptr)
FUNCTION_RENAME(TranslateLISTBOXITEM, "listboxitem$(", "ListBoxItem(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMOVELISTTOCHOICE, "movelisttochoice(", "MoveListToHandle(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMOVELISTTOEDIT, "movelisttoedit(", "MoveListToHandle(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMOVELISTTOHANDLE, "movelisttohandle(", "MoveListToHandle(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMOVELISTTOLIST, "movelisttolist(", "MoveListToHandle(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMOVEHANDLETOLIST, "movehandletolist(", "MoveHandleToList(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMOVELISTTOMEM, "movelisttomem(", "MoveListToMem(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMOVELISTTOSTR, "movelisttostr$(", "MoveListToString(", nullptr, nullptr)
FUNCTION_RENAME(TranslateMOVESTRTOLIST, "movestrtolist(", "MoveStringToList(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETSELCOUNT, "getselcount(", "GetSelCount(", nullptr, nullptr)
FUNCTION_RENAME(TranslateGETSTATE, "getstate(", "GetState(", nullptr, nullptr)
FUNCTION_RENAME(TranslateCLICKED, "clicked(", "Clicked(", nullptr, nullptr)
