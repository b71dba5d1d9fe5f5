/*
 * Checks how calls into DLLs are generated, along with the message, key and import functions of
 * the window and system groups. An external call with a literal system DLL and function name
 * becomes Call with a numbered slot; other external calls become External with the names passed
 * on. Slots are handed out through a global map, so the order of rows within a test affects the
 * numbers, and the fixture empties the map around each test. A global flag switches both forms to
 * their _ST variants.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/markers.h"
#include "engine/string_protection.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace dll_calls_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

// Runs translate in pass 2 on source whose literals are protected as the
// chain holds them; literals come back as {1}, {2}... and the character
// pointer marker as {lp}.
class DllCallsTest : public EngineTest {
protected:
    void SetUp() override {
        // The compiled patterns are global and outlive a test, so they are built only if no
        // earlier test has done it.
        if (!StringLiteralRegexp) CompileStringRegexps();
        DllFunctionIndexMap.clear();
        // System functions get slot numbers only while this is set; otherwise the FN(...) forms
        // expected below could not arise.
        engine.inTranslatePass = 1;
    }
    void TearDown() override {
        DllFunctionIndexMap.clear();
        // A failed or aborted test could leave the switch on, and later tests expecting the plain
        // forms would then fail.
        UseExternalStFlag = 0;
    }

    std::string Translate(LineTranslator translate, const char* source) {
        // The real placeholders and the pointer marker are replaced by short readable tokens after
        // translation, so the tables need not spell out the engine's markers. Up to four literals
        // per line are covered.
        return ReplacedAll(TranslatedWithLiterals(translate, source), {{LiteralPlaceholder(1), "{1}"},
                                                                       {LiteralPlaceholder(2), "{2}"},
                                                                       {LiteralPlaceholder(3), "{3}"},
                                                                       {LiteralPlaceholder(4), "{4}"},
                                                                       {LpStringMarker, "{lp}"}});
    }
};

TEST_F(DllCallsTest, ExternalCallsSystemFunctionsBySlotAndOthersByName) {
    // GetFocus takes slot 0 and keeps it in the second row, where the trailing empty argument
    // counts as none. MessageBoxA is then the second function seen and gets slot 1. Its 4 counts
    // the arguments after the two names: 0 and 4 are wrapped in _L, the bare literal gets the
    // pointer marker, and the sum "a" + s goes through Addr.
    const Case cases[] = {
        {"r = external(\"user32.dll\",\"GetFocus\")", "r = Call(FN(0,{1},{2}),0)"},
        {"r = external(\"user32.dll\",\"GetFocus\",)", "r = Call(FN(0,{1},{2}),0)"},
        {"r = external(\"user32\",\"MessageBoxA\",0,\"Hallo\",\"a\" + s,4) + 1",
         "r = Call(FN(1,{1},{2}),4,_L(0),{lp}{3},_L(Addr({4} + s)),_L(4)) + 1"},
        {"r = external(\"my.dll\",\"f\",a)", "r = External({1},{2},1,_L(a))"},
        {"r = external(d,\"f\",a)", "r = External(d,{1},1,_L(a))"},
        {"r = myexternal(1) + external(d,f)", "r = myexternal(1) + External(d,f,0)"},
        {"r = external(d,f,external(e,g,1))", "r = External(d,f,1,_L(External(e,g,1,_L(1))))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(TranslateEXTERNAL, c.in), c.out) << c.in;
    }
}

TEST_F(DllCallsTest, StdcallSwitchPicksTheStForms) {
    UseExternalStFlag = 1;
    EXPECT_EQ(Translate(TranslateEXTERNAL, "r = external(\"user32.dll\",\"GetFocus\")"),
              "r = Call_ST(FN(0,{1},{2}),0)");
    EXPECT_EQ(Translate(TranslateEXTERNAL, "r = external(\"x.dll\",\"f\",1)"), "r = External_ST({1},{2},1,_L(1))");
    // Switching back within one test shows that the flag is read at each translation and not
    // remembered from the first.
    UseExternalStFlag = 0;
    EXPECT_EQ(Translate(TranslateEXTERNAL, "r = external(\"x.dll\",\"f\",1)"), "r = External({1},{2},1,_L(1))");
}

TEST_F(DllCallsTest, MessagesAndRenames) {
    const Case window[] = {
        {"r = sendmessage(h,m,w,l)", "r = SendMessage((HWND)h,m,(WPARAM)w,(LPARAM)l)"},
        {"r = postmessage(h,m,w,l)", "r = PostMessage((HWND)h,m,(WPARAM)w,(LPARAM)l)"},
        {"r = xsendmessage(1) + sendmessage(a,b,c,d)+sendmessage(e,f,g,h)",
         "r = xsendmessage(1) + SendMessage((HWND)a,b,(WPARAM)c,(LPARAM)d)+SendMessage((HWND)e,f,(WPARAM)g,(LPARAM)h)"},
        {"r = sendmessage(h,m,0,sendmessage(h2,m2,0,0))",
         "r = SendMessage((HWND)h,m,(WPARAM)0,(LPARAM)SendMessage((HWND)h2,m2,(WPARAM)0,(LPARAM)0))"},
        // Each cast covers its whole argument.
        {"r = sendmessage(h + 1,m,i * 2,l + 4)", "r = SendMessage((HWND)(h + 1),m,(WPARAM)(i * 2),(LPARAM)(l + 4))"},
        {"u = isusermessage(m) + subclassmessage(h,m) + setuanswer(1)",
         "u = IsUserMessage(m) + SubClassMessage(h,m) + SetUserAnswer(1)"},
    };
    for (const Case& c : window) {
        EXPECT_EQ(Translate(DispatchWindowFunctions, c.in), c.out) << c.in;
    }
    // The system group leaves str$( as it stands but still translates the calls nested in its
    // argument.
    const Case system[] = {
        {"k = mysendkey(1) + sendkey(13) + sendstring(h,s) + scankey(1)",
         "k = mysendkey(1) + SendKey(13) + SendString(h,s) + ScanKey(1)"},
        {"w = hiword(l) + loword(l) + makelong(1,2)", "w = (int)HIWORD(l) + (int)LOWORD(l) + MAKELONG(1,2)"},
        {"s = winerror$(e) + str$(getexitcode(p) + shellexec(f,v,1))",
         "s = WinErrorString(e) + str$(GetExitCode(p) + ShellExec(f,v,1))"},
        {"d = importdll(f,p) + importfunc(d,n,a) + trackmenu(m,0,1,2)",
         "d = ImportDll(f,p) + ImportFunc(d,n,a) + TrackMenu(m,0,1,2)"},
    };
    for (const Case& c : system) {
        EXPECT_EQ(Translate(DispatchSystemFunctions, c.in), c.out) << c.in;
    }
}

}  // namespace

}  // namespace dll_calls_test
