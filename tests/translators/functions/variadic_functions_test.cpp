/*
 * Checks calls with a varying number of values, which are rewritten to carry a count and a wrapper
 * around each value. The fixture clears the global function map and the lists of needed files
 * around each test, so slot numbers and registrations depend on that test alone. Its helper
 * translates a line with protected literals and turns the markers into short signs before the
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/string_protection.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace variadic_functions_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

// Runs translate in pass 2 on source whose literals are protected as the
// chain holds them; a literal comes back as {1}, the pointer marker as {P}.
class VariadicFunctionsTest : public EngineTest {
protected:
    void SetUp() override {
        // The expressions are compiled only if no earlier test has done so.
        if (!StringLiteralRegexp) CompileStringRegexps();
        // With an empty map the first OpenGL function looked up is expected in slot 0, as in
        // GLFN(0,{1}).
        DllFunctionIndexMap.clear();
        engine.inTranslatePass = 1;
        ClearNeededHeaders();
        ClearNeededLibs();
    }
    void TearDown() override {
        DllFunctionIndexMap.clear();
        ClearNeededHeaders();
        ClearNeededLibs();
    }

    std::string Translate(LineTranslator translate, const char* source) {
        return ReplacedAll(TranslatedWithLiterals(translate, source),
                           {{LiteralPlaceholder(1), "{1}"}, {NoPointerWrapMarker, "{P}"}});
    }
};

TEST_F(VariadicFunctionsTest, OperationCountAndWrappedValues) {
    // The count covers the values after the first argument: set(o,x,p#) gives 2 and set(o,x,)
    // gives 1. Commas inside a nested call do not split, so f(a,b) is one value. In RTF(a,1,PV(1))
    // the first 1 is the count and the second the value. Names that merely end in "set", such as
    // offset, stay as they are.
    const Case cases[] = {
        {"set(a)", "Set(a,0)"},
        {"x=get(s)+1", "x=Get(s,0)+1"},
        {"set(o,x,p#)", "Set(o,2,PV(x),PVP(p{P}#))"},
        {"set(o,f(a,b),c)", "Set(o,2,PV(f(a,b)),PV(c))"},
        {"set(o,x,)", "Set(o,1,PV(x))"},
        {"x=offset(x) + reset(y)", "x=offset(x) + reset(y)"},
        {"x=rtf(a,1) + trayicon(c,d)", "x=RTF(a,1,PV(1)) + TrayIcon(c,1,PV(d))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(DispatchSystemFunctions, c.in), c.out) << c.in;
    }
    EXPECT_EQ(Translate(DispatchControlFunctions, "x=toolbar(b,2) + treeview(c,3) + imagelist(a) + htmlwin(b,1,2)"),
              "x=Toolbar(b,1,PV(2)) + TreeView(c,1,PV(3)) + ImageList(a,0) + HtmlWin(b,2,PV(1),PV(2))");
    EXPECT_EQ(Translate(DispatchCreateFunctions, "h=create(k,w,t)"), "h=Create(k,2,PV(w),PV(t))");
}

TEST_F(VariadicFunctionsTest, RegistrationFollowsARewrittenCall) {
    // Has to run while the lists are still empty: a name that only contains "ftp" must register
    // nothing, which could not be seen after the real call below.
    EXPECT_EQ(Translate(DispatchSystemFunctions, "x=myftp(1)"), "x=myftp(1)");
    EXPECT_EQ(FindNeededHeader("\"pftp.h\""), nullptr);
    EXPECT_EQ(Translate(DispatchSystemFunctions, "x=ftp(a,b) + smtp(c)"), "x=FTP(a,1,PV(b)) + SMTP(c,0)");
    EXPECT_NE(FindNeededHeader("\"pftp.h\""), nullptr);
    EXPECT_NE(FindNeededLib("plibftp.lib"), nullptr);
    EXPECT_NE(FindNeededHeader("\"psmtp.h\""), nullptr);
    EXPECT_NE(FindNeededLib("plibsmtp.lib"), nullptr);
    EXPECT_EQ(Translate(DispatchDatabaseFunctions, "x=db(a,b)+db(c,d)"), "x=DB(a,1,PV(b))+DB(c,1,PV(d))");
    EXPECT_NE(FindNeededHeader("\"pdb.h\""), nullptr);
}

TEST_F(VariadicFunctionsTest, OglByFunctionSlotSubCommandOrName) {
    // A gl function name goes through a numbered slot, and a known sub-command becomes a constant
    // whatever its case. A literal that is neither, like "clr", is passed on by name, and so is a
    // variable, whose text is not known at translation time.
    const Case cases[] = {
        {"ogl(\"glVertex3d\",x,y,z)", "OGL_direct(GLFN(0,{1}),3,PV(x),PV(y),PV(z))"},
        {"ogl(\"Clear\")", "OGL_fast(oglClear,0)"},
        {"ogl(\"CLEAR\")", "OGL_fast(oglClear,0)"},
        {"ogl(\"rotate\",a)", "OGL_fast(oglRotate,1,PV(a))"},
        {"ogl(\"clr\",a)", "OGL({1},1,PV(a))"},
        {"ogl(s,a)", "OGL(s,1,PV(a))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(TranslateOGL, c.in), c.out) << c.in;
    }
    EXPECT_NE(FindNeededHeader("\"pgl.h\""), nullptr);
    EXPECT_NE(FindNeededLib("plibgl.lib"), nullptr);
}

}  // namespace

}  // namespace variadic_functions_test
