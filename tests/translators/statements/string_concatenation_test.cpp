#include <gtest/gtest.h>

#include <string>

#include "engine/markers.h"
#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace string_concatenation_test {

namespace {

// In the tables "{=}" stands for AssignMarker and "{1}" for the placeholder
// of the first string literal.
std::string Expand(const std::string& text) {
    const std::string literal = std::string(StringPlaceholderOpen) + "1" + StringPlaceholderClose;
    return ReplacedAll(text, {{"{=}", AssignMarker}, {"{1}", literal}});
}

TEST(AddOperatorBlanksTest, SpacesSingleOperatorsAndKeepsPairsWhole) {
    const LineCase cases[] = {
        {"a=b+c", "a=b + c"},
        {"x = -1", "x = - 1"},
        {"a - - b", "a - - b"},
        {"x=a+-b", "x=a + - b"},
        {"a/b|c^d\\e", "a / b | c ^ d \\ e"},
        {"i+++j", "i++ + j"},
        // No blanks for these.
        {"a*b=c", "a*b=c"},
        {"a<b>c&d%e", "a<b>c&d%e"},
        // Two-character operators stay as they are.
        {"i++", "i++"},
        {"i--", "i--"},
        {"a->b", "a->b"},
        {"a//b", "a//b"},
        {"/*a*/", "/*a*/"},
        {"a<=b", "a<=b"},
        {"a-=1", "a-=1"},
        {"a+=1", "a+=1"},
        {"a||b&&c", "a||b&&c"},
        {"a==b!=c>=d", "a==b!=c>=d"},
        {"", ""},
    };
    ExpectTranslations(AddOperatorBlanks, cases, {Expand, Expand});
}

TEST(StringConcatenationTest, TopLevelSeparatorsJoinStrings) {
    const LineCase cases[] = {
        {"sA{=}sB;nC", "sA{=}sB+_S(nC)"},
        {"sA{=}sB;sC", "sA{=}sB+sC"},
        {"sA{=}sB;sqrt(4);sin(1)", "sA{=}sB+_S(sqrt(4))+_S(sin(1))"},
        {"sA{=}sB,nC,{1}", "sA{=}sB+_S(\" \")+_S(nC)+_S(\" \")+{1}"},
        {"sA{=}sB;{1}", "sA{=}sB+{1}"},
        {"sA{=}sB,sC", "sA{=}sB+_S(\" \")+sC"},
        {"sA{=}nB;nC,sD", "sA{=}nB+_S(nC)+_S(\" \")+sD"},
        {"sA{=}_SM(pP,2)", "sA{=}_S(_SM(pP,2))"},
        {"sA{=}_mm(pP,2)", "sA{=}_S(_mm(pP,2))"},
        {"sA{=}_SM(pP,2);sB", "sA{=}_S(_SM(pP,2))+sB"},
        {"sA{=}_SMI(pP,2,8)+_SMI(pP,3,12)", "sA{=}_S(_SMI(pP,2,8)+_SMI(pP,3,12))"},
        {"nA{=}nB+1", "nA{=}nB+1"},
        // Only the text behind the first marker is rewritten.
        {"a,b;c{=}sB", "a,b;c{=}sB"},
        {"sA;sB,sC", "sA;sB,sC"},
    };
    ExpectTranslations(TranslateStringConcatenations, cases, {Expand, Expand});
}

TEST(StringConcatenationTest, SeparatorsInsideCallsStay) {
    const LineCase cases[] = {
        {"sA{=}left$(sB,2)", "sA{=}left$(sB,2)"},
        {"sA{=}mid$(sB,1,2);nC", "sA{=}mid$(sB,1,2)+_S(nC)"},
        {"sA{=}f(g(a;b),c),d", "sA{=}f(g(a;b),c)+_S(\" \")+_S(d)"},
        {"sA{=}f(_SM(pP,2))", "sA{=}f(_SM(pP,2))"},
        // Plain parentheses open no call.
        {"sA{=}(sB;nC)", "sA{=}(sB+_S(nC))"},
        {"sA{=}(sB,sC)", "sA{=}(sB+_S(\" \")+sC)"},
    };
    ExpectTranslations(TranslateStringConcatenations, cases, {Expand, Expand});
}

TEST(StringConcatenationTest, CallsNestedDeeperThanTheStackKeepTheirSeparators) {
    // 33 nested calls: the innermost level's flag is lost, so its ")" leaves
    // the call depth at one, and the "," behind them counts as inside a call.
    std::string in = "sA{=}";
    for (int i = 0; i < 33; ++i) in += "f(";
    in += "x";
    for (int i = 0; i < 33; ++i) in += ")";
    in += ",sB";
    const LineCase cases[] = {{in.c_str(), in.c_str()}};
    ExpectTranslations(TranslateStringConcatenations, cases, {Expand, Expand});
}

TEST(FixStructStringConcatenationsTest, MembersBesideAPlusReadAsStrings) {
    const LineCase cases[] = {
        {"print _SM(pS,1) + sB", "print _S(_SM(pS,1))+sB"},
        {"print sB + _MM(pS,2)", "print sB+_S(_MM(pS,2))"},
        {"print _SM(pS,1)+_MM(pT,2)", "print _S(_SM(pS,1))+_S(_MM(pT,2))"},
        {"print sB+_MM(pS,2)+_SM(pT,1)", "print sB+_S(_MM(pS,2))+_S(_SM(pT,1))"},
        {"print (_SM(pS,1))+sB", "print _S((_SM(pS,1)))+sB"},
        {"print sB+(_SM(pS,1))", "print sB+_S((_SM(pS,1)))"},
        // Accessors with an offset give addresses too: two of them would not
        // add up to a string.
        {"print _SMI(pS,1,4) + sB", "print _S(_SMI(pS,1,4))+sB"},
        {"print _SMI(pS,1,4)+_MMI(pT,2,0L)", "print _S(_SMI(pS,1,4))+_S(_MMI(pT,2,0L))"},
        {"sA = _S(_SMI(pP,1,0L)+_SMI(pP,2,9))", "sA = _S(_SMI(pP,1,0L)+_S(_SMI(pP,2,9)))"},
        // Already inside a conversion, or the tail of a longer name.
        {"sA = _S(_SM(pP,2)+sB)", "sA = _S(_SM(pP,2)+sB)"},
        {"print x_SM(a,1)+b", "print x_SM(a,1)+b"},
        // No accessor: nothing changes, not even the blanks.
        {"print a + b", "print a + b"},
    };
    ExpectTranslations(FixStructStringConcatenations, cases, {Expand, Expand});
}

TEST(FixStructStringConcatenationsTest, NoTextIsCopiedTwice) {
    const LineCase cases[] = {
        // The argument behind the first "+" reaches over the second accessor.
        {"print a+_MM(pS,2)-b+_SM(pT,1)", "print a+_S(_MM(pS,2)-b+_SM(pT,1))"},
        // A second match inside an accessor already wrapped.
        {"x=_SM(_SM(pA,1)+b", "x=_S(_SM(_SM(pA,1))+b"},
    };
    ExpectTranslations(FixStructStringConcatenations, cases, {Expand, Expand});
}

}  // namespace

}  // namespace string_concatenation_test
