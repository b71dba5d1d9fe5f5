// DEF constants, function macros and external DLL functions.

#include <string>

#include "engine/line_translation.h"
#include "engine/markers.h"
#include "engine/string_protection.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace {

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
        DllFunctionIndexMap.clear();
        UseExternalStFlag = 0;
        RestoreMainSectionFlag = 0;
        RestoreProceduresSectionFlag = 0;
        LineTranslatedFlag = 0;
        engine.inTranslatePass = 1;
        engine.SetSection(1);
    }

    // The line with its literals protected, as the chain hands it over; the
    // result with the literals put back.
    std::string Classify(const char* source) {
        StringSubstitutionList* list = new StringSubstitutionList;
        char* line = SubstituteStrings(source, list, false);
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
    for (const Case& c : cases) {
        EXPECT_EQ(Classify(c.in), c.out) << c.in;
    }
    EXPECT_EQ(DllFunctionIndexMap.size(), 2u);
}

TEST_F(DefStatementsTest, RepeatedNameIsDeletedLinePerKind) {
    struct Case {
        const char* first;
        const char* again;
    };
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
    EXPECT_TRUE(FindMacroName("SQ"));
    EXPECT_TRUE(FindExternalFunctionName("tick"));
}

TEST_F(DefStatementsTest, DefinitionGoesToDefinitionsAndBack) {
    Classify("def L_A 1L");
    EXPECT_EQ(engine.currentSection, 5u);
    EXPECT_EQ(RestoreMainSectionFlag, 1);
    EXPECT_EQ(LineTranslatedFlag, 1);
    Reset();
    engine.SetSection(2);
    Classify("def sq(1L) IntParam(1L)");
    EXPECT_EQ(engine.currentSection, 5u);
    EXPECT_EQ(RestoreProceduresSectionFlag, 1);
    EXPECT_EQ(RestoreMainSectionFlag, 0);
}

TEST_F(DefStatementsTest, StFlagSelectsStForms) {
    UseExternalStFlag = 1;
    EXPECT_EQ(Classify("def t(0L) ! \"kernel32\",\"GetTickCount\""),
              "#define Ext_t() Call_ST_stdcall(FN(0,\"kernel32\",\"GetTickCount\"),0)");
    EXPECT_EQ(Classify("def r(1L) ! \"mine.dll\",\"Run\""),
              "#define Ext_r(a) External_ST_stdcall(\"mine.dll\",\"Run\",1,_L(a))");
}

}  // namespace
