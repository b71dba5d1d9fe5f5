/*
 * Checks the string translators by comparing exact output texts, starting with plain renames and
 * moving on to calls that become C++ operators. Two questions run through the later tests. One is
 * when a value needs a conversion, _S for memory reads and _L for the results of comparisons and
 * bit operators. The other is when brackets are needed, first around an operand inside the new
 * comparison and then around the comparison inside its surroundings. Statements may already
 * contain output of other translators, such as _SM or _L calls, and these must be handled
 * correctly too.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace string_functions_test {

namespace {

// A call text counts only where no name character stands before it: strlen, interval and word
// stay, and TranslateSTR must not touch the end of mkstr$. A dot is no such character, so
// obj.len(a) does become obj.Len(a).
TEST(StringFunctions, PlainFunctionsAreRenamedWhereTheyStandAlone) {
    ExpectTranslations({
        {TranslateLEN, "n = len(a) + len(b)", "n = Len(a) + Len(b)"},
        {TranslateLEN, "n = len(a)", "n = Len(a)"},
        {TranslateLEN, "n = strlen(a)", "n = strlen(a)"},
        // A name ending in len does not keep a later call from its rename.
        {TranslateLEN, "n = mylen(a) + len(b)", "n = mylen(a) + Len(b)"},
        {TranslateLEN, "n = obj.len(a)", "n = obj.Len(a)"},
        {TranslateUPPER, "u = upper$(upper$(a))", "u = UpperString(UpperString(a))"},
        {TranslateMKSTR, "s = mkstr$(a,3)", "s = MakeString(a,3)"},
        {TranslateSTR, "s = mkstr$(a,3)", "s = mkstr$(a,3)"},
        {TranslateTRIM, "s = trim$(a)", "s = TrimString(a)"},
        {TranslateTRANSLATE, "s = translate$(a,b,c)", "s = TranslateString(a,b,c)"},
        {TranslateLOWER, "s = lower$(a)", "s = LowerString(a)"},
        {TranslateBIN, "s = bin$(n)", "s = BinString(n)"},
        {TranslateHEX, "s = hex$(n)", "s = HexString(n)"},
        {TranslateOCT, "s = oct$(n)", "s = OctString(n)"},
        {TranslateANSITOOEM, "s = ansitooem$(a)", "s = AnsiToOem_prf(a)"},
        {TranslateOEMTOANSI, "s = oemtoansi$(a)", "s = OemToAnsi_prf(a)"},
        {TranslateLEFT, "s = left$(a,2) + left$(b,1)", "s = LeftString(a,2) + LeftString(b,1)"},
        {TranslateRIGHT, "s = right$(a,2)", "s = RightString(a,2)"},
        {TranslateMID, "s = mid$(a,2,3)", "s = MidString(a,2,3)"},
        {TranslateDEL, "s = del$(a,2,3)", "s = DelString(a,2,3)"},
        {TranslateSUBSTR, "s = substr$(a,1,b)", "s = SubString(a,1,b)"},
        {TranslateSPACE, "s = space$(3)", "s = SpaceString(3)"},
        {TranslateINS, "s = ins$(a,b,2)", "s = InsString(a,b,2)"},
        {TranslateINSTR, "n = instr(a,b)", "n = InString(a,b)"},
        {TranslateDTOC, "s = dtoc$(a)", "s = DtoC(a)"},
        {TranslateCTOD, "s = ctod$(a)", "s = CtoD(a)"},
        {TranslateVAL, "x = val(a) + interval(b)", "x = Value(a) + interval(b)"},
        {TranslateCHR, "s = chr$(65)", "s = Char(65)"},
        {TranslateORD, "n = ord(a) + word(b)", "n = Ord(a) + word(b)"},
        {TranslateTRIM, "s = a", "s = a"},
    });
}

// add$ puts brackets around the whole sum, and a memory read such as _SM or _MMI is wrapped in _S
// on whichever side it stands. An operand that is itself a sum needs no brackets, but a comparison
// does, because "+" binds tighter than "==". For format$ only the value behind the format is
// wrapped, in _V.
TEST(StringFunctions, ConcatenationAndConversions) {
    ExpectTranslations({
        {TranslateADD_str, "x = add$(a,b)", "x = (a + b)"},
        {TranslateADD_str, "x = add$(_SM(p,3),b)", "x = (_S(_SM(p,3)) + b)"},
        {TranslateADD_str, "x = add$(a,_MMI(p,3,1))", "x = (a + _S(_MMI(p,3,1)))"},
        {TranslateADD_str, "x = add$(c == d,b)", "x = ((c == d) + b)"},
        {TranslateADD_str, "x = add$(a,b + c)", "x = (a + b + c)"},
        {TranslateADD_str, "x = add$(add$(a,b),c)", "x = ((a + b) + c)"},
        {TranslateADD_str, "x = myadd$(a,b)", "x = myadd$(a,b)"},
        {TranslateSTR, "s = str$(x == 1)", "s = _S(_L(x == 1))"},
        {TranslateSTR, "s = str$(x) + str$(y)", "s = _S(x) + _S(y)"},
        {TranslateSTR, "s = str$(a&&b)", "s = _S(_L(a&&b))"},
        // After the operator pass a comparison may have lost its blanks.
        {TranslateSTR, "s = str$(n>1)", "s = _S(_L(n>1))"},
        {TranslateSTR, "s = str$(f(a,b))", "s = _S(f(a,b))"},
        {TranslateFORMAT, "s = format$(f,x)", "s = FormatString(f,_V(x))"},
        {TranslateFORMAT, "s = format$(f,x) + format$(g,y)", "s = FormatString(f,_V(x)) + FormatString(g,_V(y))"},
    });
}

// The operator makes str$'s argument a whole number only where its value is
// the argument's; a float holding one in a part keeps its decimals.
TEST(StringFunctions, StrTakesTheArgumentAsAWholeNumberOnlyForAnOperatorOnItsOwnLevel) {
    // Take f = 1.5 and a = 1: f + (_L(4) | _L(a)) is 6.5, and a whole number would lose the .5, so
    // no _L is added. Brackets are looked through only if one pair encloses the complete argument;
    // (a) + (b & c) also starts and ends with brackets, but they are not a pair. In the nested
    // str$ row the inner call gets _L and the outer does not, as its operators sit inside Value.
    ExpectTranslations({
        {TranslateSTR, "s = str$(a & b)", "s = _S(_L(a & b))"},
        {TranslateSTR, "s = str$(_L(f) | _L(4))", "s = _S(_L(_L(f) | _L(4)))"},
        {TranslateSTR, "s = str$(a != b)", "s = _S(_L(a != b))"},
        {TranslateSTR, "s = str$(f<=1)", "s = _S(_L(f<=1))"},
        {TranslateSTR, "s = str$(_L(a) || _L(b))", "s = _S(_L(_L(a) || _L(b)))"},
        {TranslateSTR, "s = str$(f(a) == b)", "s = _S(_L(f(a) == b))"},
        {TranslateSTR, "s = str$((a + b) | c)", "s = _S(_L((a + b) | c))"},
        // In the brackets around all of it
        {TranslateSTR, "s = str$((a | b))", "s = _S(_L((a | b)))"},
        {TranslateSTR, "s = str$(((f > 1)))", "s = _S(_L(((f > 1))))"},
        // In a part: the float keeps its type
        {TranslateSTR, "s = str$(f + (_L(4) | _L(a)))", "s = _S(f + (_L(4) | _L(a)))"},
        {TranslateSTR, "s = str$(f*(a == 2))", "s = _S(f*(a == 2))"},
        {TranslateSTR, "s = str$(f + (_L(a) && _L(f>1)))", "s = _S(f + (_L(a) && _L(f>1)))"},
        {TranslateSTR, "s = str$((a) + (b & c))", "s = _S((a) + (b & c))"},
        {TranslateSTR, "s = str$(-(a | b))", "s = _S(-(a | b))"},
        {TranslateSTR, "s = str$(g[a | b])", "s = _S(g[a | b])"},
        // In a call
        {TranslateSTR, "s = str$(Abs(_D(50 & a)))", "s = _S(Abs(_D(50 & a)))"},
        {TranslateSTR, "s = str$(Value(str$(_L(50) | _L(a))))", "s = _S(Value(_S(_L(_L(50) | _L(a)))))"},
        {TranslateSTR, "s = str$(f(a == b,c))", "s = _S(f(a == b,c))"},
    });
}

// Unlike equ, the string comparisons add no brackets around the result here. The first operand is
// bracketed only if its operator binds looser than the new one: c == d stays bare before "==", but
// a == b needs brackets before ">". On the right, equal rank is enough, since with 1, 2 and 2 the
// text a == (c == d) gives 1 and a == c == d gives 0.
TEST(StringFunctions, ComparisonsKeepTheirOperandsTogether) {
    // The equality rows wrap a memory read in _S even beside a plain operand. gt$ does so only
    // when both sides are memory reads, and then just the first one.
    ExpectTranslations({
        {TranslateEQU_str, "f = equ$(a,b)", "f = a == b"},
        {TranslateEQU_str, "f = equ$(c || d,b)", "f = (c || d) == b"},
        {TranslateEQU_str, "f = equ$(c == d,b)", "f = c == d == b"},
        // C++ would group "a == c == d" as "(a == c) == d".
        {TranslateEQU_str, "f = equ$(a,c == d)", "f = a == (c == d)"},
        {TranslateEQU_str, "f = equ$(_SM(p,0),b)", "f = _S(_SM(p,0)) == b"},
        {TranslateNEQ_str, "f = neq$(a,_MM(q,0))", "f = a != _S(_MM(q,0))"},
        {TranslateNEQ_str, "f = neq$(a,c && d)", "f = a != (c && d)"},
        {TranslateGT_str, "f = gt$(_SM(p,0),_MM(q,0))", "f = _S(_SM(p,0)) > _MM(q,0)"},
        {TranslateGT_str, "f = gt$(_SM(p,0),r)", "f = _SM(p,0) > r"},
        {TranslateGT_str, "f = gt$(a == b,c != d)", "f = (a == b) > (c != d)"},
        {TranslateLT_str, "f = lt$(a,b)", "f = a < b"},
        {TranslateLT_str, "f = lt$(a,b < c)", "f = a < (b < c)"},
        {TranslateLT_str, "f = lt$(f(a,b),g[1,2])", "f = f(a,b) < g[1,2]"},
        {TranslateEQU_str, "f = myequ$(a,b)", "f = myequ$(a,b)"},
    });
}

// Without the brackets a neighbouring operator could capture an operand: for a = b = 3, (a == b) +
// 1 is 2, but a == b + 1 is 0. A word such as not, a sign and "+=" count as neighbours as well,
// while a plain "=", a statement word, a comma or an enclosing bracket does not. Nested calls
// follow the same idea, so the inner comparison is bracketed on either side of the outer "==".
TEST(StringFunctions, AComparisonInsideALargerExpressionIsParenthesised) {
    ExpectTranslations({
        // Alone it needs nothing: after an assignment, a statement word, as
        // an argument or in brackets.
        {TranslateEQU_str, "if equ$(a,b)", "if a == b"},
        {TranslateEQU_str, "x = f(equ$(a,b),c)", "x = f(a == b,c)"},
        {TranslateEQU_str, "x = _L(equ$(a,b))", "x = _L(a == b)"},
        {TranslateLT_str, "while (lt$(a,b)) != 0L", "while (a < b) != 0L"},
        // Next to an operator the comparison is one operand.
        {TranslateEQU_str, "f = equ$(a,b) && c", "f = (a == b) && c"},
        {TranslateEQU_str, "f = c && equ$(a,b)", "f = c && (a == b)"},
        {TranslateEQU_str, "f = equ$(a,b) + 1", "f = (a == b) + 1"},
        {TranslateEQU_str, "f = not equ$(a,b)", "f = not (a == b)"},
        {TranslateEQU_str, "f = -equ$(a,b)", "f = -(a == b)"},
        {TranslateNEQ_str, "f = neq$(a,b) & c", "f = (a != b) & c"},
        {TranslateGT_str, "f = gt$(a,b) == gt$(c,d)", "f = (a > b) == (c > d)"},
        {TranslateLT_str, "n += lt$(a,b)", "n += (a < b)"},
        {TranslateEQU_str, "if x == equ$(a,b)", "if x == (a == b)"},
        {TranslateEQU_str, "f = equ$(equ$(a,b),c)", "f = (a == b) == c"},
        {TranslateEQU_str, "f = equ$(a,equ$(b,c))", "f = a == (b == c)"},
    });
}

}  // namespace

}  // namespace string_functions_test
