#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "driver/nested_procedures.h"
#include "engine/symbol_tables.h"
#include "engine/translation_state.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace variable_passes_test {

namespace {

using Pass = char* (*)(const char* line);

const std::string Arrow = ArrowMarker;
const std::string Channel = FileChannelMarker;

class VariablePassesTest : public EngineTest {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        CurrentWithPrefix[0] = '\0';
        ClearMemberNameMap();
        ClearObjectVariableNames();
        ClearDeclaredVariableNames();
        ClearNeededHeaders();
    }
    static void AddMember(const char* key, int32_t number) { MemberNameMap[key] = new MemberUseRecord{number, 2, -1}; }

    // Runs a pass and checks that it kept its input.
    static std::string Run(Pass pass, const std::string& line) {
        char* input = CopyString(line.c_str(), 4);
        char* result = pass(input);
        EXPECT_NE(result, input) << line;
        EXPECT_EQ(std::string(input), line) << "the pass changed its input";
        std::string text = result;
        FreeString(result);
        FreeString(input);
        return text;
    }
};

struct Case {
    std::string in;
    std::string out;
};

TEST_F(VariablePassesTest, StatementsOutsideProcedures) {
    AddMember("b%", 5);
    const Case cases[] = {
        {"a% = b% + c%", "nA = nB + nC"},
        {"a& = b! * c$", "lA = dB * sC"},
        {"x = a%[ i% ]", "x = (*(int*)nAA" + Arrow + "elem(nI))"},
        // The blanks around brackets go (the operator blanks come back later).
        {"count%[i, j] = 1", "(*(int*)nACount" + Arrow + "elem(i,j))= 1"},
        {"x = a#[i].b%", "x = _IM((*(p_ptr*)pAA" + Arrow + "elem(i)),5)"},
        {"print #1, a#", "print " + Channel + "1, pA"},
        {"a$ = listboxitem$", "sA = listboxitem"},
        {"x = y[1]", "x = y" + Arrow + "elem(1)"},
        {"g_ParamStack[2] = nACount[]", "g_ParamStack[2]= nACount[]"},
        {"if a%[ 1 ] and b%", "if (*(int*)nAA" + Arrow + "elem(1)) and nB"},
        // "&" keeps its blanks for the operator pass, which reads ' & '.
        {"if 4 = a%[1] & 6", "if 4 = (*(int*)nAA" + Arrow + "elem(1)) & 6"},
        {"x = a%[1] & b%[2]", "x = (*(int*)nAA" + Arrow + "elem(1)) & (*(int*)nAB" + Arrow + "elem(2))"},
        // A function name before "(" is no variable; the scan goes on behind it.
        {"x = f%(a%) + g%(b%)", "x = f%(nA) + g%(nB)"},
        {"s$ = mid$(a$, 1, 2)", "sS = mid$(sA, 1, 2)"},
        {"f%(", "f%("},
        // Suffix characters in other roles.
        {"print %", "print %"},
        {"x=%foo", "x=%foo"},
        {"a & b", "a & b"},
        {"x = (%)", "x = (%)"},
        {"x = %a% + 1", "x = %nA + 1"},
        {"a%%", "a%%"},
        // A suffix with no name in front stays and the rest is still translated.
        {"x = 1+%", "x = 1+%"},
        {"x = 1+% + a%", "x = 1+% + nA"},
        {"x = -!", "x = -!"},
        {"", ""},
        {"end", "end"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateVariables, c.in), c.out) << c.in;
    }
}

TEST_F(VariablePassesTest, EachPassTakesOnlyItsOwnSuffix) {
    struct PassCase {
        Pass pass;
        const char* in;
        std::string out;
    };
    const PassCase cases[] = {
        // The index group is left for the bracket pass.
        {TranslateIntegers, "x = a%[ i% ]", "x = (*(int*)nAA[nI])"},
        {TranslateIntegers, "a$ = b% + c&", "a$ = nB + c&"},
        {TranslateLongInts, "a% & b&", "a% & lB"},
        {TranslateDoubles, "x! = y!", "dX = dY"},
        {TranslateStrings, "a$ + b$[2]", "sA + (*(p_string*)sAB[2])"},
        {TranslatePointers, "a# = b%", "pA = b%"},
        // Pointer variables are found where their lines stand, blanks and all.
        {TranslatePointers, "x = a# [ 1 ]", "x = pA [ 1 ]"},
    };
    for (const PassCase& c : cases) {
        EXPECT_EQ(Run(c.pass, c.in), c.out) << c.in;
    }
}

TEST_F(VariablePassesTest, PointerVariablesInsideProcedures) {
    engine.currentSection = 2;
    AddMember("q#", 7);
    // clang-format off
    const Case cases[] = {
        {"x# = y#", "_P(pX) = _P(pY)"},
        {"Dim(buf_QRVTX_NO_P_#,100)", "Dim(pBuf,100)"},
        {"CallMethod(_QRVTX_NO_P_obj#,_M(3),2,PV(1),PVP(a_QRVTX_NO_P_#))",
         "CallMethod(pObj,_M(3),2,PV(1),PVP(pA))"},
        // A member chain of "#" is one reference.
        {"p#.q# = 1", "_MM(pP,7) = 1"},
        {"p#.r = s#", "_P(pP).r = _P(pS)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslatePointers, c.in), c.out) << c.in;
    }
}

TEST_F(VariablePassesTest, StringMembersPassedByValueAreWrapped) {
    AddMember("n$", 6);
    const Case cases[] = {
        {"PV(s#.n$)", "PV(_S(_SM(pS,6)))"},
        {"PV_O(s#.n$)", "PV_O(_S(_SM(pS,6)))"},
        {"PV_N(s#.n$)", "PV_N(_S(_SM(pS,6)))"},
        {"x(s#.n$)", "x(_SM(pS,6))"},
        {"PV(a$)", "PV(sA)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateStrings, c.in), c.out) << c.in;
    }
}

TEST_F(VariablePassesTest, LeadingDotMembersInsideWithAndProcedures) {
    AddMember("x%", 3);
    std::strcpy(CurrentWithPrefix, "s#");
    EXPECT_EQ(Run(TranslateVariables, "a% = .x% + 1"), "nA = _IM(pS,3) + 1");
    EXPECT_STREQ(CurrentWithPrefix, "s#");

    CurrentWithPrefix[0] = '\0';
    engine.currentSection = 2;
    EXPECT_EQ(Run(TranslateVariables, "a% = .x%"), "nA = _IM(g_This,3)");
    EXPECT_STREQ(CurrentWithPrefix, "");
}

TEST_F(VariablePassesTest, FileChannels) {
    AddDeclaredVariableName("n_Ptr_x");  // what "#x%" decorates to
    const Case cases[] = {
        {"print # 1", "print " + Channel + "1"},
        {"input #f&, a$", "input " + Channel + "f&, a$"},
        {"print #1,#2", "print " + Channel + "1," + Channel + "2"},
        {"print #1, a#", "print " + Channel + "1, a#"},
        // The "#" that ends a variable is left for the pointer pass.
        {"a# = b#", "a# = b#"},
        {"p#.x = 1", "p#.x = 1"},
        {"p#[1] = 2", "p#[1] = 2"},
        {"x = a #  b", "x = a " + Channel + "b"},
        // A declared name keeps its "#".
        {"#x% = 1", "#x% = 1"},
        {"#", "#"},
        {"##", Channel + "#"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateFileVars, c.in), c.out) << c.in;
    }
}

TEST_F(VariablePassesTest, IndexGroupsBecomeElementCalls) {
    const Case cases[] = {
        {"(*(int*)nACount[i, j])", "(*(int*)nACount" + Arrow + "elem(i,j))"},
        {"v [ 1 , 2 ]", "v" + Arrow + "elem(1,2)"},
        {"v[w[1], x]", "v" + Arrow + "elem(w" + Arrow + "elem(1),x)"},
        {"v[i;j]", "v" + Arrow + "elem(i,j)"},
        // Each group joins its own arguments; an inner group's stay inside
        // its call, unless a stray ")" in it closes that call early.
        {"v[w[1;2];3]", "v" + Arrow + "elem(w" + Arrow + "elem(1,2),3)"},
        {"v[f(1;2);w[3]]", "v" + Arrow + "elem(f(1;2),w" + Arrow + "elem(3))"},
        {"v[w[i);j];k]", "v" + Arrow + "elem(w" + Arrow + "elem(i),j),k)"},
        {"v[1] or w[2]", "v" + Arrow + "elem(1) or w" + Arrow + "elem(2)"},
        {"x = v[i] mod [2]", "x = v" + Arrow + "elem(i) mod [2]"},
        // Generated names that take no element call, found as substrings:
        // a plain name that occurs in them counts too.
        {"g_nList[i]", "g_nList[i]"},
        {"a[i]", "a[i]"},
        {"nACount[]", "nACount[]"},
        // Lines of STRUCT definitions keep their brackets.
        {"struct p = a[2]", "struct p = a[2]"},
        {"STRUCT p = a[2]", "STRUCT p = a[2]"},
        // No name in front of the "[": the brackets stay.
        {"[1]", "[1]"},
        {"v[1][2]", "v" + Arrow + "elem(1)[2]"},
        {"(x)[1]", "(x)[1]"},
        // A "[" that nothing closes is no index group; what stands inside
        // it is still translated.
        {"v[i", "v[i"},
        {"a[", "a["},
        {"v[i)", "v[i)"},
        {"v[w[1]", "v[w" + Arrow + "elem(1)"},
        {"1][2", "1][2"},
        // A stray closing parenthesis inside a group is kept.
        {"v[i)]", "v" + Arrow + "elem(i))"},
        {"]", "]"},
        {"x = a]", "x = a]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateBrackets, c.in), c.out) << c.in;
    }
}

TEST_F(VariablePassesTest, OddInputsComeBackWithoutHanging) {
    // clang-format off
    const Case cases[] = {
        {"%", "%"},   {"&&&", "&&&"}, {"!", "!"},     {"$$$", "$$$"},   {"#", "#"},
        {"]", "]"},   {"a[", "a["},   {"[", "["},     {"[[[", "[[["},   {".%", "n_"},
        {"%%a%", "%%nA"},             {"?", "?"},     {"a?", "a?"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateVariables, c.in), c.out) << c.in;
    }
}

// Random lines of the characters that steer the passes: every pass must come
// back (no endless rescans) and stay inside its buffers (the sanitizers).
TEST_F(VariablePassesTest, RandomLinesAlwaysTerminate) {
    static const char Alphabet[] = "ab1%&!$#?.[]() ,=+:_";
    AddMember("a%", 1);
    AddMember("b#", 2);
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<size_t> pick(0, sizeof Alphabet - 2);
    std::uniform_int_distribution<int> length(0, 24);
    const char* const prefixes[] = {"", "a#", "a#[b%c]", "a#[(#)]", "%"};
    for (int i = 0; i < 10000; ++i) {
        std::string line;
        for (int n = length(random); n > 0; --n) line += Alphabet[pick(random)];
        engine.currentSection = (i % 3 == 0) ? 2 : 1;
        std::strcpy(CurrentWithPrefix, prefixes[i % 5]);
        const Pass passes[] = {TranslateVariables, TranslateFileVars, TranslateIntegers,
                               TranslatePointers,  TranslateStrings,  TranslateBrackets};
        for (Pass pass : passes) {
            char* result = pass(line.c_str());
            ASSERT_NE(result, nullptr) << line;
            FreeString(result);
        }
        EXPECT_STREQ(CurrentWithPrefix, prefixes[i % 5]) << line;
    }
}

TEST_F(VariablePassesTest, DeepNestingAndLongLinesStayWithinBounds) {
    const std::string deep = std::string(5000, '[') + "x" + std::string(5000, ']');
    std::string out = Run(TranslateBrackets, deep);
    EXPECT_EQ(out, deep) << "groups without a name in front keep their brackets";

    std::string chain = "a";
    for (int i = 0; i < 5000; ++i) chain += "[1].";
    chain += "b%";
    std::string decorated = Run(TranslateIntegers, chain);
    EXPECT_EQ(decorated.find('%'), std::string::npos);

    std::string many;
    for (int i = 0; i < 2000; ++i) many += "a% + ";
    many += "%";
    std::string expected;
    for (int i = 0; i < 2000; ++i) expected += "nA + ";
    expected += "%";
    EXPECT_EQ(Run(TranslateIntegers, many), expected);
}

TEST(MeasureNameBackwards, CountsTheReferenceInFrontOfTheSuffix) {
    struct MeasureCase {
        const char* text;
        size_t textStart;
        size_t position;
        bool noChain;
        int32_t length;
    };
    // clang-format off
    const MeasureCase cases[] = {
        {"x = a#[i].b%", 0, 11, false, 7},
        {"x = a#[i].b%", 0, 11, true, 2},
        {"x = bc%", 0, 6, false, 2},
        {"bc%", 0, 2, false, 2},
        {"ab%", 1, 2, false, 1},
        {"f%(", 0, 1, false, 0},
        {"x=%", 0, 2, false, 0},
        {"a.b%", 0, 3, false, 3},
        {"[i].b%", 0, 5, false, 5},
        {"x=a#[b[1]].c%", 0, 12, false, 10},
        {"a#[i][j].b%", 0, 10, false, 5},
        // A "]" that closes nothing ends the reference at its dot.
        {"x=(a)].b%", 0, 8, false, 2},
        {"x = p\xFF" "a%", 0, 7, false, 1},
        {"a;b%", 0, 3, false, 1},
    };
    // clang-format on
    for (const MeasureCase& c : cases) {
        EXPECT_EQ(MeasureNameBackwards(c.text + c.position, c.text + c.textStart, c.noChain), c.length)
            << c.text << " at " << c.position;
    }
}

TEST(MeasureBrackets, LengthOfTheLeadingGroup) {
    struct BracketCase {
        const char* text;
        int32_t length;
    };
    const BracketCase cases[] = {
        {"[a]b", 3}, {"[a[b]c]d", 7}, {"[]", 2}, {"[a", 2}, {"[[]", 3}, {"x[a]", 0}, {"", 0},
    };
    for (const BracketCase& c : cases) {
        EXPECT_EQ(MeasureBrackets(c.text), c.length) << c.text;
    }
}

}  // namespace

}  // namespace variable_passes_test
