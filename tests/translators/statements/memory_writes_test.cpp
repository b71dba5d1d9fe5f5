#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace memory_writes_test {

namespace {

// The markers written as {=} and {&}, so that expectations stay readable.
std::string Readable(const std::string& text) {
    return ReplacedAll(text, {{AssignMarker, "{=}"}, {AddressOfMarker, "{&}"}});
}

class MemoryWritesTest : public EngineTest {
protected:
    void SetUp() override { LineTranslatedFlag = 0; }
    void TearDown() override { LineTranslatedFlag = 0; }
};

TEST_F(MemoryWritesTest, NumericWrites) {
    const TranslatorCase cases[] = {
        {TranslateLONG_cmd, "long buf#, 8 = x%", "*(long*)(buf# + 8){=}x%", true},
        {TranslateLONG_cmd, "long buf#,8=x%", "*(long*)(buf# + 8){=}x%", true},
        {TranslateWORD_cmd, "word buf#, 2 = 7", "*(WORD*)(buf# + 2){=}7", true},
        {TranslateBYTE_cmd, "byte buf#, i% = 255", "*(BYTE*)(buf# + i%){=}255", true},
        {TranslateFLOAT_cmd, "float buf#, 0 = 1.5", "*(double*)(buf# + 0){=}1.5", true},
        // A member address is read as a pointer.
        {TranslateLONG_cmd, "long p#.x, 4 = 1", "*(long*)((p_ptr)(p#.x) + 4){=}1", true},
        // " + " binds like the sum itself; " << " does not.
        {TranslateWORD_cmd, "word a# + 2, i% << 1 = 7", "*(WORD*)(a# + 2 + (i% << 1)){=}7", true},
        {TranslateLONG_cmd, "long a# | b%, 0 = 1", "*(long*)((a# | b%) + 0){=}1", true},
        // Word operators bind as loosely once they are C++.
        {TranslateLONG_cmd, "long buf#, i% and 3 = 1", "*(long*)(buf# + (i% and 3)){=}1", true},
        {TranslateBYTE_cmd, "byte a# or 1, i% xor 3 = 1", "*(BYTE*)((a# or 1) + (i% xor 3)){=}1", true},
        {TranslateLONG_cmd, "long buf#, i% mod 4 = 1", "*(long*)(buf# + i% mod 4){=}1", true},
        // The rest of the line stays behind the value.
        {TranslateLONG_cmd, "long buf#, 0 = f(1, 2) // c", "*(long*)(buf# + 0){=}f(1, 2) // c", true},
        {TranslateLONG_cmd, "if 1 : long buf#, 0 = 1", "if 1 : *(long*)(buf# + 0){=}1", true},
        // Several values: one call, the flag left for the later lists.
        {TranslateLONG_cmd, "long buf#, 8 = 1, 2", "SetLongs(buf#,8,2,_L(1),_L(2))", false},
        {TranslateWORD_cmd, "word buf#, 0 = a%, b%, c%", "SetWords(buf#,0,3,_L(a%),_L(b%),_L(c%))", false},
        {TranslateBYTE_cmd, "byte buf#, 0 = 1, 2", "SetBytes(buf#,0,2,_L(1),_L(2))", false},
        {TranslateFLOAT_cmd, "float buf#, 0 = d!, 2.5", "SetFloats(buf#,0,2,_D(d!),_D(2.5))", false},
        // The keyword inside a longer name.
        {TranslateLONG_cmd, "belong x, 1 = 2", "belong x, 1 = 2", false},
        // The keyword's blank belongs to the blanks before "=".
        {TranslateLONG_cmd, "x long  = 1.5", "x long  = 1.5", false},
    };
    ExpectTranslations(cases, {nullptr, nullptr, Readable});
}

TEST_F(MemoryWritesTest, TextWrites) {
    const std::string literal = std::string(StringPlaceholderOpen) + "0" + StringPlaceholderClose;
    const std::string abc = "char buf#, 0 = " + literal;
    const std::string abcOut = "SetString(buf#,0," + literal + ",false)";
    const TranslatorCase cases[] = {
        {TranslateSTRING_cmd, "string buf#, 0 = s$", "SetString(buf#,0,s$)", true},
        {TranslateSTRING_cmd, "string buf#, 0 = s$ ", "SetString(buf#,0,s$) ", true},
        {TranslateSTRING_cmd, "string buf#, 4 = a$, b$", "SetStrings(buf#,4,2,{&}(a$),{&}(b$))", false},
        {TranslateSTRINGW_cmd, "stringw buf#, 0 = s$", "SetWideString(buf#,0,s$)", true},
        {TranslateSTRINGW_cmd, "stringw buf#, 0 = a$, b$", "SetWideStrings(buf#,0,2,{&}(a$),{&}(b$))", false},
        {TranslateCHAR_cmd, abc.c_str(), abcOut.c_str(), true},
        // Without terminating zeros the count is written negative.
        {TranslateCHAR_cmd, "char buf#, 0 = a$, b$", "SetStrings(buf#,0,-2,{&}(a$),{&}(b$))", false},
        // "string " must not be taken for "stringw ".
        {TranslateSTRING_cmd, "stringw buf#, 0 = s$", "stringw buf#, 0 = s$", false},
    };
    ExpectTranslations(cases, {nullptr, nullptr, Readable});
}

TEST_F(MemoryWritesTest, ArithmeticStatements) {
    const TranslatorCase cases[] = {
        {TranslateADD_cmd, "add x%, 5", "x% += 5", true},
        {TranslateSUB_cmd, "sub x%, i% * 2", "x% -= i% * 2", true},
        {TranslateINC, "inc x%, 2", "x% += 2", true},
        {TranslateDEC, "dec x%, 3", "x% -= 3", true},
        // "++" would not survive the operator passes.
        {TranslateINC, "inc x%", "x% += 1", true},
        {TranslateDEC, "dec p#.n%", "p#.n% -= 1", true},
        {TranslateADD_cmd, "if 1 : add x%, f(1, 2),rest", "if 1 : x% += f(1, 2),rest", true},
        {TranslateINC, "since x%", "since x%", false},
    };
    ExpectTranslations(cases, {nullptr, nullptr, Readable});
}

// Statements that lack a part are left as they are, and the user is told.
TEST_F(MemoryWritesTest, IncompleteStatementsAreLeftAndReported) {
    struct Incomplete {
        LineTranslator translate;
        const char* line;
        const char* warning;
    };
    const Incomplete cases[] = {
        {TranslateLONG_cmd, "long buf#", "LONG braucht Adresse, Offset und Wert"},
        {TranslateLONG_cmd, "long buf#, 4", "LONG braucht Adresse, Offset und Wert"},
        {TranslateWORD_cmd, "word buf#, 4 =", "WORD braucht Adresse, Offset und Wert"},
        {TranslateSTRING_cmd, "string buf#, 0 = a$,", "STRING braucht Adresse, Offset und Wert"},
        // "add x%" alone would become "x% += ", which never compiles.
        {TranslateADD_cmd, "add x%", "ADD braucht Variable und Wert"},
        {TranslateSUB_cmd, "sub x%,", "SUB braucht Variable und Wert"},
        {TranslateINC, "inc ,2", "INC braucht eine Variable"},
    };
    for (const Incomplete& c : cases) {
        LineTranslatedFlag = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(c.translate, c.line), c.line);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(c.warning), std::string::npos) << c.line << ": " << warning;
        EXPECT_EQ(LineTranslatedFlag, 0) << c.line;
    }
}

}  // namespace

}  // namespace memory_writes_test
