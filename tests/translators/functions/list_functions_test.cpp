/*
 * Sends single statements through the dispatchers of three function groups and compares the whole
 * resulting text. The input is already normalised, and a mismatch prints the statement that caused
 * it. The rows cover list access, array moves, handle moves, nesting and names that merely end in
 * a known call.
 */
#include <gtest/gtest.h>

#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace list_functions_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

class ListFunctionsTest : public EngineTest {};

// The number passed with an array follows its suffix: 1 for "%" and "&", 2 for "!", 3 for "$", so
// s$[] becomes sAS,3. In the nested row both list% calls need rewriting, the inner one as the
// index of the outer.
TEST_F(ListFunctionsTest, ListReadsAndArrayMovesOfTheMemoryGroup) {
    const Case cases[] = {
        {"mylist!(3)", "mylist!(3)"},
        {"x=list!(3)", "x=g_dList[_L(3)]"},
        {"s=list$(i%) + list$(i% + 1)", "s=g_sList[_L(i%)] + g_sList[_L(i% + 1)]"},
        {"n=list%(list%(1))", "n=g_nList[_L(g_nList[_L(1)])]"},
        {"l=list&(0)", "l=g_lList[_L(0)]"},
        {"movearrtolist(s$[])", "MoveArrayToList(sAS,3)"},
        {"movearrtolist(d![])", "MoveArrayToList(dAD,2)"},
        {"movearrtolist(n%[])", "MoveArrayToList(nAN,1)"},
        {"movelisttoarr(l&[])", "MoveListToArray(lAL,1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslatedText(DispatchMemoryFunctions, c.in), c.out) << c.in;
    }
}

// Four source spellings share the one target MoveListToHandle. mygetstate(c) has to survive beside
// a rewritten getstate(b).
TEST_F(ListFunctionsTest, ControlAndWindowGroups) {
    const Case cases[] = {
        {"movelisttochoice(h)", "MoveListToHandle(h)"},
        {"movelisttoedit(h)", "MoveListToHandle(h)"},
        {"movelisttohandle(h)", "MoveListToHandle(h)"},
        {"movelisttolist(h)", "MoveListToHandle(h)"},
        {"n = getstate(b)+mygetstate(c)", "n = GetState(b)+mygetstate(c)"},
        {"n = movehandletolist(h) + movelisttomem(m,s) + movestrtolist(s,t) + getselcount(h)",
         "n = MoveHandleToList(h) + MoveListToMem(m,s) + MoveStringToList(s,t) + GetSelCount(h)"},
        {"s = movelisttostr$(t) + listboxitem$(1)", "s = MoveListToString(t) + ListBoxItem(1)"},
        {"n = selectstring(h,0,s) + inserttab(t,0,s)", "n = SelectString(h,0,s) + InsertTab(t,0,s)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslatedText(DispatchControlFunctions, c.in), c.out) << c.in;
    }
    EXPECT_EQ(TranslatedText(DispatchWindowFunctions, "if clicked(b)"), "if Clicked(b)");
}

}  // namespace

}  // namespace list_functions_test
