/*
 * Runs source lines through TranslateSysVars and checks both the C++ text that replaces names such
 * as "%hwnd" and the headers and libraries that the replacement registers. Tables of lines go
 * through SysVars, and the registrations are read back from the global lists NeededHeaders and
 * NeededLibs. The meaning of "%pcount" also depends on CurrentProcedureKey and the engine's
 * current section, so those tests set both before they translate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/needed_files.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace system_variables_test {

namespace {

// Keeps list order and duplicates, so comparing the result with a vector also checks the order of
// registration and that nothing is entered twice.
std::vector<std::string> Names(const NameList& list) {
    std::vector<std::string> names;
    for (auto* node = list.first; node; node = node->next) names.push_back(node->element);
    return names;
}

class SystemVariablesTest : public EngineTest {
protected:
    void SetUp() override {
        CurrentProcedureKey.clear();
        ClearNeededHeaders();
        ClearNeededLibs();
    }
    // The key and both lists are globals that outlive the fixture object, so they are emptied
    // again for whatever test runs next.
    void TearDown() override {
        CurrentProcedureKey.clear();
        ClearNeededHeaders();
        ClearNeededLibs();
    }

    static std::string SysVars(const char* line) { return TranslatedText(TranslateSysVars, line); }
};

// Several names begin with another one, and the longer must win: if "%hdc" were replaced first,
// "%hdc2" would become "g_hCurrentDC2" instead of "g_hDC2".
TEST_F(SystemVariablesTest, NamesBecomeTheirRunTimeExpressions) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"x% = %hwnd", "x% = g_hWnd"},  // the variable itself is a later pass's
        {"a$ = $dblupdate4", "a$ = dbLUpdate4()"},
        {"a$ = $dblupdate", "a$ = dbLUpdate()"},
        {"if %errorlevel", "if g_nErrorLevel"},
        {"if %error", "if Error()"},
        {"x = %hdc2 + %hdc", "x = g_hDC2 + g_hCurrentDC"},
        {"x = %hwndx", "x = g_hWndx"},  // no word test behind the name
        {"x = %mousex + %mousex * 2", "x = MouseX() + MouseX() * 2"},
        {"x = %mousex+%mousey", "x = MouseX()+MouseY()"},
        {"x = &gettickcount", "x = (long)GetTickCount()"},
        {"locate %csrlin,%pos", "locate (g_nRow+1),(g_nColumn+1)"},
        {"y = %cymenu", "y = GetSystemMetrics(SM_CYMENU)"},
        {"a! = !input", "a! = g_dInput"},
        {"a& = &input + %input", "a& = g_lInput + g_nInput"},
        {"a$ = $getinput + $input", "a$ = g_sGetInput + g_sInput"},
        {"a#[] = &index", "a#[] = _INDEX_"},
        {"x = %dllinit", "x = int(lpParams)"},
        {"f(&scproc,$appdatadir)", "f((long)pwin_SubClassProc,AppDataDir())"},
        {"x = %HWND", "x = %HWND"},  // lines arrive lower-cased
        {"x = hwnd%", "x = hwnd%"},
        {"print a$", "print a$"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SysVars(c.in), c.out) << c.in;
    }
}

TEST_F(SystemVariablesTest, RegistersTheHeaderAndLibraryThatTheExpressionNeeds) {
    struct Case {
        const char* in;
        // Header names carry their own quotes as part of the text, while library names are bare.
        std::vector<std::string> headers;
        std::vector<std::string> libs;
    };
    const Case cases[] = {
        // Both "$dblupdate" rows test true; the pair is registered once.
        {"a$ = $dblupdate4", {"\"pdb.h\""}, {"plibdb.lib"}},
        {"x = %bmpx", {"\"pgdi.h\""}, {}},
        {"x = %bitspixel + %font", {"\"pgdi.h\""}, {"plibgdi.lib"}},
        {"x = %pos + %ioresult", {"\"ptext.h\"", "\"pfile.h\""}, {"plibtxt.lib", "plibfile.lib"}},
        {"a$ = $sqlerror", {"\"psql.h\""}, {"plibsql.lib"}},
        {"x = %oglerror", {"\"pgl.h\""}, {"plibgl.lib"}},
        {"x = %ddewin", {"\"pdde.h\""}, {"plibdde.lib"}},
        {"x = %ftpstatus", {"\"pftp.h\""}, {"plibftp.lib"}},
        {"x = %hwnd", {}, {}},
        {"x = 1", {}, {}},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per row; without this the "%bmpx" row would still see
        // "pdb.h" from the row before.
        ClearNeededHeaders();
        ClearNeededLibs();
        SysVars(c.in);
        EXPECT_EQ(Names(NeededHeaders), c.headers) << c.in;
        EXPECT_EQ(Names(NeededLibs), c.libs) << c.in;
    }
}

// The local "n" needs both section 2 and a key that starts with "Proc_". "SubProc_Foo" has that
// text only from its fourth character on, so it gets the global.
TEST_F(SystemVariablesTest, ParameterCountInsideAProcedureIsTheFunctionsOwn) {
    struct Case {
        uint32_t section;
        const char* procedureKey;
        const char* out;
    };
    const Case cases[] = {
        {2, "Proc_Foo", "x = n"},
        {2, "Proc_SubProc_Owner", "x = n"},  // only the start of the key counts
        {2, "SubProc_Foo", "x = g_nPCount"},
        {1, "Proc_Foo", "x = g_nPCount"},  // a key left over from the last procedure
        {1, "", "x = g_nPCount"},
        {5, "Proc_Foo", "x = g_nPCount"},
    };
    for (const Case& c : cases) {
        engine.currentSection = c.section;
        CurrentProcedureKey = c.procedureKey;
        EXPECT_EQ(SysVars("x = %pcount"), c.out) << c.section << " " << c.procedureKey;
        // "%parcount" must stay the global in the same rows where "%pcount" changes.
        EXPECT_EQ(SysVars("x = %parcount"), "x = g_nParCount") << c.procedureKey;
    }
}

// The key alone would allow "n", but with a null engine there is no section to read, so the global
// is the fallback.
TEST_F(SystemVariablesTest, WithoutAnEngineTheParameterCountIsTheGlobal) {
    TheTranslationEngine = nullptr;
    CurrentProcedureKey = "Proc_Foo";
    EXPECT_EQ(SysVars("x = %pcount"), "x = g_nPCount");
}

TEST_F(SystemVariablesTest, ReturnsANewStringAndKeepsTheLine) {
    const char line[] = "x = %hwnd";
    char* result = TranslateSysVars(line);
    // EXPECT_NE compares the two addresses here, not the characters; the caller owns the new
    // string and releases it with FreeString.
    EXPECT_NE(result, line);
    EXPECT_STREQ(line, "x = %hwnd");
    FreeString(result);
}

}  // namespace

}  // namespace system_variables_test
