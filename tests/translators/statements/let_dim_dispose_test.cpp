/*
 * Checks the C++ text that the translators for LET, DIM and DISPOSE write for one source line. DIM
 * also records the names of objects, and DISPOSE looks a name up there to tell an object from a
 * memory block, so the results depend on shared tables. The fixture empties these tables around
 * each test, and a test that needs a known object enters it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/needed_files.h"
#include "engine/symbol_tables.h"
#include "driver/translation_engine.h"
#include "engine/translation_state.h"
#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace let_dim_dispose_test {

namespace {

class LetDimDisposeTest : public EngineTest {
protected:
    void SetUp() override {
        // DIM reports a missing size only in this pass, so the warning test relies on the value 1;
        // it sets 0 itself for its second half.
        engine.inTranslatePass = 1;
        Reset();
        // Must come after Reset, which empties the type names. With "point" known, 'dim p#, point'
        // gives DimObject with _CLASS_POINT, while 'dim buf#, 100' gives a plain Dim with a size.
        AddUserTypeName("point");
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        ClearNeededHeaders();
        ClearObjectVariableNames();
        ClearUserTypeNames();
        CurrentWithPrefix[0] = '\0';
        LineTranslatedFlag = 0;
    }
};

TEST_F(LetDimDisposeTest, LetDropsItsKeyword) {
    const LineCase cases[] = {
        {"let a% = 5", "a% = 5", true},
        {"if 1 : let s$ = t$", "if 1 : s$ = t$", true},
        // The keyword inside a longer name.
        {"outlet x", "outlet x", false},
        {"a% = 5", "a% = 5", false},
    };
    ExpectTranslations(TranslateLET, cases);
}

TEST_F(LetDimDisposeTest, DimAllocatesBlocksAndObjects) {
    const LineCase cases[] = {
        {"dim buf#, 100", "Dim(buf_QRVTX_NO_P_#,100)", true},
        {"dim buf#,n% * 4", "Dim(buf_QRVTX_NO_P_#,n%*4)", true},
        // A word operator keeps the blanks that make it one.
        {"dim buf#, n% mod 4 + 1", "Dim(buf_QRVTX_NO_P_#,n% mod 4+1)", true},
        {"dim p#, point", "DimObject(p_QRVTX_NO_P_#,_CLASS_POINT)", true},
        {"dim arr#[], point", "DimObjectArray<_CLASS_POINT>(NULL,pAArr)", true},
        // The bracket text of an array is not used.
        {"dim arr#[3], 16", "DimArray(pAArr,16)", true},
        // The size ends at the next top-level comma; what follows stays.
        {"x dim m#, f(a,b),rest", "x Dim(m_QRVTX_NO_P_#,f(a,b)),rest", true},
        {"undim a#, 4", "undim a#, 4", false},
    };
    ExpectTranslations(TranslateDIM, cases);
    // SetUp emptied the headers, so this entry can come only from the DIM lines above.
    EXPECT_TRUE(FindNeededHeader("<malloc.h>"));
    // Objects are remembered for DISPOSE; memory blocks are not.
    EXPECT_TRUE(FindObjectVariableName("p#"));
    EXPECT_TRUE(FindObjectVariableName("arr#[]"));
    EXPECT_FALSE(FindObjectVariableName("buf#"));
}

TEST_F(LetDimDisposeTest, DimWithoutSizeIsLeftAndReported) {
    for (const char* line : {"dim buf#", "dim buf#,", "dim , 4"}) {
        LineTranslatedFlag = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(TranslateDIM, line), line);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("DIM ohne Gr"), std::string::npos) << line;
        EXPECT_EQ(LineTranslatedFlag, 0) << line;
    }
    // Pass 1 runs DIM as well; the user hears of it once.
    engine.inTranslatePass = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TranslatedText(TranslateDIM, "dim buf#"), "dim buf#");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LetDimDisposeTest, DisposeReleasesEachItemByItsKind) {
    // Only p# is entered, so one line shows both outcomes: p# gives DisposeObject, and buf#, which
    // is not entered, gives Dispose. Each item becomes a statement on its own line.
    AddObjectVariableName("p#");
    const LineCase cases[] = {
        {"dispose p#, buf#", "DisposeObject(p_QRVTX_NO_P_#)\nDispose(buf#)", true},
        {"dispose arr#[]", "DisposeArray(pAArr)", true},
        {"dispose a#[2]", "Dispose(a_QRVTX_NO_P_#[2])", true},
        {"dispose a# [ 2 ] , b#", "Dispose(a_QRVTX_NO_P_#[2])\nDispose(b#)", true},
        // The text before the keyword is not kept.
        {"x dispose buf#", "Dispose(buf#)", true},
        {"indispose buf#", "indispose buf#", false},
    };
    ExpectTranslations(TranslateDISPOSE, cases);
    EXPECT_TRUE(FindNeededHeader("<malloc.h>"));
}

TEST_F(LetDimDisposeTest, DisposeInsideAProcedureReleasesTheVariable) {
    AddObjectVariableName("p#");
    // The same line as in the test above, with only the section changed: p# gives the same text,
    // but buf# is now written as buf_QRVTX_NO_P_# instead of staying buf#.
    engine.currentSection = static_cast<uint32_t>(OutputSection::Procedures);
    EXPECT_EQ(TranslatedText(TranslateDISPOSE, "dispose p#, buf#"),
              "DisposeObject(p_QRVTX_NO_P_#)\nDispose(buf_QRVTX_NO_P_#)");
}

}  // namespace

}  // namespace let_dim_dispose_test
