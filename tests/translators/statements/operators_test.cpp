#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "engine/settings.h"
#include "engine/translation_state.h"
#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/statements/statement_translators.h"

namespace operators_test {

namespace {

// The operator placeholder with its code byte, as the operator translators
// write it until the end of the operator pass.
std::string OperatorPlaceholder(char code) {
    return std::string(OperatorPlaceholderLead) + code + OperatorPlaceholderTail;
}

// In the tables "{=}" stands for AssignMarker, "{D=}" for
// DeclarationAssignMarker, "{->}" for ArrowMarker, and "{%}", "{/}", "{==}",
// "{!=}" and "{>=}" for the placeholders of modulo, division, comparison,
// "!=" and ">=", "{1}" for the placeholder of the first string literal.
std::string Expand(const std::string& text) {
    return ReplacedAll(text, {{"{D=}", DeclarationAssignMarker},
                              {"{=}", AssignMarker},
                              {"{->}", ArrowMarker},
                              {"{%}", OperatorPlaceholder('\xE7')},
                              {"{/}", OperatorPlaceholder('\xE8')},
                              {"{==}", OperatorPlaceholder('\xEE')},
                              {"{!=}", OperatorPlaceholder('\xEB')},
                              {"{>=}", OperatorPlaceholder('\xE9')},
                              {"{1}", std::string(StringPlaceholderOpen) + "1" + StringPlaceholderClose}});
}

// The operator blanks and the operator pass of the line chain.
char* OperatorPass(const char* line) {
    return MakeHeapString(TranslatedText(TranslateOperators, TranslatedText(AddOperatorBlanks, line)));
}

class OperatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPtrAssignment = UseNewPtrAssignment;
        UseNewPtrAssignment = 0;
        LineTranslatedFlag = 0;
        ClearMemberNameMap();
        ClearNeededHeaders();
    }
    void TearDown() override {
        UseNewPtrAssignment = savedPtrAssignment;
        LineTranslatedFlag = 0;
        ClearMemberNameMap();
        ClearNeededHeaders();
    }
    int savedPtrAssignment = 0;
};

TEST_F(OperatorTest, WholePassGivesTheCppOfEachOperator) {
    const LineCase cases[] = {
        {"x = a mod b", "x = _L(a)%_L(b)"},
        {"if a and b", "if _L(a) && _L(b)"},
        {"if a or b", "if _L(a) || _L(b)"},
        {"x = a & b", "x = _L(a) & _L(b)"},
        // "|" loses its blanks again to the "=" translation; the final spacing
        // puts them back.
        {"x = a | b", "x = _L(a)|_L(b)"},
        {"x = a / b", "x = _D(a)/_D(b)"},
        {"x = a \\ b", "x = (int)(a / b)"},
        {"x = a ^ 2", "x = pow(a,2)"},
        {"x = a << 2", "x = (a << 2)"},
        {"x = a >> 2", "x = Shr(a,2)"},
        // "<>" comes back spaced: its placeholder stands between blanks.
        {"if a <> b", "if a != b"},
        {"nA=nB+1", "nA = nB+1"},
        {"if nA = 1", "if nA == 1"},
        {"print nA = nB", "print nA == nB"},
        {"_SMI(pS,2,4)=sB", "strcpy_prf(_SMI(pS,2,4),sB,_SIZE(pS,2))"},
        // Operators written with a blank inside are joined first.
        {"if a < > b", "if a != b"},
        {"x = a < < 2", "x = (a << 2)"},
        {"if a > = b", "if a>=b"},
        // The comparison tokens come back spaced once an "=" is translated.
        {"x = a >= b", "x = a >= b"},
        {"x = a <= b", "x = a <= b"},
        {"x = a <> b", "x = a != b"},
    };
    ExpectTranslations(OperatorPass, cases);
}

TEST_F(OperatorTest, OperatorsOfOneLineCombineByTheirOrder) {
    const LineCase cases[] = {
        {"x = a mod b / c", "x = _D(_L(a)%_L(b))/_D(c)"},
        // Each operand of "and" and "or" is the whole comparison beside it;
        // "and" binds tighter than "or".
        {"if a = 1 and b = 2", "if _L(a == 1) && _L(b == 2)"},
        {"if a = 1 or b = 2", "if _L(a == 1) || _L(b == 2)"},
        {"x = a = 1 or b = 2", "x = _L(a == 1) || _L(b == 2)"},
        {"x = a and b and c", "x = _L(a) && _L(b) && _L(c)"},
        {"if a = 1 and b = 2 or c = 3", "if _L(_L(a == 1) && _L(b == 2)) || _L(c == 3)"},
        {"if a = 1 or b = 2 and c = 3", "if _L(a == 1) || _L(_L(b == 2) && _L(c == 3))"},
        {"if a <> 1 or b = 2", "if _L(a != 1) || _L(b == 2)"},
        {"x = a \\ b << 1", "x = ((int)(a / b) << 1)"},
        {"x = 2 ^ a / b", "x = _D(pow(2,a))/_D(b)"},
        {"if a&1 and b = 2", "if _L(a&1) && _L(b == 2)"},
    };
    ExpectTranslations(OperatorPass, cases);
}

TEST_F(OperatorTest, WordOperatorsWrapEachOperandOnce) {
    // An operand between two of them is wrapped once; a bracket counts
    // whole, and the operators inside it are rewritten as well.
    const LineCase andCases[] = {
        {"x = a and b and c", "x = _L(a) && _L(b) && _L(c)"},
        {"f(a and b)", "f(_L(a) && _L(b))"},
        {"a and (b and c)", "_L(a) && _L((_L(b) && _L(c)))"},
        {"x = a^2 and b", "x = _L(a^2) && _L(b)"},
        {"nothing here", "nothing here"},
    };
    ExpectTranslations(TranslateAND_op, andCases, {Expand, Expand});
    const LineCase orCases[] = {
        {"x = a*2 or b<c", "x = _L(a*2) || _L(b<c)"},
        // The assigning "=" ends the operand; the second "=" compares.
        {"x = a = b or c", "x = _L(a = b) || _L(c)"},
    };
    ExpectTranslations(TranslateOR_op, orCases, {Expand, Expand});
    const LineCase modCases[] = {
        {"x = a*b mod c", "x = a*_L(b){%}_L(c)"},
    };
    ExpectTranslations(TranslateMOD_op, modCases, {Expand, Expand});
}

TEST_F(OperatorTest, ArithmeticOperandsAndTheirWrapping) {
    const LineCase divCases[] = {
        {"x = _SM(pA,2) / 2", "x = _D(_S(_SM(pA,2))){/}_D(2)"},
        {"x = a / _MMI(pA,2,8)", "x = _D(a){/}_D(_S(_MMI(pA,2,8)))"},
        {"x = (a+1) / b", "x = _D((a+1)){/}_D(b)"},
    };
    ExpectTranslations(TranslateDIV_op, divCases, {Expand, Expand});
    const LineCase intDivCases[] = {
        // Shifts and "&" bind more loosely than "/" in C++.
        {"x = (a<<1) \\ 2", "x = (int)(((a<<1)) / 2)"},
        {"x = (a&3) \\ (b>>1)", "x = (int)(((a&3)) / ((b>>1)))"},
        {"x = (a+1) \\ 2", "x = (int)((a+1) / 2)"},
        // The integer division of a product divides all of it; what follows
        // is divided no more.
        {"x = a * 2 \\ 3", "x = (int)(a*2 / 3)"},
        {"x = b + a * 2 \\ 3 * c", "x = b + (int)(a*2 / 3)*c"},
    };
    ExpectTranslations(TranslateDIV_int_op, intDivCases, {Expand, Expand});
    const LineCase shiftCases[] = {
        {"x = a >> b >> c", "x = Shr(Shr(a,b),c)"},
    };
    ExpectTranslations(TranslateSHR_op, shiftCases, {Expand, Expand});
}

TEST_F(OperatorTest, AFloatBesideAShiftIsTakenAsAnInteger) {
    // C++ shifts no double; XProfan takes the float as an integer, as "&",
    // "|" and Mod do. Integers, procedure values (shifted by the run-time
    // library) and the shift's own form in a chain stay as they are.
    const LineCase cases[] = {
        {"x = dF << 1", "x = (_L(dF) << 1)"},
        {"x = nA << dF", "x = (nA << _L(dF))"},
        {"x = 2.5 << 1", "x = (_L(2.5) << 1)"},
        {"x = nA << 1.5e1", "x = (nA << _L(1.5e1))"},
        {"x = _DMI(pP,2,2) << 1", "x = (_L(_DMI(pP,2,2)) << 1)"},
        {"x = (*(double*)dAF{->}elem(1)) << 1", "x = (_L((*(double*)dAF{->}elem(1))) << 1)"},
        {"x = g_dInput << 1", "x = (_L(g_dInput) << 1)"},
        {"x = D_HALF << 1", "x = (_L(D_HALF) << 1)"},
        {"x = N_TWO << 1", "x = (N_TWO << 1)"},
        {"x = sqrt(4) << 1", "x = (_L(sqrt(4)) << 1)"},
        {"x = (dF + 1) << 1", "x = (_L((dF+1)) << 1)"},
        {"x = nA << - dF", "x = (nA << _L(-dF))"},
        {"x = dF << 1 << 2", "x = ((_L(dF) << 1) << 2)"},
        {"x = nA << dF << dF", "x = ((nA << _L(dF)) << _L(dF))"},
        {"x = dF >> 1 << 2", "x = (Shr(dF,1) << 2)"},
        {"x = int(dF) << 1", "x = (int(dF) << 1)"},
        {"x = nA << 2", "x = (nA << 2)"},
        {"x = lB << nA", "x = (lB << nA)"},
        {"x = 0x10L << 1", "x = (0x10L << 1)"},
        {"x = _IMI(pP,1,0L) << 1", "x = (_IMI(pP,1,0L) << 1)"},
        {"x = Proc_halb(0L) << 1", "x = (Proc_halb(0L) << 1)"},
        {"x = len(sS) << 1", "x = (len(sS) << 1)"},
        {"if dF << 1 = 4", "if (_L(dF) << 1) == 4"},
    };
    ExpectTranslations(OperatorPass, cases, {Expand, Expand});
}

TEST_F(OperatorTest, AddingToAStringMemberWritesTheMember) {
    // ADD writes "+="; a string member's accessor reads a copy of its bytes,
    // so the member itself is written anew. The blanks beside "+" go with
    // the joins of member strings, and the final spacing puts them back.
    const LineCase cases[] = {
        {"_SMI(pP,4,14) += {1}", "strcpy_prf(_SMI(pP,4,14),_S(_SMI(pP,4,14))+{1},_SIZE(pP,4))"},
        {"_SM(pP,4) += sS", "strcpy_prf(_SM(pP,4),_S(_SM(pP,4))+sS,_SIZE(pP,4))"},
        {"_SMI(g_This,1,0L) += Proc_wort(0L)",
         "strcpy_prf(_SMI(g_This,1,0L),_S(_SMI(g_This,1,0L))+Proc_wort(0L),_SIZE(g_This,1))"},
        {"_SMI(pP,4,14) += left$(sS,2)", "strcpy_prf(_SMI(pP,4,14),_S(_SMI(pP,4,14))+left$(sS,2),_SIZE(pP,4))"},
        {"_SMI(pP,4,14) += _SMI(pQ,1,0L)", "strcpy_prf(_SMI(pP,4,14),_S(_SMI(pP,4,14))+_S(_SMI(pQ,1,0L)),_SIZE(pP,4))"},
        // Everything else adds in place.
        {"sS += _SMI(pP,4,14)", "sS+= _SMI(pP,4,14)"},
        {"_IMI(pP,1,0L) += 1", "_IMI(pP,1,0L) += 1"},
        {"_DMI(pP,3,6) -= dF", "_DMI(pP,3,6) -= dF"},
    };
    ExpectTranslations(OperatorPass, cases, {Expand, Expand});
}

TEST_F(OperatorTest, PowerNeedsTheMathHeader) {
    EXPECT_EQ(TranslatedText(TranslatePOW_op, "x = 2"), "x = 2");
    EXPECT_EQ(FindNeededHeader("<math.h>"), nullptr);
    EXPECT_EQ(TranslatedText(TranslatePOW_op, "x = a ^ b ^ c"), "x = pow(pow(a,b),c)");
    EXPECT_NE(FindNeededHeader("<math.h>"), nullptr);
}

TEST_F(OperatorTest, ComparisonsOfStringMembersCompareTheStrings) {
    const LineCase gtCases[] = {
        {"if _SM(pA,3) > sB", "if _S(_SM(pA,3))>sB"},
        {"if sB > _SMI(pA,3,8)", "if sB>_S(_SMI(pA,3,8))"},
        {"if a > b", "if a>b"},
        {"if a >= b", "if a>=b"},
        {"x = a >> 2", "x = a >> 2"},
        {"x = a >> 2 > _MM(pA,1)", "x=a>>2>_S(_MM(pA,1))"},
        {"copy a > b", "copy a > b"},
        {"copysizedpic a,b > c", "copysizedpic a,b > c"},
        {"caseof a > _SM(pA,1)", "caseof a > _SM(pA,1)"},
    };
    ExpectTranslations(TranslateGT_op, gtCases, {Expand, Expand});
    const LineCase ltCases[] = {
        {"if _SM(pA,3) < sB", "if _S(_SM(pA,3))<sB"},
        {"x = a << 2", "x = a << 2"},
        {"if a <= b", "if a<=b"},
        {"caseof _SM(pA,1) < b", "caseof _SM(pA,1) < b"},
    };
    ExpectTranslations(TranslateLT_op, ltCases, {Expand, Expand});
    // "<>" leaves its placeholder between blanks: the operators after it
    // would take the "!" of a "!=" into the operand before it.
    const LineCase neqCases[] = {
        {"if _SM(pA,3) <> sB", "if _S(_SM(pA,3)) {!=} sB"},
        {"if sB <> _SMI(pA,3,8) and nC", "if sB {!=} _S(_SMI(pA,3,8)) and nC"},
        {"if a+1 <> b*2", "if a+1 {!=} b*2"},
        {"caseof a <> b", "caseof a <> b"},
    };
    ExpectTranslations(TranslateNEQ_op, neqCases, {Expand, Expand});
}

TEST_F(OperatorTest, EqualsAssignsOrCompares) {
    // clang-format off
    const LineCase cases[] = {
        {"nA=nB+1", "nA{=}nB+1"},
        {"if nA = 1", "if nA{==}1"},
        {"if(nA = 1)", "if(nA{==}1)"},
        {"while nA = nB", "while nA{==}nB"},
        {"print nA = nB", "print nA{==}nB"},
        // After ":" a new statement begins, so it assigns.
        {"x:a = 1", "x:a{=}1"},
        // The second "=" compares: an assignment stands before it.
        {"nA = nB = nC", "nA{=}nB{==}nC"},
        {"if _SM(pA,1) = sB", "if _S(_SM(pA,1)){==}sB"},
        {"if nA|nB = nC&1", "if (nA|nB){==}(nC&1)"},
        {"if a >= b", "if a >= b"},
        {"if a>=b and c = d", "if a{>=}b and c{==}d"},
        // "&&" ends an operand: only "b" is compared, and "a&1" is not
        // taken into the comparison's parentheses.
        {"if a&1 && b = 2", "if a&1 && b{==}2"},
        {"if b = 2 && a|1", "if b{==}2 && a|1"},
        // The blanks of "| |" go before the first "=" is read, which takes
        // "b||c" in; guarded a round later, "||" ends the next one's operand.
        {"if a = b | | c = d", "if a{==}(b || c){==}d"},
        {"nA += 1", "nA += 1"},
        {"caseof nA = 1", "caseof nA = 1"},
        {"nA", "nA"},
        {"_P(pA)=5", "_AO(pA){=}5"},
        {"(*(int*)nACount{->}elem(i,j))=5", "(*(int*)nACount{->}elem_set(i,j)){=}5"},
        {"_P((*(p_ptr*)pAX{->}elem(i)))=pB", "_AO((*(p_ptr*)pAX{->}elem_set(i))){=}pB"},
        {"_SM(pS,2)=sB", "strcpy_prf(_SM(pS,2),sB,_SIZE(pS,2))"},
        {"_MMI(pS,2,8)=pB", "strcpy_prf(_MMI(pS,2,8),pB,_SIZE(pS,2),false)"},
        {"_MM(pS,2)=pB", "strcpy_prf(_MM(pS,2),pB,_SIZE(pS,2),false)"},
        {"strcpy_prf(_SMI(pS,2,4),sA=sB,_SIZE(pS,2))",
         "strcpy_prf(_SMI(pS,2,4),sA{==}sB,_SIZE(pS,2))"},
    };
    // clang-format on
    ExpectTranslations(TranslateEQU_op, cases, {Expand, Expand});
}

TEST_F(OperatorTest, OnlyPlainAndPointerAssignmentsMarkTheLineTranslated) {
    struct FlagCase {
        const char* in;
        int pointerOption;
        uint8_t flag;
    };
    // clang-format off
    const FlagCase cases[] = {
        {"nA=1", 0, 1},      {"pA=pB", 1, 1},          {"if nA = 1", 0, 0},
        {"nAA[]=nAB[]", 0, 0}, {"nA += 1", 0, 0},      {"_SM(pS,1)=sA", 0, 1},
    };
    // clang-format on
    for (const FlagCase& c : cases) {
        UseNewPtrAssignment = c.pointerOption;
        LineTranslatedFlag = 0;
        TranslatedText(TranslateEQU_op, c.in);
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
    }
}

TEST_F(OperatorTest, WholeArraysAreAssignedByTheRunTime) {
    const LineCase cases[] = {
        {"nAA[] = nAB[]", "AssignArray(nAA,1,nAB,1)"},
        {"dAA[] = sAB[]", "AssignArray(dAA,2,sAB,3)"},
        {"nAA[] = 0", "AssignArray(nAA,1,0)"},
        {"sAA[] = g_sList[]", "AssignArray(sAA,3,g_sList[])"},
        {"dAA[] = _INDEX_*2", "ArrayLoop(dAA,double,i*2)"},
        {"sAA[] = _S(_INDEX_)", "ArrayLoop(sAA,p_string,_S(i))"},
        // A run-time list on the left is no array of the program.
        {"g_nList[] = 1", "g_nList[]{=}1"},
    };
    ExpectTranslations(TranslateEQU_op, cases, {Expand, Expand});
}

TEST_F(OperatorTest, PointerAssignmentFollowsTheOption) {
    EXPECT_EQ(TranslatedText(TranslateEQU_op, "pA=pB"), Expand("pA{=}pB"));
    EXPECT_EQ(TranslatedText(OperatorPass, "pA=pB"), "pA = pB");

    UseNewPtrAssignment = 1;
    MemberNameMap["inner\xA7"] = new MemberUseRecord{7, 1, -1};
    const LineCase cases[] = {
        {"pA=pB", "AssignPointer(pA,pB)"},
        {"_P(pA)=_P(pB)", "AssignPointer(pA,pB)"},
        {"pA.inner=pB", "AssignPointer(_OM(pA,7),_SIZE(pA,7),pB)"},
        {"pA=pB.inner", "AssignPointer(pA,_OM(pB,7),_SIZE(pB,7),0)"},
        {"pA.inner=pB.inner", "AssignPointer(_OM(pA,7),_SIZE(pA,7),_OM(pB,7),_SIZE(pB,7))"},
        // A member no structure declares stays as written.
        {"pA.other=pB", "AssignPointer(pA.other,pB)"},
        {"pA=nB", "pA{=}nB"},
    };
    ExpectTranslations(TranslateEQU_op, cases, {Expand, Expand});
    EXPECT_EQ(MemberNameMap.size(), 1u);
}

TEST_F(OperatorTest, OperandsStopAtAssignmentMarkers) {
    // A memory write leaves "address = value" behind; the value's operators
    // must not take the address into their left operand.
    const LineCase cases[] = {
        {"*(long*)(pA + 8){=}nB / 2", "*(long*)(pA + 8) = _D(nB)/_D(2)"},
        {"*(long*)(pA + 8){=}nB and nC", "*(long*)(pA + 8) = _L(nB) && _L(nC)"},
        {"*(long*)(pA+8){=}_SM(pS,1) = sB", "*(long*)(pA+8) = _S(_SM(pS,1)) == sB"},
        {"int nA{D=}nB mod 3", "int nA = _L(nB)%_L(3)"},
        {"int nA{D=}1,nB{D=}nC mod 3", "int nA = 1,nB = _L(nC)%_L(3)"},
    };
    ExpectTranslations(TranslateOperators, cases, {Expand});
}

TEST_F(OperatorTest, AssignmentsOfStringsBecomeJoins) {
    const LineCase cases[] = {
        {"sA=sB;nC", "sA = sB+_S(nC)"},
        {"sA=_SM(pP,2)", "sA = _S(_SM(pP,2))"},
        {"sA=left$(sB,2)", "sA = left$(sB,2)"},
        {"print _SM(pS,1) + sB", "print _S(_SM(pS,1))+sB"},
    };
    ExpectTranslations(OperatorPass, cases);
}

TEST_F(OperatorTest, OperatorsAtTheEdgesOfTheTextGiveEmptyOperands) {
    // clang-format off
    const LineCase cases[] = {
        {"/b", "_D()/_D(b)"},
        {"a/", "_D(a)/_D()"},
        {"a<>", "a != "},
        {"<>b", " != b"},
        {"a mod", "a mod"},
        {"x = a \\", "x = (int)(a / )"},
        {"=x", " = x"},
        {"x=", "x = "},
        {"=", " = "},
        {"^", "pow(,)"},
        {"<<", "( << )"},
        {">>", "Shr(,)"},
        {">", ">"},
        {"<", "<"},
        {"", ""},
    };
    // clang-format on
    ExpectTranslations(TranslateOperators, cases);
}

TEST_F(OperatorTest, AndAndOrTakeWholeComparisons) {
    // Each operand of "and" and "or" is the whole comparison or sum beside
    // it, so that a float compared keeps its decimals and a string compared
    // stays a string: "_L" converts what the comparison gives. (Without an
    // "=" in the line no later pass spaces "&&" and "||" again.)
    const LineCase cases[] = {
        {"if nA + 1 > 2 or nB < 3", "if _L(nA+1>2)||_L(nB<3)"},
        {"if nB > 2 or nB >= 1", "if _L(nB>2)||_L(nB>=1)"},
        {"if nB > 2 or nB <= 1", "if _L(nB>2)||_L(nB<=1)"},
        {"if dF > 1.5 and nA = 1", "if _L(dF>1.5) && _L(nA == 1)"},
        {"if nA = 1 and dF > 1.5", "if _L(nA == 1) && _L(dF>1.5)"},
        {"if sS = {1} + sT and sT = {1}", "if _L(sS == {1}+sT) && _L(sT == {1})"},
        {"if nA <> nB and sS <> sT", "if _L(nA != nB) && _L(sS != sT)"},
        {"if sS = sT or nB", "if _L(sS == sT) || _L(nB)"},
        {"if (*(p_string*)sAA{->}elem(1)) = sT and nB", "if _L((*(p_string*)sAA{->}elem(1)) == sT) && _L(nB)"},
        {"if nA = left$(sS,1) or _SM(pP,2) = sT", "if _L(nA == left$(sS,1)) || _L(_S(_SM(pP,2)) == sT)"},
        {"if nA * 2 - 1 <= nB / 2 and nB", "if _L(nA*2-1<=_D(nB)/_D(2))&&_L(nB)"},
        // An operand ends at a bracket around it, a separator, the assigning
        // "=" and the blank after a statement's first word.
        {"f(nA = 1 and dF > 1.5, nB)", "f(_L(nA == 1) && _L(dF>1.5),nB)"},
        {"nC = nA = 1 or dF > 1.5", "nC = _L(nA == 1) || _L(dF>1.5)"},
        {"print nA = 1 and dF > 1.5", "print _L(nA == 1) && _L(dF>1.5)"},
        {"if - nA > 1 and nB", "if _L(-nA>1) && _L(nB)"},
        {"while nA < 3 or nB > 2", "while _L(nA<3)||_L(nB>2)"},
        // Strings that nothing compares are converted.
        {"x = sS and nB", "x = _L(sS) && _L(nB)"},
        {"x = (sS = sT) and nB", "x = _L((sS == sT)) && _L(nB)"},
    };
    ExpectTranslations(OperatorPass, cases, {Expand, Expand});
}

// "&" binds more tightly than "and" and "or", and keeps its own form (the
// operands as long, a float's decimals cut off) where they stand in the line
TEST_F(OperatorTest, ABitAndBesideAndOrOrKeepsItsForm) {
    const LineCase cases[] = {
        {"x = dF & 3 and nB", "x = _L(_L(dF) & _L(3)) && _L(nB)"},
        {"print dF & 3;nA and nB", "print _L(dF) & _L(3);_L(nA) && _L(nB)"},
        {"if nA & 6 = 4 and nB", "if _L((_L(nA) & _L(6)) == 4) && _L(nB)"},
        {"x = nB or dF & 1", "x = _L(nB) || _L(_L(dF) & _L(1))"},
        {"x = dF | 1 and nB & 2", "x = _L(_L(dF)|_L(1)) && _L(_L(nB)&_L(2))"},
    };
    ExpectTranslations(OperatorPass, cases, {Expand, Expand});
}

TEST_F(OperatorTest, ASignOpensTheRightOperand) {
    // clang-format off
    const LineCase cases[] = {
        {"nA = nB mod -3", "nA = _L(nB)%_L(-3)"},
        {"dD = dD ^ -1", "dD = pow(dD,-1)"},
        {"dD = nA / -2", "dD = _D(nA)/_D(-2)"},
        {"nA = nA \\ -nB", "nA = (int)(nA /-nB)"},
        {"nF = nA and -1", "nF = _L(nA) && _L(-1)"},
        {"nF = nA or +nB", "nF = _L(nA) || _L(+nB)"},
    };
    // clang-format on
    ExpectTranslations(OperatorPass, cases);
}

// The blank between a condition head and a sign keeps the keyword apart
// from its operand; the rounds after the first took it for one beside the
// sign ('if-1'), and the statement was no IF.
TEST_F(OperatorTest, ASignBehindAConditionHeadKeepsItsBlank) {
    // clang-format off
    const LineCase cases[] = {
        {"if -1 <> nA <> 2", "if -1 != nA != 2"},
        {"ifnot +1 <> nA <> 2", "ifnot +1 != nA != 2"},
        {"elseif -1 <> nA <> 2", "elseif -1 != nA != 2"},
        {"while -1 <> nA <> 2", "while -1 != nA != 2"},
        {"whilenot -1 <> nA <> 2", "whilenot -1 != nA != 2"},
        {"until -1 <> nA <> 2", "until -1 != nA != 2"},
        {"case -1 <> nA <> 2", "case -1 != nA != 2"},
        {"casenot -1 <> nA <> 2", "casenot -1 != nA != 2"},
        {"print -1 <> nA <> 2", "print -1 != nA != 2"},
        // "<" and ">" rewrite round by round where a string member stands.
        {"if -1 < nA < _SM(pP,1)", "if -1<nA<_S(_SM(pP,1))"},
        {"while -1 > nA > _SM(pP,1)", "while -1>nA>_S(_SM(pP,1))"},
        {"print -nA > sA > _SM(pP,1)", "print -nA>sA>_S(_SM(pP,1))"},
        // A "+" where a string member stands: its blanks go for the
        // concatenation, the head's stays.
        {"if +nA + len(_SM(pP,1)) > 2", "if +nA+len(_SM(pP,1))>2"},
        {"ifnot +nA = len(_SM(pP,1))", "ifnot +nA == len(_SM(pP,1))"},
        {"elseif +nA < len(_SM(pP,1))", "elseif +nA<len(_SM(pP,1))"},
        {"while +nA < len(_SM(pP,1))", "while +nA<len(_SM(pP,1))"},
        {"whilenot +nA < len(_SM(pP,1))", "whilenot +nA<len(_SM(pP,1))"},
        {"until +nA = len(_SM(pP,1)) + 1", "until +nA == len(_SM(pP,1))+1"},
        {"case +nA = len(_SM(pP,1)) : print nA", "case +nA == len(_SM(pP,1)):print nA"},
        {"casenot +nA = len(_SM(pP,1))", "casenot +nA == len(_SM(pP,1))"},
        {"print +nA + len(_SM(pP,1))", "print +nA+len(_SM(pP,1))"},
        {"case nA = 0 : print +nA + len(_SM(pP,1))", "case nA == 0:print +nA+len(_SM(pP,1))"},
        {"IF +nA > len(_SM(pP,1))", "IF +nA>len(_SM(pP,1))"},
    };
    // clang-format on
    ExpectTranslations(OperatorPass, cases);
}

TEST_F(OperatorTest, ASignBehindAnOperatorStaysApartFromIt) {
    // The "=" translation removes the blanks around "+" and "-"; "--" and
    // "++" would be C++ decrements and increments.
    // clang-format off
    const LineCase cases[] = {
        {"nC = nA - -nB", "nC = nA- -nB"},
        {"nC = nA + +nB", "nC = nA+ +nB"},
        {"nC = nA - - -1", "nC = nA- - -1"},
        {"nC = nA + -nB", "nC = nA+-nB"},
        {"if nA - -1 = nB", "if nA- -1 == nB"},
        {"nC = - nA", "nC = -nA"},
    };
    // clang-format on
    ExpectTranslations(OperatorPass, cases);
}

// A sum with a string member is a string, and the comparison beside it
// compares all of it: 'sA + _SMI(..) > x' added the truth value of the
// member's comparison to sA, and 'nX = sA + _SMI(..) = x' did not compile.
TEST_F(OperatorTest, ASumWithAStringMemberIsComparedWhole) {
    // clang-format off
    const LineCase cases[] = {
        {"if sA + _SMI(pP,1,0L) > {1}", "if sA+_S(_SMI(pP,1,0L))>{1}"},
        {"if sA + _SMI(pP,1,0L) < {1}", "if sA+_S(_SMI(pP,1,0L))<{1}"},
        {"if sA + _SMI(pP,1,0L) = {1}", "if sA+_S(_SMI(pP,1,0L)) == {1}"},
        {"if sA + _SMI(pP,1,0L) <> {1}", "if sA+_S(_SMI(pP,1,0L)) != {1}"},
        {"if sA + _SMI(pP,1,0L) <= {1}", "if sA+_S(_SMI(pP,1,0L))<={1}"},
        {"if sA + _SMI(pP,1,0L) >= {1}", "if sA+_S(_SMI(pP,1,0L))>={1}"},
        {"if _SMI(pP,1,0L) + sA < {1}", "if _S(_SMI(pP,1,0L)+sA)<{1}"},
        {"if {1} + _SMI(pP,1,0L) = sA + _SMI(pP,1,0L)", "if {1}+_S(_SMI(pP,1,0L)) == sA+_S(_SMI(pP,1,0L))"},
        {"if sA + (_SM(pP,1)) > sB", "if sA+_S((_SM(pP,1)))>sB"},
        {"if sA + _SMI(pP,1,0L) = {1} and nA = 1", "if _L(sA+_S(_SMI(pP,1,0L)) == {1}) && _L(nA == 1)"},
        {"if sA + _SMI(pP,1,0L) + {1} > sB or nA", "if _L(sA+_S(_SMI(pP,1,0L))+{1}>sB)||_L(nA)"},
        {"print sA + _SMI(pP,1,0L) = {1}", "print sA+_S(_SMI(pP,1,0L)) == {1}"},
        {"nX = sA + _SMI(pP,1,0L) = {1}", "nX = sA+_S(_SMI(pP,1,0L)) == {1}"},
        {"nX = sA + _SMI(pP,1,0L) <> {1}", "nX = sA+_S(_SMI(pP,1,0L)) != {1}"},
        {"nX = sA + _SMI(pP,1,0L) >= {1}", "nX = sA+_S(_SMI(pP,1,0L)) >= {1}"},
        {"nX = sA + _SMI(pP,1,0L) < sB", "nX = sA+_S(_SMI(pP,1,0L))<sB"},
        {"nX = (sA + _SMI(pP,1,0L)) <> {1}", "nX = (sA+_S(_SMI(pP,1,0L))) != {1}"},
        // Without a comparison the sum is one string, as before.
        {"sA = sB + _SMI(pP,1,0L) + {1}", "sA = sB+_S(_SMI(pP,1,0L)+{1})"},
    };
    // clang-format on
    ExpectTranslations(OperatorPass, cases, {Expand, Expand});
}

// A comparison's operand is the whole "&" or "|" beside it, but C++ binds
// "==", "!=", "<" and ">" tighter than both: 'nA & 6 != 2' tested 6 != 2.
TEST_F(OperatorTest, ComparisonsTakeTheWholeBitOperatorBesideThem) {
    const LineCase cases[] = {
        {"if nA & 6 <> 2", "if (_L(nA) & _L(6)) != 2"},
        {"if nA & 4 = 4", "if (_L(nA) & _L(4)) == 4"},
        {"print nA & 6 < 1", "print (_L(nA) & _L(6))<1"},
        {"print nA & 6 >= 5", "print (_L(nA) & _L(6))>=5"},
        {"print 2 <> nA & 6", "print 2 != (_L(nA) & _L(6))"},
        {"print 3 > nA & 6", "print 3>(_L(nA) & _L(6))"},
        // "|" no longer takes the comparison into its right operand.
        {"if nA | 1 > 4", "if (_L(nA)|_L(1))>4"},
        {"nX = nA | 1 > 4", "nX = (_L(nA)|_L(1))>4"},
        {"if nA | 2 <= 3", "if (_L(nA)|_L(2))<=3"},
        {"if 6 = nA | 2", "if 6 == (_L(nA)|_L(2))"},
        // In brackets already, or one on each side.
        {"if (nA & 6) <> 2", "if (_L(nA) & _L(6)) != 2"},
        {"if nA | 1 = 5", "if (_L(nA)|_L(1)) == 5"},
        {"print nA & 6 = nB | 4", "print (_L(nA)&_L(6)) == (_L(nB)|_L(4))"},
        {"x = a | 1 < 2 | b", "x = (_L(a)|_L(1))<(_L(2)|_L(b))"},
        {"x = a & 1 << 2 > 3", "x = (_L(a) & (_L(1) << 2))>3"},
        {"x = a << 1 | b > 3", "x = ((a << _L(1))|_L(b))>3"},
        // Beside "and" and "or", "not", separators and statement heads.
        {"if nA & 6 <> 4 or nB | 1 = 3", "if _L((_L(nA)&_L(6)) != 4) || _L((_L(nB)|_L(1)) == 3)"},
        {"if not nA & 1 = 1", "if !((_L(nA) & _L(1)) == 1)"},
        {"print nA & 6 < 5, nB | 1 > 2", "print (_L(nA)&_L(6))<5,(_L(nB)|_L(1))>2"},
        {"while nA & 1 = 0", "while (_L(nA) & _L(1)) == 0"},
        {"case nA & 1 = 1 : print 1", "case (_L(nA) & _L(1)) == 1:print 1"},
        {"if - nA & 1 = -1", "if (-_L(nA) & _L(1)) == -1"},
        {"f(nA & 1 > 0, nB)", "f((_L(nA) & _L(1))>0,nB)"},
        // Without a comparison nothing changes.
        {"x = a & 1 + 2", "x = _L(a) & _L(1)+2"},
        {"x = a | b << 2", "x = _L(a)|(_L(b) << 2)"},
    };
    ExpectTranslations(OperatorPass, cases);
}

// "/", "\\" and "mod" before a comparison: "<>" leaves no "!" that their
// operands would take in ('_D(4!) = 3.0').
TEST_F(OperatorTest, ArithmeticBeforeAComparisonKeepsItsOperands) {
    const LineCase cases[] = {
        {"if dF / 4 <> 3.0", "if _D(dF)/_D(4) != 3.0"},
        {"if nA \\ 4 <> 3", "if (int)(nA / 4) != 3"},
        {"if nA mod 4 <> 2", "if _L(nA)%_L(4) != 2"},
        {"x = a ^ 2 <> 4", "x = pow(a,2) != 4"},
        {"x = a >> 1 <> 2", "x = Shr(a,1) != 2"},
        {"x = a << 1 <> 2", "x = (a << 1) != 2"},
        {"if 3.0 <> dF / 4", "if 3.0 != _D(dF)/_D(4)"},
        {"if dF / 4 = 3", "if _D(dF)/_D(4) == 3"},
        {"if dF / 4 < 3", "if _D(dF)/_D(4)<3"},
        {"if nA \\ 4 >= 3", "if (int)(nA / 4)>=3"},
        {"x = a <> -1", "x = a != -1"},
    };
    ExpectTranslations(OperatorPass, cases);
}

// C++ reads 'not a == 1' as '(not a) == 1'; XProfan negates the comparison.
TEST_F(OperatorTest, NotBeforeAComparisonNegatesAllOfIt) {
    const LineCase cases[] = {
        {"if not nA = 1", "if !(nA == 1)"},
        {"x = not nA = nB", "x = !(nA == nB)"},
        {"while not nA < 3", "while !(nA<3)"},
        {"if not nA <> nB", "if !(nA != nB)"},
        {"f(not nA = 1,2)", "f(!(nA == 1),2)"},
        {"if not nA = 1 or nB = 2", "if _L(!(nA == 1)) || _L(nB == 2)"},
        // Nothing to compare: C++'s "not" is XProfan's.
        {"if not nA", "if not nA"},
        {"x = not nA + 1", "x = not nA+1"},
        {"x = not nA << 2", "x = not (nA << 2)"},
        // The keywords are words of their own.
        {"whilenot nA = 1", "whilenot nA == 1"},
        {"ifnot nA = 1", "ifnot nA == 1"},
    };
    ExpectTranslations(OperatorPass, cases);
}

TEST_F(OperatorTest, AnOperatorTheBlankRemovalJoinsIsLeftAlone) {
    // ' and ,' loses its blank before the comma: the word is no longer
    // " and ", and the translator must stop rather than search forever.
    EXPECT_EQ(TranslatedText(TranslateAND_op, "f(a and ,b)"), "f(a and,b)");
    EXPECT_EQ(TranslatedText(TranslateOR_op, "x or ,y or z"), "x or,_L(y) || _L(z)");
}

}  // namespace

// A chain of thousands of one operator in one statement was rewritten
// round by round over the whole line (half a minute for one of 32 KB); the
// rounds stay as they were, each with the one before as its left operand.
TEST_F(OperatorTest, LongChainsOfOneOperatorKeepTheirShape) {
    const int n = 3000;
    struct Chain {
        char* (*translator)(const char*);
        const char* link;    // one more operator and operand
        const char* open;    // what each round puts before the chain
        const char* closed;  // and behind it
    };
    const Chain chains[] = {
        {TranslateDIV_op, "/a", "_D(",
         ")"
         "\xFF\xE8\xFE()"
         "_D(a)"},
        {TranslateSHL_op, "<<a", "(",
         "\xFF\xE6\xFE()"
         "a)"},
        {TranslatePOW_op, "^a", "pow(", ",a)"},
        {TranslateSHR_op, ">>a", "Shr(", ",a)"},
    };
    for (const Chain& chain : chains) {
        std::string line = "x = a";
        std::string expected = "x = ";
        for (int i = 0; i < n; ++i) {
            line += chain.link;
            expected += chain.open;
        }
        expected += "a";
        for (int i = 0; i < n; ++i) expected += chain.closed;
        EXPECT_EQ(TranslatedText(chain.translator, line.c_str()), expected) << chain.link;
    }
    // Each round takes the blanks around the "/" before it away.
    std::string divisions = "x = a";
    std::string divided = "x = ";
    for (int i = 0; i < n; ++i) {
        divisions += " \\ a";
        divided += "(int)(";
    }
    divided += "a";
    for (int i = 1; i < n; ++i) divided += "/a)";
    EXPECT_EQ(TranslatedText(TranslateDIV_int_op, divisions.c_str()), divided + " / a)");
    const LineCase andCases[] = {
        {"if a and b and c and d", "if _L(a) && _L(b) && _L(c) && _L(d)"},
    };
    ExpectTranslations(TranslateAND_op, andCases);
    std::string ands = "if a";
    for (int i = 0; i < n; ++i) ands += " and b";
    std::string expected = "if _L(a)";
    for (int i = 0; i < n; ++i) expected += " && _L(b)";
    EXPECT_EQ(TranslatedText(TranslateAND_op, ands.c_str()), expected);
}

// A chain of comparisons was rewritten round by round over the whole line:
// each round's right operand reached over the rest of the chain. Only a
// string member changes an operand; the others stay as they stand.
TEST_F(OperatorTest, LongChainsOfComparisonsStayAsWritten) {
    const int n = 10400;
    struct Chain {
        char* (*translator)(const char*);
        const char* link;
        const char* head;  // the translation of start
        const char* out;   // and of each link
        const char* start = "x = a";
    };
    // A string member in the line: each round rewrote all the chain so far.
    const Chain chains[] = {
        {TranslateNEQ_op, " <> a", "x=a", " \xFF\xEB\xFE() a"},
        {TranslateGT_op, " > a", "x=a", ">a"},
        {TranslateLT_op, "<a", "x=a", "<a"},
        {TranslateGT_op, ">=a", "x=a", ">=a"},
        {TranslateLT_op, " <= a", "x=a", "<=a"},
        {TranslateLT_op, "<a", "x=Len(_SMI(pP,1,0L))", "<a", "x = Len(_SMI(pP,1,0L))"},
        {TranslateGT_op, " > a", "x=_S(_SM(pP,1))", ">a", "x = _SM(pP,1)"},
    };
    for (const Chain& chain : chains) {
        std::string line = chain.start;
        std::string expected = chain.head;
        for (int i = 0; i < n; ++i) {
            line += chain.link;
            expected += chain.out;
        }
        EXPECT_EQ(TranslatedText(chain.translator, line.c_str()), expected) << chain.link;
    }
}

// A statement of 10,400 "=" took seconds: each was rewritten on the whole
// line normalised again. The first assigns, each later one compares all the
// chain before it with the next operand.
TEST_F(OperatorTest, LongChainsOfEqualsKeepTheirShape) {
    const int n = 10400;
    const std::string compared = OperatorPlaceholder('\xEE');
    struct Chain {
        const char* first;   // the operand behind the assignment
        const char* link;    // one more "=" and operand
        const char* before;  // what each comparison puts before the chain
        const char* behind;  // and behind it, before its placeholder
        const char* right;   // its right operand
    };
    const Chain chains[] = {
        {"a", "=a", "", "", "a"},
        // "|" binds more loosely than "==": both sides in brackets, the
        // chain so far too.
        {"a|b", "=a|b", "(", ")", "(a|b)"},
        // "&&" ends an operand.
        {"a && b", "=a && b", "", "", "a && b"},
    };
    for (const Chain& chain : chains) {
        std::string line = std::string("x = ") + chain.first;
        std::string expected = std::string("x") + AssignMarker;
        for (int i = 0; i < n; ++i) {
            line += chain.link;
            expected += chain.before;
        }
        expected += chain.first;
        for (int i = 0; i < n; ++i) expected += chain.behind + compared + chain.right;
        EXPECT_EQ(TranslatedText(TranslateEQU_op, line.c_str()), expected) << chain.link;
    }
    // A second chain behind "&&": its first left operand ends there, and the
    // brackets of the first chain's operands all stand at its start.
    const int half = 3000;
    std::string line = "x = a|b";
    std::string expected = std::string("x") + AssignMarker;
    for (int i = 0; i < half; ++i) {
        line += "=a|b";
        expected += "(";
    }
    expected += "a|b";
    for (int i = 0; i < half; ++i) expected += ")" + compared + "(a|b)";
    line += " && c";
    expected += " && ";
    for (int i = 0; i < half; ++i) line += "=a|b";
    for (int i = 1; i < half; ++i) expected += "(";
    expected += "c" + compared + "(a|b)";
    for (int i = 1; i < half; ++i) expected += ")" + compared + "(a|b)";
    EXPECT_EQ(TranslatedText(TranslateEQU_op, line.c_str()), expected);
}

}  // namespace operators_test
