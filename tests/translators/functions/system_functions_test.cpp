/*
 * Feeds single source lines to the system and window translators and compares the text that comes
 * back. Most tests hold a table of input and expected output and run it through one shared loop
 * with the translator under test. The lists of needed headers and libraries and the switch for the
 * stdcall form of CALL are global state, so the tests that use them clear or reset them around
 * their checks. The last test also captures stderr, because a call left unchanged has to be named
 * in a warning.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace system_functions_test {

namespace {

// Holds strings rather than char pointers because some rows are put together at run time from
// Literal1 and the pointer marker.
struct Case {
    std::string in;
    std::string out;
};

// A string literal in its protected form: the opening marker, the number 1 and the closing marker.
// The CALL rows use it to tell a lone literal from an expression that begins with one.
const std::string Literal1 = std::string(StringPlaceholderOpen) + "1" + StringPlaceholderClose;

// The check does not stop at a failing row, so one run reports every wrong row, each with its
// input. The count has to be passed in because the array arrives as a bare pointer.
void ExpectCases(LineTranslator translate, const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(TranslatedText(translate, cases[i].in), cases[i].out) << cases[i].in;
    }
}

TEST(SystemFunctions, RenamesOfTheSystemGroup) {
    // In the mouse rows a minus between two values separates the corner pairs, so "10,10 - 50,50"
    // becomes four arguments, while the minus of "-5" is a sign and stays. The number CALL inserts
    // counts the values after the first: call(p,1,s) gives 2, and the empty place in call(p,)
    // gives 0. A lone literal gets the pointer marker, but a literal with "+ s" behind it is
    // wrapped in Addr.
    const Case cases[] = {
        {"p = getpixel(x,y)", "p = (long)GetPixel((HDC)g_hCurrentDC,x,y)"},
        {"r = getrvalue(c) + getgvalue(c) + getbvalue(c)", "r = GetRValue(c) + GetGValue(c) + GetBValue(c)"},
        {"s = date$(0) + time$(1)", "s = Date(0) + Time(1)"},
        {"s = getdir$(d) + getenv$(e) + getclip$() + mcisend$(m)",
         "s = GetDir(d) + GetEnv(e) + GetClip() + MCI_Send(m)"},
        {"h = usedll(f) + winexecwait(c,1) + mempos(b,0,s) + getusage(1)",
         "h = UseDll(f) + WinExecWait(c,1) + MemPos(b,0,s) + GetUsage(1)"},
        {"s = tab(10)", "s = Tab(10)"},
        // The cast reaches the whole command, not its first operand.
        {"r = winexec(a + b,1)", "r = WinExec((char*)(a + b),1)"},
        {"r = winexec(s,1) + winexec(t,0)", "r = WinExec((char*)s,1) + WinExec((char*)t,0)"},
        {"m = mouse(10,10 - 50,50)", "m = Mouse(10,10 , 50,50)"},
        {"m = mouse(0,-5 - 9,9)", "m = Mouse(0,-5 , 9,9)"},
        {"m = mouse(1,2,3,4)", "m = Mouse(1,2,3,4)"},
        {"m = tmouse(1,1-5,5)", "m = TMouse(1,1,5,5)"},
        {"r = call(p,1,s)", "r = Call(p,2,_L(1),_L(s))"},
        {"r = call(p)", "r = Call(p,0)"},
        {"r = call(p) + 1", "r = Call(p,0) + 1"},
        {"r = call(p,)", "r = Call(p,0)"},
        {"r = call(p," + Literal1 + ")", "r = Call(p,1," + std::string(LpStringMarker) + Literal1 + ")"},
        {"r = call(p," + Literal1 + " + s)", "r = Call(p,1,_L(Addr(" + Literal1 + " + s)))"},
        {"r = mycall(p) + call(q)", "r = mycall(p) + Call(q,0)"},
    };
    ExpectCases(DispatchSystemFunctions, cases, sizeof cases / sizeof cases[0]);
}

TEST(SystemFunctions, RegistrationOfGraphicsAndText) {
    // Starts from empty lists, since an entry left by an earlier translation would make the checks
    // below pass or fail for the wrong reason.
    ClearNeededHeaders();
    ClearNeededLibs();
    TranslatedText(DispatchSystemFunctions, "p = getpixel(1,2)");
    EXPECT_NE(FindNeededHeader("\"pgdi.h\""), nullptr);
    EXPECT_NE(FindNeededLib("plibgdi.lib"), nullptr);
    // Only the group that was used may be registered: getpixel brings in the graphics header, and
    // the text header has to wait for tmouse.
    EXPECT_EQ(FindNeededHeader("\"ptext.h\""), nullptr);
    TranslatedText(DispatchSystemFunctions, "m = tmouse(1,1,5,5)");
    EXPECT_NE(FindNeededHeader("\"ptext.h\""), nullptr);
    EXPECT_NE(FindNeededLib("plibtxt.lib"), nullptr);
    ClearNeededHeaders();
    ClearNeededLibs();
}

TEST(SystemFunctions, CallStandsInItsStdcallFormWhileTheSwitchIsOn) {
    UseCallStFlag = 1;
    EXPECT_EQ(TranslatedText(TranslateCALL, "r = call(p,1,s)"), "r = Call_ST(p,2,_L(1),_L(s))");
    // Switching back comes before the second check, so it both proves the plain form and leaves
    // the global at 0 for the tests that follow.
    UseCallStFlag = 0;
    EXPECT_EQ(TranslatedText(TranslateCALL, "r = call(p,1,s)"), "r = Call(p,2,_L(1),_L(s))");
}

TEST(SystemFunctions, RenamesAndExpansionsOfTheWindowGroup) {
    // A cast binds tighter than "+", so an argument like "h + 1" needs its own parentheses, or
    // (HWND) would reach h alone. A single name goes without them.
    const Case cases[] = {
        {"w = width(h) + height(h)", "w = Width(h) + Height(h)"},
        {"h = getfocus() + setfocus(h)", "h = GetFocus_prf() + SetFocus_prf(h)"},
        {"h = findwindow(t) + destroywindow(h) + menuitem(3)",
         "h = FindWindow_prf(t) + DestroyWindow_prf(h) + MenuItem(3)"},
        {"showwindow(h,1)", "ShowWindow_prf(h,1)"},
        // A DEF line defines a macro named like it.
        {"def showwindow(2) 1", "def showwindow(2) 1"},
        {"DEF showwindow(2) 1", "DEF showwindow(2) 1"},
        {"h = getactivewindow()", "h = (long)GetForegroundWindow()"},
        {"r = setactivewindow(h)", "r = (long)SetForegroundWindow((HWND)h)"},
        {"r = setactivewindow(h + 1)", "r = (long)SetForegroundWindow((HWND)(h + 1))"},
        {"s = getscrollpos(h)", "s = SendMessage((HWND)h,SBM_GETPOS,0,0)"},
        {"s = getscrollpos(a[1] + 2)", "s = SendMessage((HWND)(a[1] + 2),SBM_GETPOS,0,0)"},
    };
    ExpectCases(DispatchWindowFunctions, cases, sizeof cases / sizeof cases[0]);
}

TEST(SystemFunctions, FunctionFormOfIf) {
    // A procedure call in one branch puts _V around both, so the plain 2 is wrapped as well. A
    // nested IF is translated too and keeps its own parentheses inside those of the branch.
    const Case cases[] = {
        {"x = if(a > 0,1,2)", "x = (int(a > 0) ? (1) : (2))"},
        {"x = if(a,Proc_f(0),2)", "x = (int(a) ? _V(Proc_f(0)) : _V(2))"},
        {"x = if(a,if(b,1,2),3)", "x = (int(a) ? ((int(b) ? (1) : (2))) : (3))"},
        {"x = elseif(1)", "x = elseif(1)"},
        {"x = myif(1,2,3)", "x = myif(1,2,3)"},
        // Not three arguments: the IF statement, left to the control flow.
        {"if(a > 0)", "if(a > 0)"},
    };
    ExpectCases(TranslateIF_func, cases, sizeof cases / sizeof cases[0]);
}

TEST(SystemFunctions, UnclosedOrShortCallsStayAndAreNamed) {
    // clang-format off
    const Case cases[] = {
        {"r = call(", "r = call("},
        {"r = call(p,1", "r = call(p,1"},
        {"m = mouse(1,2)", "m = mouse(1,2)"},
        {"r = winexec(s)", "r = winexec(s)"},
        {"x = if(a,1", "x = if(a,1"},
    };
    // clang-format on
    const LineTranslator translators[] = {TranslateCALL, TranslateCALL, TranslateMOUSE, TranslateWINEXEC,
                                          TranslateIF_func};
    // Row i belongs to translator i, so both arrays have to keep the same length and order.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(translators[i], cases[i].in), cases[i].out) << cases[i].in;
        // Captures cannot be nested, so each round has to fetch its text before the next one
        // starts.
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(cases[i].in), std::string::npos) << cases[i].in << ": " << warning;
        EXPECT_NE(warning.find("bleibt unübersetzt"), std::string::npos) << warning;
    }
}

}  // namespace

}  // namespace system_functions_test
