/*
 * Runs source lines through the control, dialog and system dispatchers and through two single
 * translators, and compares the C++ text that comes back. A table row pairs an input with the
 * whole expected line, so the text around a call is checked along with the call. The last test
 * covers refusal: the line comes back unchanged and a warning on stderr quotes it. The list of
 * needed headers is global state, so the test that reads it clears it before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/needed_files.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace control_functions_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(ControlFunctions, ControlGroup) {
    // The handle casts have to cover the whole argument: h gives (HWND)h, but b + 1 gives (HWND)(b
    // + 1), because a bare cast would bind to b alone. With a second argument getstyle leaves the
    // choice to the generated expression, where 1 selects GWL_EXSTYLE and another value GWL_STYLE.
    const Case cases[] = {
        {"i = addstring(h,s)", "i = AddString(h,s)"},
        {"i = addchoice(h,s)", "i = AddString(h,s)"},
        // Alone with one argument: the ADDSTRING command in brackets.
        {"addstring(s)", "AddString(s)"},
        {"addstring(f(a,b))", "AddString(f(a,b))"},
        // Every call that stands alone, not only the first of the line.
        {"i = addstring(h,s) + addstring(h,t)", "i = AddString(h,s) + AddString(h,t)"},
        {"i = myaddstring(h,s) + addstring(h,t)", "i = myaddstring(h,s) + AddString(h,t)"},
        {"i = deletestring(h,1) + deletechoice(h,2)", "i = DeleteString(h,1) + DeleteString(h,2)"},
        {"i = insertstring(h,0,s) + insertstring(h,1,t)", "i = InsertString(h,0,s) + InsertString(h,1,t)"},
        {"s = getstyle(h)", "s = GetWindowLong((HWND)h,GWL_STYLE)"},
        {"s = getstyle(h,1)", "s = GetWindowLong((HWND)h,((1) == 1 ? GWL_EXSTYLE : GWL_STYLE))"},
        {"n = getlinecount(h)", "n = SendMessage((HWND)h,EM_GETLINECOUNT,0,0)"},
        {"c = getcheck(h)", "c = SendMessage((HWND)h,BM_GETCHECK,0,0)"},
        {"c = getcheck(b + 1)", "c = SendMessage((HWND)(b + 1),BM_GETCHECK,0,0)"},
        {"w = gethandle(d,101)", "w = (long)GetDlgItem((HWND)d,101)"},
        {"i = itemid(h)", "i = GetDlgCtrlID((HWND)h)"},
        {"t = getactivetab(h)", "t = TabCtrl_GetCurSel((HWND)h)"},
        {"n = getcount(h) + getcursel(h) + tabchanged(t)", "n = GetCount(h) + GetCurSel(h) + TabChanged(t)"},
        {"s = gettext$(h) + getline$(h,1) + getstring$(h,2)", "s = GetText(h) + GetLine(h,1) + GetString(h,2)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslatedText(DispatchControlFunctions, c.in), c.out) << c.in;
    }
    // The table above has already translated a getactivetab call, so the list is emptied first;
    // the header found below can then come only from the single call that follows.
    ClearNeededHeaders();
    TranslatedText(DispatchControlFunctions, "t = getactivetab(h)");
    EXPECT_NE(FindNeededHeader("<commctrl.h>"), nullptr);
    ClearNeededHeaders();
}

TEST(ControlFunctions, DialogAndKeyboardGroups) {
    const Case dialogs[] = {
        {"f = loadfile$(t,m) + savefile$(t,n,m)", "f = LoadFile(t,m) + SaveFile(t,n,m)"},
        {"d = choosedir$(t) + input$(t,p,s) + listbox$(t,1)", "d = ChooseDir(t) + InputBox(t,p,s) + ListBox(t,1)"},
        {"n = editbox(t,1)", "n = EditBox(t,1)"},
    };
    for (const Case& c : dialogs) {
        EXPECT_EQ(TranslatedText(DispatchDialogFunctions, c.in), c.out) << c.in;
    }
    // MessageBox is a Windows API name that takes four arguments, so the three-argument call maps
    // to MessageBox_prf instead.
    const Case system[] = {
        {"r = messagebox(t,c,4)", "r = MessageBox_prf(t,c,4)"},
        {"k = getkey$() + inkey$()", "k = GetKey() + InKey()"},
        {"k = keyin(s) + iskey(27)", "k = KeyIn(s) + IsKey(27)"},
    };
    for (const Case& c : system) {
        EXPECT_EQ(TranslatedText(DispatchSystemFunctions, c.in), c.out) << c.in;
    }
}

TEST(ControlFunctions, CallWithAnArgumentMissingStaysAndIsNamed) {
    ::testing::internal::CaptureStderr();
    // One argument is enough for addstring when the call is the whole statement, as in the group
    // table, but not inside an assignment, where the handle and the text are both needed.
    EXPECT_EQ(TranslatedText(TranslateADDSTRING, "i = addstring(h)"), "i = addstring(h)");
    // This call is short of its third argument and also lacks the closing parenthesis; the rest of
    // the line must not be swallowed or completed.
    EXPECT_EQ(TranslatedText(TranslateMESSAGEBOX, "r = messagebox(t,c"), "r = messagebox(t,c");
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("\"i = addstring(h)\""), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("\"r = messagebox(t,c\""), std::string::npos) << warnings;
}

}  // namespace

}  // namespace control_functions_test
