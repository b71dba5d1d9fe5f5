/*
 * Checks how numeric constants and DEF names become C++ text, both for the complete pass,
 * TranslateConstants, and for its steps called separately. The prefixes "$", "&" and "%" introduce
 * hexadecimal, octal and binary digits, but they also begin DEF names, so the tests watch where
 * one reading ends and the other starts. DEF names live in a table shared between calls: a DEF
 * statement fills it and later statements consult it, which makes the order of rows significant.
 * The fixture empties that table around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/markers.h"
#include "engine/symbol_tables.h"
#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace numeric_constants_test {

namespace {

// "{1}" stands for the placeholder of the first string literal.
std::string WithLiteral(const std::string& text) {
    // The placeholder consists of an opening marker, the literal's number and a closing marker;
    // spelling it "{1}" keeps the tables legible.
    return ReplacedAll(text, {{"{1}", std::string(StringPlaceholderOpen) + "1" + StringPlaceholderClose}});
}

using Step = LineTranslator;

// A name left over from another test would be replaced in statements that are expected to stay
// unchanged, hence the clearing on both sides.
class NumericConstantsTest : public EngineTest {
protected:
    void SetUp() override { ClearConstantNames(); }
    void TearDown() override { ClearConstantNames(); }
};

// Several steps meet in one statement: "$ff + &17 + %101" needs the hexadecimal, octal and binary
// ones. 00 first shrinks to 0 and then gains its L, while 007 ends as a plain 7. A prefix without
// digits behind it, as in list%(3) or a lone "&", is left alone.
TEST_F(NumericConstantsTest, NumbersBecomeCppLiterals) {
    const LineCase cases[] = {
        {"x = $ff + &17 + %101", "x = 0xFFL + 017L + 0x5L"},
        {"x = 007", "x = 7"},
        {"x = 00", "x = 0L"},
        {"x = 0", "x = 0L"},
        {"f(0,1)", "f(0L,1)"},
        {"x = 10 + 0.5 + a0 + 1.0", "x = 10 + 0.5 + a0 + 1.0"},
        {"x = &178", "x = 017L8"},  // the octal run stops at the first other digit
        {"x = &0", "x = 00L"},
        {"x = %0 + %11111111", "x = 0x0L + 0xFFL"},
        {"x = $1a2b", "x = 0x1A2BL"},
        {"x = $0", "x = 0x0L"},
        {"x = $1f(2)", "x = $1f(2)"},  // a function name, not a number
        {"x = $g", "x = $g"},
        {"a$ = mid$(b$,$a,1)", "a$ = mid$(b$,0xAL,1)"},
        {"x = list%(3) + %(1)", "x = list%(3) + %(1)"},
        {"x = a& + &", "x = a& + &"},
        {"x = 1", "x = 1"},
        {"", ""},
    };
    ExpectTranslations(TranslateConstants, cases);
}

// With currentSection at 6 only the L on a zero is dropped; leading zeros still go and $ff still
// gets its L.
TEST_F(NumericConstantsTest, ZerosInTheClassSectionStayPlain) {
    engine.currentSection = 6;
    const LineCase cases[] = {
        {"x = 0", "x = 0"},
        {"x = 007", "x = 7"},
        {"x = $ff", "x = 0xFFL"},
    };
    ExpectTranslations(TranslateConstants, cases);
    // Running the first row through the single step as well shows that the exception is made in
    // TranslateZeroConstants itself.
    ExpectTranslation(TranslateZeroConstants, cases[0].in, cases[0].out, -1, {});
}

// C++ reads a leading zero as octal, so 010 left as it is would mean 8 instead of 10. One digit
// has to remain: 00 becomes 0, and 00.5 becomes 0.5. Zeros are dropped only behind a separator or
// blank, which is why a0012 and the 007 at the very start keep theirs.
TEST_F(NumericConstantsTest, LeadingZerosGoAfterASeparator) {
    // clang-format off
    const LineCase cases[] = {
        {"=007", "=7"},
        {"=00", "=0"},
        {"=00.5", "=0.5"},
        {"=00x", "=0x"},
        {"[010]", "[10]"},
        {"= 000", "= 0"},
        {"=  \t\xA0" "08", "=  \t\xA0" "8"},
        {"f(007,008)", "f(7,8)"},
        {"a;01*02/03+04-05\\06", "a;1*2/3+4-5\\6"},
        {"a<010>09^02|03", "a<10>9^2|3"},
        {"caseof <6, 4, <011", "caseof <6, 4, <11"},
        {"x = %0101", "x = %0101"},  // a binary constant keeps its zero
        {"x = 5-0012", "x = 5-12"},
        {"a0012", "a0012"},   // behind a name character
        {"007", "007"},       // at the very start
        {"x = 1007", "x = 1007"},
        {"x = &017", "x = &017"},  // an octal constant keeps its zero
        {"x = 0.5", "x = 0.5"},
    };
    // clang-format on
    ExpectTranslations(RemoveLeadingZeros, cases);
}

// A zero gets its L only if neither neighbour could make it part of something longer. Digits,
// letters, an underscore, a dot or a "$" in front rule it out, so 0.5, 017L and $0 stay.
TEST_F(NumericConstantsTest, StandAloneZerosBecomeLong) {
    // clang-format off
    const LineCase cases[] = {
        {"0", "0L"},
        {"0 0", "0L 0L"},
        {"x=-0", "x=-0L"},
        {"\xFF" "0\xFE", "\xFF" "0L\xFE"},  // marker bytes are no name characters
        {"10", "10"},
        {"0.5", "0.5"},
        {".0", ".0"},
        {"0x1FL", "0x1FL"},
        {"017L", "017L"},
        {"a0", "a0"},
        {"_0", "_0"},
        {"0_", "0_"},
        {"$0", "$0"},
    };
    // clang-format on
    ExpectTranslations(TranslateZeroConstants, cases);
}

// A digit run ends at the first character outside its base: &8 has no octal digit at all and
// stays, and in a&&7 just the second "&" belongs to the number. For hexadecimal, an opening
// bracket right after the digits marks a function name and stops the conversion, while a letter
// such as z does not.
TEST_F(NumericConstantsTest, PrefixedDigitRuns) {
    const LineCase octal[] = {
        {"&17", "017L"},
        {"&8", "&8"},
        {"a&&7", "a&07L"},
        {"&", "&"},
    };
    ExpectTranslations(TranslateOctConstants, octal);

    // "%1" followed by 32 zeros is 2 to the power of 32, whose low 32 bits are 0. The run of 35
    // zeros and a 1 is longer still, but its value is 1. The strings are named locals because the
    // table below keeps only their c_str pointers.
    const std::string zeros32(32, '0');
    const std::string thirtySixDigits = "%" + std::string(35, '0') + "1";
    const std::string thirtyThreeDigits = "%1" + zeros32;
    const std::string thirtyTwoOnes = "%" + std::string(32, '1');
    const LineCase binary[] = {
        {"%101", "0x5L"},
        {"%2", "%2"},
        {"%", "%"},
        {thirtyTwoOnes.c_str(), "0xFFFFFFFFL"},
        // A 32-bit value: longer runs keep their low 32 bits.
        {thirtySixDigits.c_str(), "0x1L"},
        {thirtyThreeDigits.c_str(), "0x0L"},
    };
    ExpectTranslations(TranslateBinConstants, binary);

    // clang-format off
    const LineCase hexadecimal[] = {
        {"$ff", "0xFFL"},
        {"$1f(", "$1f("},
        {"$ffz", "0xFFLz"},
        {"$", "$"},
        {"a$", "a$"},
    };
    // clang-format on
    ExpectTranslations(TranslateHexConstants, hexadecimal);
}

// The prefix picks the letter in front of the underscore: "&" gives L, "$" gives S, "%" gives N
// and "!" gives D. The rest is put in upper case and type characters inside it are dropped, so
// %a#b becomes N_AB. A name without a prefix comes back unchanged.
TEST_F(NumericConstantsTest, DefConstantNames) {
    // clang-format off
    const LineCase cases[] = {
        {"&max", "L_MAX"},
        {"$title", "S_TITLE"},
        {"%a#b", "N_AB"},
        {"!pi", "D_PI"},
        {"&a%b", "L_AB"},
        {"max", "max"},
        {"", ""},
    };
    // clang-format on
    ExpectTranslations(MakeDEFConstantName, cases);
}

// Statements in source order: a DEF registers its constant for the lines
// after it.
TEST_F(NumericConstantsTest, DefConstantsTakeTheirCppNames) {
    // The rows depend on one another and must stay in this order: the first line still shows &max
    // untouched, and the same text after the DEF comes out as L_MAX * 2. A DEF is also recognised
    // in upper case and behind a colon.
    const LineCase lines[] = {
        {"y = &max * 2", "y = &max * 2"},  // used before its DEF
        {"def &max 100", "def L_MAX 100"},
        {"y = &max * 2", "y = L_MAX * 2"},
        {"y = &max+&max", "y = L_MAX+L_MAX"},
        {"y = &other", "y = &other"},
        {"def $title {1}", "def S_TITLE {1}"},
        {"DEF %count 10", "DEF N_COUNT 10"},
        {"z = f(&max,%count)+len($title)", "z = f(L_MAX,N_COUNT)+len(S_TITLE)"},
        {"if 1:def !pi 3.14", "if 1:def D_PI 3.14"},
        {"x = !pi*2", "x = D_PI*2"},
        // A function-like DEF keeps its name and is no constant.
        {"def &f(1) &(1)*2", "def &f(1) &(1)*2"},
        {"x = &f", "x = &f"},
        {"def &", "def &"},
    };
    ExpectTranslations(TranslateConstants, lines, {WithLiteral, WithLiteral});
    // The table is searched by the source spelling with its prefix, not by the generated name. &f
    // is missing because its DEF has a parameter list, &other because it was never defined.
    EXPECT_NE(FindConstantName("&max"), nullptr);
    EXPECT_NE(FindConstantName("%count"), nullptr);
    EXPECT_EQ(FindConstantName("&f"), nullptr);
    EXPECT_EQ(FindConstantName("&other"), nullptr);
}

// &maxval2 begins with a registered name, so a plain text search would wrongly turn it into
// L_MAXVAL2. A type character behind the name, as in &maxval#, also makes it a different one.
TEST_F(NumericConstantsTest, DefConstantsAreReplacedOnlyAsWholeNames) {
    AddConstantName("&maxval");
    AddConstantName("maxval");  // the generated name of an unprefixed DEF
    const LineCase cases[] = {
        {"x = maxval2", "x = maxval2"},
        {"x = &maxval2", "x = &maxval2"},
        {"y = &maxval + &maxval2", "y = L_MAXVAL + &maxval2"},
        {"y = &maxval2 + &maxval", "y = &maxval2 + L_MAXVAL"},
        {"y = &maxval#", "y = &maxval#"},
        {"y = (&maxval)", "y = (L_MAXVAL)"},
        {"y = &maxval.x", "y = L_MAXVAL.x"},  // a dot ends the name
    };
    ExpectTranslations(TranslateDEFConstants, cases);
    // The same rows must hold for the complete pass, where the number steps also see the "&" of
    // names that were not replaced.
    ExpectTranslations(TranslateConstants, cases);
}

// Callers free the result of each step, so a step with nothing to change still has to hand back a
// copy. Returning the argument itself would make them free memory they do not own, here a local
// array.
TEST_F(NumericConstantsTest, StepsReturnNewStringsAndKeepTheLine) {
    // clang-format off
    const Step steps[] = {TranslateConstants,    RemoveLeadingZeros,    TranslateDEFConstants,
                          TranslateOctConstants, TranslateBinConstants, TranslateHexConstants,
                          TranslateZeroConstants};
    // clang-format on
    const char line[] = "x = 1";
    for (Step step : steps) {
        char* result = step(line);
        EXPECT_NE(result, line);
        EXPECT_STREQ(result, "x = 1");
        FreeString(result);
    }
    EXPECT_STREQ(line, "x = 1");
}

}  // namespace

}  // namespace numeric_constants_test
