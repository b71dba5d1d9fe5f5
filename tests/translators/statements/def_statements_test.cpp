// DEF constants, function macros and external DLL functions.

#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace def_statements_test {

namespace {

// DEF remembers names across lines, one table for each kind, so every test starts and ends with
// empty tables. The string patterns are compiled just when missing, since Classify() cannot
// protect literals without them.
class DefStatementsTest : public EngineTest {
protected:
    void SetUp() override {
        if (!StringLiteralRegexp) CompileStringRegexps();
        Reset();
    }
    void TearDown() override { Reset(); }

    void Reset() {
        ClearDefNames();
        ClearMacroNames();
        ClearConstantNames();
        ClearExternalFunctionNames();
        // The index in FN(...) counts from an empty map: the first function entered gets 0 and the
        // next 1, which the expected texts depend on.
        DllFunctionIndexMap.clear();
        UseExternalStFlag = 0;
        RestoreMainSectionFlag = 0;
        RestoreProceduresSectionFlag = 0;
        LineTranslatedFlag = 0;
        // Pass 2 is the default because a refused DEF is reported there and passed over silently
        // in pass 1.
        engine.inTranslatePass = 1;
        engine.SetSection(1);
    }

    // The line with its literals protected, as the chain hands it over; the
    // result with the literals put back.
    std::string Classify(const char* source) {
        StringSubstitutionList* list = new StringSubstitutionList;
        char* line = SubstituteStrings(source, list, false);
        // The list is current while ClassifyDEF runs and until the literals are back in the
        // result. It is detached before it is deleted, so the global does not keep a dangling
        // pointer.
        CurrentStringList = list;
        char* out = ClassifyDEF(line);
        char* back = ReSubstituteStrings(out, list, false, false);
        std::string text = back;
        FreeString(back);
        FreeString(out);
        FreeString(line);
        CurrentStringList = nullptr;
        DeleteStringList(list);
        return text;
    }
};

TEST_F(DefStatementsTest, EachKindBecomesItsDefinition) {
    struct Case {
        const char* in;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"def L_MAX 100", "#define L_MAX 100"},
        {"def S_TITLE \"Hallo Welt\"", "#define S_TITLE \"Hallo Welt\""},
        {"def sq(1L) IntParam(1L)*IntParam(1L)", "#define P_SQ(a) (_L(a)*_L(a))"},
        {"def sq2(1) IntParam(1)*IntParam(1)", "#define P_SQ2(a) (_L(a)*_L(a))"},
        {"def now(0L) Param(0L)+1", "#define P_NOW() (Param(0)+1)"},
        {"def name$(2L) StringParam(1L)+StringParam(2L)", "#define P_NAME_Str_(a,b) (_S(a)+_S(b))"},
        {"def avg!(2L) (DoubleParam(1L)+DoubleParam(2L))/2",
         "#define P_AVG_Dbl_(a,b) ((_D(a)+_D(b))/2)"},
        {"def w%.x&(1L) LongParam(1L)", "#define P_W_Int__X_Lng_(a) (_L(a))"},
        {"def getticks(0L) ! \"KERNEL32.DLL\",\"GetTickCount\"",
         "#define Ext_getticks() Call_stdcall(FN(0,\"KERNEL32.DLL\",\"GetTickCount\"),0)"},
        {"def msg(4L) ! \"user32\", \"MessageBoxA\"",
         "#define Ext_msg(a,b,c,d) Call_stdcall(FN(1,\"user32\",\"MessageBoxA\"),4,_L(a),_L(b),_L(c),_L(d))"},
        {"def reg(2L) ! \"advapi32.dll\",\"RegCloseKey\"",
         "#define Ext_reg(a,b) External_stdcall(\"advapi32.dll\",\"RegCloseKey\",2,_L(a),_L(b))"},
        {"undef x", "undef x"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Classify(c.in), c.out) << c.in;
    }
    // getticks and msg are called through FN() and take an index each. reg names its DLL and
    // function directly in External_stdcall and adds no entry.
    EXPECT_EQ(DllFunctionIndexMap.size(), 2u);
}

TEST_F(DefStatementsTest, RepeatedNameIsDeletedLinePerKind) {
    struct Case {
        const char* first;
        const char* again;
    };
    // The first definition wins whether or not the second differs: "def L_X 2L" is dropped
    // although its value is another one.
    const Case cases[] = {
        {"def L_X 1L", "def L_X 2L"},
        {"def sq(1L) IntParam(1L)", "def sq(1L) IntParam(1L)*2"},
        {"def tick(0L) ! \"kernel32\",\"GetTickCount\"", "def tick(0L) ! \"kernel32\",\"GetTickCount\""},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Classify(c.first), DeletedLineMarker) << c.first;
        EXPECT_EQ(Classify(c.again), DeletedLineMarker) << c.again;
    }
    // A constant is not hidden by a macro of the same name.
    Classify("def big(1L) IntParam(1L)");
    EXPECT_EQ(Classify("def big 5L"), "#define big 5L");
    // Macros are stored in upper case, external functions as they were written, so the two lookups
    // need different spellings. Both names come from the loop above.
    EXPECT_TRUE(FindMacroName("SQ"));
    EXPECT_TRUE(FindExternalFunctionName("tick"));
}

TEST_F(DefStatementsTest, DefinitionGoesToDefinitionsAndBack) {
    Classify("def L_A 1L");
    // Definitions are collected in section 5. The flag records that the line came from the main
    // code, so the engine can return there afterwards.
    EXPECT_EQ(engine.currentSection, 5u);
    EXPECT_EQ(RestoreMainSectionFlag, 1);
    EXPECT_EQ(LineTranslatedFlag, 1);
    Reset();
    // The same DEF inside a procedure has to set the other flag; with the main one set, the rest
    // of the procedure would end up in the main code.
    engine.SetSection(2);
    Classify("def sq(1L) IntParam(1L)");
    EXPECT_EQ(engine.currentSection, 5u);
    EXPECT_EQ(RestoreProceduresSectionFlag, 1);
    EXPECT_EQ(RestoreMainSectionFlag, 0);
}

TEST_F(DefStatementsTest, StFlagSelectsStForms) {
    // The flag changes the name of the call and nothing else: both the indexed form and the one
    // with a DLL name keep their arguments.
    UseExternalStFlag = 1;
    EXPECT_EQ(Classify("def t(0L) ! \"kernel32\",\"GetTickCount\""),
              "#define Ext_t() Call_ST_stdcall(FN(0,\"kernel32\",\"GetTickCount\"),0)");
    EXPECT_EQ(Classify("def r(1L) ! \"mine.dll\",\"Run\""),
              "#define Ext_r(a) External_ST_stdcall(\"mine.dll\",\"Run\",1,_L(a))");
}

// Past "z" the parameters are p27, p28 ...: every count gives C++ names
// (the letters once ran on into "{", high bytes and a NUL that cut the line).
TEST_F(DefStatementsTest, ParametersPastTheAlphabetKeepValidNames) {
    const std::string letters = "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z";
    // The 26 letters run out at z, so parameters 27 and 28 become p27 and p28, in the head of the
    // macro and in its body alike.
    EXPECT_EQ(Classify("def m(28L) IntParam(1L)+IntParam(27L)+IntParam(28L)"),
              "#define P_M(" + letters + ",p27,p28) (_L(a)+_L(p27)+_L(p28))");
    EXPECT_EQ(Classify("def e(27L) ! \"mine.dll\",\"Run\""),
              "#define Ext_e(" + letters +
                  ",p27) External_stdcall(\"mine.dll\",\"Run\",27,"
                  "_L(a),_L(b),_L(c),_L(d),_L(e),_L(f),_L(g),_L(h),_L(i),_L(j),_L(k),_L(l),_L(m),"
                  "_L(n),_L(o),_L(p),_L(q),_L(r),_L(s),_L(t),_L(u),_L(v),_L(w),_L(x),_L(y),_L(z),"
                  "_L(p27))");
    // 256 is the largest count accepted; the test below has 257 refused. The end of the text is
    // compared too, to show that the last argument was not cut off: ",_L(p256))" has ten
    // characters.
    const std::string most = Classify("def most(256L) ! \"mine.dll\",\"Most\"");
    EXPECT_NE(most.find(",p255,p256) External_stdcall(\"mine.dll\",\"Most\",256,_L(a),"), std::string::npos);
    EXPECT_EQ(most.substr(most.size() - 10), ",_L(p256))");
}

// More than C++ can take is refused: the DEF is dropped with a warning
// (an int overflow and a 4 GB list of names before).
TEST_F(DefStatementsTest, AbsurdParameterCountsAreRefused) {
    // One above the limit, the largest 32-bit int, one more than that, and a number too long even
    // for 64 bits. A count that wrapped round while being read could look small and slip under the
    // limit.
    const char* const lines[] = {
        "def big(257L) IntParam(1L)",
        "def f(2147483647) ! \"a\",\"b\"",
        "def (2147483648)!,",
        "def huge(99999999999999999999L) ! \"kernel32\",\"GetTickCount\"",
    };
    for (const char* line : lines) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Classify(line), DeletedLineMarker) << line;
        const std::string warning = testing::internal::GetCapturedStderr();
        // A find at position 0 alone: the output has to start with the warning.
        EXPECT_EQ(warning.rfind("Warnung: DEF mit mehr als 256 Parametern: \"", 0), 0u) << line << warning;
        EXPECT_NE(warning.find("\" wird übergangen."), std::string::npos) << line << warning;
    }
    // A refused DEF must not enter its name, or a later valid one with the same name would be
    // dropped as a repeat.
    EXPECT_FALSE(FindMacroName("BIG"));
    EXPECT_FALSE(FindExternalFunctionName("f"));
    EXPECT_FALSE(FindExternalFunctionName("huge"));
    // Pass 1 drops it silently; pass 2 tells the user.
    engine.inTranslatePass = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Classify("def big(300L) IntParam(1L)"), DeletedLineMarker);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

}  // namespace def_statements_test
