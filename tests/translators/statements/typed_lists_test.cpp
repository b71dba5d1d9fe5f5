#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace typed_lists_test {

namespace {

// The assignment marker written as {=}, so that expectations stay readable.
std::string Readable(const std::string& text) { return ReplacedAll(text, {{DeclarationAssignMarker, "{=}"}}); }

class TypedListsTest : public EngineTest {
protected:
    void SetUp() override {
        engine.inTranslatePass = 1;
        Reset();
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        ClearNeededHeaders();
        ClearObjectVariableNames();
        ProcedureDeclaredVariables.clear();
        CurrentWithPrefix[0] = '\0';
        LineTranslatedFlag = 0;
    }
    static std::string Run(LineTranslator translate, const char* line) {
        return Readable(TranslatedText(translate, line));
    }
};

struct Case {
    char* (*translate)(const char*);
    const char* in;
    const char* out;
    bool translated;  // LineTranslatedFlag afterwards
};

TEST_F(TypedListsTest, TypedDimSizesTheRunTimeLists) {
    // clang-format off
    const Case cases[] = {
        {TranslateDIM_dbl, "dim! 100",
         "g_dList = new double[_L(100)+1]\nmemset((void*)g_dList,0,(_L(100)+1)*8)", true},
        {TranslateDIM_int, "dim% n%",
         "g_nList = new int[_L(n%)+1]\nmemset((void*)g_nList,0,(_L(n%)+1)*4)", true},
        {TranslateDIM_lng, "dim& 10",
         "g_lList = new long[_L(10)+1]\nmemset((void*)g_lList,0,(_L(10)+1)*4)", true},
        // Strings construct themselves: nothing to zero.
        {TranslateDIM_str, "dim$ n%+1", "g_sList = new p_string[_L(n%+1)+1]", true},
        // The size ends at the first top-level comma; text around it stays.
        {TranslateDIM_int, "x dim% f(a,b),rest", "x g_nList = new int[_L(f(a,b))+1]\n"
                                                 "memset((void*)g_nList,0,(_L(f(a,b))+1)*4),rest", true},
        // No name, number or suffix right after the keyword: not a list size.
        {TranslateDIM_dbl, "dim! (n + 1)", "dim! (n + 1)", false},
        {TranslateDIM_dbl, "dim! ", "dim! ", false},
        // The keyword inside a longer name.
        {TranslateDIM_int, "adim% 5", "adim% 5", false},
        {TranslateDIM_int, "dim! 5", "dim! 5", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        EXPECT_EQ(Run(c.translate, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag != 0, c.translated) << c.in;
    }
}

TEST_F(TypedListsTest, TypedDimNeedsMemoryHeaderOnlyWhereItZeroes) {
    FreeString(TranslateDIM_str("dim$ 10"));
    EXPECT_EQ(FindNeededHeader("<memory.h>"), nullptr);
    FreeString(TranslateDIM_dbl("dim! 10"));
    EXPECT_NE(FindNeededHeader("<memory.h>"), nullptr);
}

TEST_F(TypedListsTest, ListAssignsOneElement) {
    const Case cases[] = {
        {TranslateLIST_int_cmd, "list% 3 = 7", "g_nList[_L(3)] = 7", true},
        {TranslateLIST_dbl_cmd, "list! i% = 1.5", "g_dList[_L(i%)] = 1.5", true},
        {TranslateLIST_str_cmd, "list$ i%+1 = s$", "g_sList[_L(i%+1)] = s$", true},
        {TranslateLIST_lng_cmd, "list& 2=5", "g_lList[_L(2)]=5", true},
        // An "=" inside brackets belongs to the index.
        {TranslateLIST_int_cmd, "list% f(a=b) = 1", "g_nList[_L(f(a=b))] = 1", true},
        // Nothing is assigned: no element write.
        {TranslateLIST_int_cmd, "list% 3", "list% 3", false},
        {TranslateLIST_int_cmd, "list% 3 =", "list% 3 =", false},
        {TranslateLIST_int_cmd, "blist% 3 = 7", "blist% 3 = 7", false},
        {TranslateLIST_str_cmd, "list% 3 = 7", "list% 3 = 7", false},
    };
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        EXPECT_EQ(Run(c.translate, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag != 0, c.translated) << c.in;
    }
}

TEST_F(TypedListsTest, ClearResetsByType) {
    const Case cases[] = {
        {TranslateCLEAR, "clear a%, b%, c&, s$", "nA{=}nB{=} 0\nlC{=} 0L\nsS{=}_S(\"\")\n", true},
        // One string keeps the group's extra line break.
        {TranslateCLEAR, "clear s$", "sS{=}_S(\"\")\n", true},
        {TranslateCLEAR, "clear d!, x%", "nX{=} 0\ndD{=} 0.0", true},
        {TranslateCLEAR, "clear arr%[]", "ClearArray(nAArr)", true},
        {TranslateCLEAR, "clear a%[], p#, n%", "nN{=} 0\nClear(pP)\nClearArray(nAA)", true},
        // Every further "clear " of the line goes.
        {TranslateCLEAR, "clear a%,clear b%", "nA{=}nB{=} 0", true},
        // The text before the keyword stays in front.
        {TranslateCLEAR, "x clear a%", "x nA{=} 0", true},
        // Nothing to clear: no text, and nothing cut from what is not there.
        {TranslateCLEAR, "clear ", "", true},
        {TranslateCLEAR, "x clear ", "x ", true},
        {TranslateCLEAR, "unclear a%", "unclear a%", false},
    };
    for (const Case& c : cases) {
        LineTranslatedFlag = 0;
        EXPECT_EQ(Run(c.translate, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag != 0, c.translated) << c.in;
    }
}

TEST_F(TypedListsTest, ClearFreesMemoryOfWrappedPointers) {
    engine.currentSection = 2;  // inside a procedure "#" variables read through _P(
    EXPECT_EQ(Run(TranslateCLEAR, "clear p#"), "Clear(pP)");
    EXPECT_NE(FindNeededHeader("<malloc.h>"), nullptr);
    EXPECT_NE(FindNeededHeader("<memory.h>"), nullptr);
}

TEST_F(TypedListsTest, BlanksBetweenWordsSurvive) {
    struct BlankCase {
        const char* in;
        const char* out;
        int32_t removed;
    };
    // clang-format off
    const BlankCase cases[] = {
        {"a% mod 2", "a% mod 2", 0},
        {"n + 1", "n+1", 2},
        {"a%[n + 1] , b$", "a%[n+1],b$", 4},
        {"x  and   y", "x and y", 3},
        {" a ", "a", 2},
        {"", "", 0},
    };
    // clang-format on
    for (const BlankCase& c : cases) {
        int32_t removed = -1;
        char* result = RemoveBlanksBetweenNonWords(c.in, &removed);
        EXPECT_STREQ(result, c.out) << c.in;
        EXPECT_EQ(removed, c.removed) << c.in;
        FreeString(result);
    }
}

}  // namespace

}  // namespace typed_lists_test
