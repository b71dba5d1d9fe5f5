/*
 * Checks the translators for object creation, procedure addresses and a range of renamed system,
 * file, string, math and dialog calls. new and procaddr do more than rewrite text: they also
 * record names in two program-wide tables, which the tests query after running their rows. The
 * fixture empties those tables around each test, and its helper turns placeholders and markers
 * into short readable signs before the comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/symbol_tables.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace object_functions_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

class ObjectFunctionsTest : public EngineTest {
protected:
    void SetUp() override {
        // The string patterns are compiled once and then reused by later tests; the helper below
        // works on statements with string literals.
        if (!StringLiteralRegexp) CompileStringRegexps();
        ClearProcAddrNames();
        ClearObjectVariableNames();
    }
    void TearDown() override {
        ClearProcAddrNames();
        ClearObjectVariableNames();
    }
    // In the expected texts "{1}" is the first string literal, "{P}" the no-wrap marker, and "<"
    // and ">" enclose a procedure name given as a string.
    std::string Translate(LineTranslator translate, const char* source) {
        return ReplacedAll(
            TranslatedWithLiterals(translate, source),
            {{LiteralPlaceholder(1), "{1}"}, {NoPointerWrapMarker, "{P}"}, {ProcAddrOpen, "<"}, {ProcAddrClose, ">"}});
    }
};

// The number after g_Constructors counts the arguments behind the class name, so new(point,1,2)
// passes 2 and new(foo) passes 0. The wrapper depends on the argument: PVA for a whole array, PVP
// for a "#" variable, PV otherwise. renew(x) is only a longer name and stays.
TEST_F(ObjectFunctionsTest, NewRecordsTheReceivingVariable) {
    const Case cases[] = {
        {"x=new(foo)", "x=New(_N(_CLASS_FOO),g_Constructors,0)"},
        {"x = new(foo)", "x=New(_N(_CLASS_FOO),g_Constructors,0)"},
        {"o&=new(point,1,2)", "o&=New(_N(_CLASS_POINT),g_Constructors,2,PV(1),PV(2))"},
        {"a&[i]=new(node)", "a&[i]=New(_N(_CLASS_NODE),g_Constructors,0)"},
        {"x=new(foo,a%[],b#,c)", "x=New(_N(_CLASS_FOO),g_Constructors,3,PVA(nAA,1),PVP(b{P}#),PV(c))"},
        {"renew(x)", "renew(x)"},
        // Every call that stands alone, not only the first of the line.
        {"f(new(a),new(b))", "f(New(_N(_CLASS_A),g_Constructors,0),New(_N(_CLASS_B),g_Constructors,0))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(TranslateNEW, c.in), c.out) << c.in;
    }
    // The recorded name is what stands left of the "=", without its index: a&[i] is filed as a&[].
    // A call that is not assigned must not enter the statement text as a name.
    EXPECT_NE(FindObjectVariableName("x"), nullptr);
    EXPECT_NE(FindObjectVariableName("o&"), nullptr);
    EXPECT_NE(FindObjectVariableName("a&[]"), nullptr);
    EXPECT_EQ(FindObjectVariableName("f(new(a),new(b))"), nullptr);
}

// A bare name gets the prefix Proc_, while a quoted one stays a literal between two markers. The
// string with \xDF is split before the "e" because C++ would otherwise read that letter as another
// hexadecimal digit.
TEST_F(ObjectFunctionsTest, ProcAddrRecordsTheProcedure) {
    // clang-format off
    const Case cases[] = {
        {"p=procaddr(myproc,2)", "p=ProcAddr((p_ptr)Proc_myproc,2)"},
        {"p=procaddr(\"MyProc\",2)", "p=ProcAddr((p_ptr)<{1}>,2)"},
        {"p=procaddr(\"Gr\xF6\xDF" "e\",1)", "p=ProcAddr((p_ptr)<{1}>,1)"},
        // The call behind a longer name no longer keeps the later one back.
        {"p=xprocaddr(a,1)+procaddr(b,2)", "p=xprocaddr(a,1)+ProcAddr((p_ptr)Proc_b,2)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(TranslatePROCADDR, c.in), c.out) << c.in;
    }
    // Quoted names are stored in lower case with umlauts spelled out, so the bytes F6 and DF
    // become "oe" and "ss". myproc is listed twice because the first two rows both lead to it.
    for (const char* name : {"myproc", "myproc", "groesse", "b"}) {
        EXPECT_NE(FindProcAddrName(name), nullptr) << name;
    }
    // The argument of xprocaddr must not be recorded, since that call is not translated.
    EXPECT_EQ(FindProcAddrName("a"), nullptr);
}

// ExtractIcon with index -1 returns the number of icons, which is how iconcount is expressed.
// intersect wraps its second and third arguments in _P but leaves one that is already wrapped, so
// _P(b) is not doubled.
TEST_F(ObjectFunctionsTest, ExpressionsAndRenames) {
    const Case system[] = {
        {"n=iconcount(f$)+iconcount(g$)",
         "n=(long)ExtractIcon((HINSTANCE)g_hInstance,(char*)(f$),(UINT)-1)+"
         "(long)ExtractIcon((HINSTANCE)g_hInstance,(char*)(g$),(UINT)-1)"},
        {"j=joy(1)", "j=Joystick(1)"},
        {"j=myjoy(1)+joy(2)", "j=myjoy(1)+Joystick(2)"},
        {"r=intersect(a,b,c)+1", "r=Intersect(a,_P(b),_P(c))+1"},
        {"r=intersect(a,_P(b),c)", "r=Intersect(a,_P(b),_P(c))"},
        {"s=encode64(decode64(s)) + extstring$(1)", "s=Encode64(Decode64(s)) + ExtString(1)"},
        {"m=newmetafile(f,1,2) + closemetafile() + setbit(v,1,1)",
         "m=NewMetaFile(f,1,2) + CloseMetaFile() + SetBit(v,1,1)"},
    };
    for (const Case& c : system) {
        EXPECT_EQ(Translate(DispatchSystemFunctions, c.in), c.out) << c.in;
    }
    // The file group leaves str$ alone even though it rewrites the calls inside it; in the string
    // group below, the same str$ becomes _S.
    EXPECT_EQ(Translate(DispatchFileFunctions,
                        "s=readini$(f,a,b) + str$(assign(1,f) + downloadfile(u,f) + inp(1) + inpb(2))"),
              "s=ReadIni(f,a,b) + str$(Assign(1,f) + DownloadFile(u,f) + Inp_prf(1) + Inpb_prf(2))");
    EXPECT_EQ(Translate(DispatchStringFunctions, "s=pwd$(s) + match$(p,s) + str$(explode(s,t))"),
              "s=PwdString(s) + MatchString(p,s) + _S(Explode(s,t))");
    EXPECT_EQ(Translate(DispatchMathFunctions, "b=nearly(a,b) + range(x,1,2) + between(x,1,2)"),
              "b=Nearly(a,b) + Range(x,1,2) + Between(x,1,2)");
    EXPECT_EQ(Translate(DispatchDialogFunctions, "c=choosecolor(0)"), "c=ChooseColor_prf(0)");
}

}  // namespace

}  // namespace object_functions_test
