/*
 * Checks that the create group swaps function names and leaves the argument text exactly as
 * written, including type suffixes such as w& and t$. Inputs go through the group's dispatcher,
 * not through single translators, so the rows also show that several different calls on one line
 * are renamed independently. No handle casts are added here and no argument is reordered.
 */
#include <gtest/gtest.h>

#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace create_functions_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(CreateFunctions, OnlyTheNameChanges) {
    // Where the Windows headers already use a name, the target differs from it: createdialog,
    // createwindow and createfont get the _prf ending, and createicon becomes CreateIconStatic.
    // Names without such a clash only change their case, as in createextdialog to CreateExtDialog.
    const Case cases[] = {
        {"h&=createbutton(w&,t$,10,10,80,24)", "h&=CreateButton(w&,t$,10,10,80,24)"},
        // Neither name is part of the other; a longer name ending in one is
        // left alone.
        {"a=createlistbox(w,t,1,2,3,4)+createsortedlistbox(w,t,1,2,3,4)",
         "a=CreateListBox(w,t,1,2,3,4)+CreateSortedListBox(w,t,1,2,3,4)"},
        {"a=mycreateedit(1)+createedit(a)+createedit(b)", "a=mycreateedit(1)+CreateEdit(a)+CreateEdit(b)"},
        {"d=createdialog(0,t,1,2,3,4)+createwindow(0,t,1,2,3,4)+createextdialog(0,t,1,2,3,4,5)",
         "d=CreateDialog_prf(0,t,1,2,3,4)+CreateWindow_prf(0,t,1,2,3,4)+CreateExtDialog(0,t,1,2,3,4,5)"},
        {"f=createfont(n,12)+createicon(w,i,1,2)", "f=CreateFont_prf(n,12)+CreateIconStatic(w,i,1,2)"},
        {"c=control(k,t,s,1,2,3,4,w,9,i)", "c=Control(k,t,s,1,2,3,4,w,9,i)"},
        {"c=createdefbutton(w,t,1,2,3,4)+createradiobutton(w,t,1,2,3,4)+createcheckbox(w,t,1,2,3,4)",
         "c=CreateDefButton(w,t,1,2,3,4)+CreateRadioButton(w,t,1,2,3,4)+CreateCheckBox(w,t,1,2,3,4)"},
        {"c=creategroupbox(w,t,1,2,3,4)+createchoicebox(w,t,1,2,3,4)+createmultiedit(w,t,1,2,3,4)",
         "c=CreateGroupBox(w,t,1,2,3,4)+CreateChoiceBox(w,t,1,2,3,4)+CreateMultiEdit(w,t,1,2,3,4)"},
        {"c=createtext(w,t,1,2,3,4)+createhscroll(w,t,1,2,3,4)+createvscroll(w,t,1,2,3,4)",
         "c=CreateText(w,t,1,2,3,4)+CreateHScroll(w,t,1,2,3,4)+CreateVScroll(w,t,1,2,3,4)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslatedText(DispatchCreateFunctions, c.in), c.out) << c.in;
    }
}

}  // namespace

}  // namespace create_functions_test
