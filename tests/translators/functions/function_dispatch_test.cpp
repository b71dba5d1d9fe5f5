/*
 * Tests the machinery shared by the function translators: the group dispatchers, the table of call
 * texts, and the helpers that expand calls, rename them and cast arguments. Small local functions
 * such as f3, g and zfoo exercise the helpers apart from real translators. Expansion finds a call,
 * splits its arguments and hands them to a builder that appends the replacement; a call it cannot
 * accept leaves the whole line unchanged and causes a warning. Renaming only swaps the name, and
 * registers a header and library when the call text occurs.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/markers.h"
#include "engine/needed_files.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace function_dispatch_test {

namespace {

struct Case {
    const char* in;
    const char* out;
};

TEST(FunctionDispatch, MathGroupRunsEveryTranslatorWhoseCallTextCameIn) {
    // Calls are replaced at every depth: abs(abs(x)) turns into Abs(_D(Abs(_D(x)))), with the
    // inner call translated inside the outer one's argument. In the second row myequ( stays, but
    // the search goes on and still finds the equ( behind it.
    const Case cases[] = {
        {"x = 1", "x = 1"},
        // "or(" runs first and leaves the tail of "xor(" alone.
        {"x=xor(a,b)", "x=(a ^ b)"},
        {"y=myequ(1,2)+equ(a,b)", "y=myequ(1,2)+int((a) == (b))"},
        {"a=abs(abs(x))", "a=Abs(_D(Abs(_D(x))))"},
        // The incoming line holds "int(", so the "int((" made by equ is cast too.
        {"x=equ(a,b)+int(c)", "x=(int)((a) == (b))+(int)(c)"},
        {"x=equ(a,b)", "x=int((a) == (b))"},
        {"x = sub(mul(a,b),div&(c,d))", "x = ((a * b) - ((int)(c / d)))"},
        {"x = mul(a,sub(b,c))", "x = (a * ((b - c)))"},
        {"x = sin(pi() / 2) + cot(y)", "x = Sin(PI() / 2) + (1 / Tan(y))"},
        // Upper case is never a call: the line is lower-cased before.
        {"x=EQU(a,b)", "x=EQU(a,b)"},
        // rgb( belongs to the system group.
        {"c = rgb(1,2,3)", "c = rgb(1,2,3)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslatedText(DispatchMathFunctions, c.in), c.out) << c.in;
    }
    // The same line that the math group passed through unchanged is translated here, which shows
    // that the call has an owner.
    EXPECT_EQ(TranslatedText(DispatchSystemFunctions, "c = rgb(1,2,3)"), "c = RGB_prf(1,2,3)");
}

TEST(FunctionDispatch, LiteralsAndUnknownCallsPassEveryGroup) {
    // clang-format off
    const LineTranslator groups[] = {
        DispatchMathFunctions,    DispatchStringFunctions,   DispatchSystemFunctions,
        DispatchMemoryFunctions,  DispatchParameterFunctions, DispatchWindowFunctions,
        DispatchControlFunctions, DispatchDialogFunctions,   DispatchFileFunctions,
        DispatchDatabaseFunctions, DispatchCreateFunctions,
    };
    // clang-format on
    const std::string literal = std::string(StringPlaceholderOpen) + "1" + StringPlaceholderClose;
    // An unknown call, a protected literal and an empty line are the inputs that no group may
    // alter, drop or turn into something else.
    const std::string lines[] = {
        "x = zzunknown(a,b)",
        "print " + literal,
        "",
    };
    for (LineTranslator group : groups) {
        for (const std::string& line : lines) EXPECT_EQ(TranslatedText(group, line), line);
    }
}

TEST(FunctionDispatch, EveryCallTextIsOneNameAndItsParenthesis) {
    std::set<std::string> seen;
    const int32_t count = CountFunctionCallTexts();
    // With an empty table the loop would run zero times and the test would pass without checking
    // anything, so it stops here instead.
    ASSERT_GT(count, 0);
    for (int32_t i = 0; i < count; ++i) {
        const std::string text = GetFunctionCallText(i);
        // The first parenthesis must also be the last character: in "equ(" it is found at 3 and
        // the size is 4. The size check rules out a lone parenthesis. Only pi() is listed with
        // both, as it takes no arguments.
        const bool shaped =
            text == "pi()" || (text.size() > 1 && text.back() == '(' && text.find('(') == text.size() - 1);
        EXPECT_TRUE(shaped) << text;
        // Each function is translated by exactly one group.
        EXPECT_TRUE(seen.insert(text).second) << text << " is listed twice";
    }
    // One past the last index gives null, which marks the end of the table.
    EXPECT_EQ(GetFunctionCallText(count), nullptr);
}

// A three-argument test member: "f3(a,b,c)" becomes "<a|b|c>".
void BuildAngles(const std::string_view* arguments, std::string& out) {
    out += '<';
    out += arguments[0];
    out += '|';
    out += arguments[1];
    out += '|';
    out += arguments[2];
    out += '>';
}

char* ExpandF3(const char* line) { return ExpandFunctionCalls(line, "f3(", 3, BuildAngles); }

TEST(ExpansionHead, CutsTheArgumentsOfEveryCallThatIsNoNameTail) {
    // Only commas at the call's own level separate arguments: in f3(g(1,2),h[3,4],c) those within
    // parentheses and square brackets stay, which leaves three. A letter or a % directly before
    // f3( makes it the tail of another name, while a dot, an operator or a parenthesis does not.
    const Case cases[] = {
        {"y = f3(a,b,c)", "y = <a|b|c>"},
        {"f3(a,b,c)+f3(d,e,f)", "<a|b|c>+<d|e|f>"},
        {"f3(g(1,2),h[3,4],c)", "<g(1,2)|h[3,4]|c>"},
        {"f3(f3(1,2,3),b,f3(4,5,6))", "<<1|2|3>|b|<4|5|6>>"},
        {"myf3(1,2,3)+f3(a,b,c)", "myf3(1,2,3)+<a|b|c>"},
        {"x%f3(1,2,3)", "x%f3(1,2,3)"},
        {"obj.f3(a,b,c)", "obj.<a|b|c>"},
        {"(f3(a,b,c))", "(<a|b|c>)"},
        {"y = af3(1) + bf3(2)", "y = af3(1) + bf3(2)"},
        {"x = 1", "x = 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslatedText(ExpandF3, c.in), c.out) << c.in;
    }
}

// Filling a short call with empty arguments gave "F(a,)" and cutting a long
// one lost its ")": such a statement stays as written and is named once.
TEST(ExpansionHead, CallWithOtherArgumentCountsOrUnclosedStaysAndIsNamed) {
    // One bad call holds back the whole statement: in the last entry f3(1,2,3) is complete, but it
    // stays unexpanded because f3(4) is short. A partly translated line would no longer match what
    // the warning quotes.
    const char* const lines[] = {
        "f3(a)+b", "f3()", "x = f3(a,b", "x = f3(", "f3(a,b,c,d)", "y = f3(1,2,3) + f3(4)",
    };
    for (const char* line : lines) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(ExpandF3, line), line);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(std::string("\"") + line + "\""), std::string::npos) << line << ": " << warning;
        // Equal first and last positions mean the message does not occur twice, so passes over
        // nested or repeated calls must not each report the line again.
        EXPECT_EQ(warning.find("bleibt unübersetzt"), warning.rfind("bleibt unübersetzt")) << warning;
    }
}

// An argument left out before others gave "PV()", "_L()" or a cast of
// nothing; two arguments of if( are neither the statement nor the function.
// Each such statement stays as written and is named once.
TEST(ExpansionHead, EmptyArgumentBeforeOthersStaysAndIsNamed) {
    // The translator is part of the row because the rule has to hold for each of these functions,
    // not only for the shared expander.
    struct Row {
        LineTranslator translate;
        const char* in;
    };
    // Counting commas is not enough: f3(a,,c) has the right number of arguments, but the second is
    // empty while a third follows.
    const Row rows[] = {
        {ExpandF3, "f3(a,,c)"},
        {TranslateSET, "n = set(a,,b)"},
        {TranslateNEW, "o=new(foo,,b)"},
        {TranslateCALL, "n = call(p,,x)"},
        {TranslateEXTERNAL, "n = external(d,f,,x)"},
        {TranslateSENDMESSAGE, "n = sendmessage(h,12,,0)"},
        {TranslateSELECTSTRING, "n = selectstring(lb,,s)"},
        {TranslateIF_func, "n = if(a,,2)"},
        {TranslateIF_func, "n = if(a,1)"},
    };
    for (const Row& r : rows) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(r.translate, r.in), r.in);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(std::string("\"") + r.in + "\""), std::string::npos) << r.in << ": " << warning;
        EXPECT_EQ(warning.find("bleibt unübersetzt"), warning.rfind("bleibt unübersetzt")) << r.in << ": " << warning;
    }
}

// A three-argument member whose last argument may be left out.
char* ExpandF3Optional(const char* line) { return ExpandFunctionCalls(line, "f3(", 2, 3, BuildAngles); }

TEST(ExpansionHead, ArgumentsBeyondTheMinimumMayBeLeftOut) {
    // For f3(a,b) the third view is empty, so nothing stands between the last bar and the closing
    // bracket.
    const Case cases[] = {
        {"f3(a,b)", "<a|b|>"},
        {"f3(a,b,c)", "<a|b|c>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranslatedText(ExpandF3Optional, c.in), c.out) << c.in;
    }
}

// Translators that check their calls, with calls a user may write wrong.
TEST(ExpansionHead, MembersRefuseShortAndUnclosedCalls) {
    struct Refusal {
        LineTranslator translate;
        const char* line;
    };
    // Two kinds of mistake are mixed here. In "y& = long(p#)" the offset is missing, while "f =
    // lt$(a,b" has both arguments but never closes. Calls such as not() and str$() are refused
    // because an empty argument list does not count as one argument.
    const Refusal refusals[] = {
        {TranslateLONG, "y& = long(p#)"},
        {TranslateLONG, "y& = long(p#,4"},
        {TranslateWORD, "w% = word(p#)"},
        {TranslateBYTE, "b% = byte(p#)"},
        {TranslateFLOAT, "f! = float(p#) * 2"},
        {TranslateSTRING, "s$ = string$(p#)"},
        {TranslateSTRINGW, "s$ = stringw$(p#)"},
        {TranslateCHAR, "s$ = char$(p#,0)"},
        {TranslateDOUBLE, "x! = double(p#)"},
        {TranslateSINGLE, "x! = single(p#,0"},
        {TranslateTESTBIT, "if testbit(a%)"},
        {TranslateADDR, "a& = addr(x%"},
        {TranslateADDR, "a& = addr()"},
        {TranslateEQU, "x = equ(a)"},
        {TranslateMOD, "x = mod(a)"},
        {TranslateNOT, "x = not()"},
        {TranslateADD_str, "s = add$(a)"},
        {TranslateFORMAT, "s = format$(f,x"},
        {TranslateSTR, "s = str$()"},
        {TranslateEQU_str, "f = equ$(a)"},
        {TranslateLT_str, "f = lt$(a,b"},
    };
    // The capture starts anew for each row, so a warning can only belong to the line being tested.
    // GoogleTest allows one stderr capture at a time, so it must be ended before the next row
    // begins.
    for (const Refusal& r : refusals) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(r.translate, r.line), r.line);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(r.line), std::string::npos) << r.line << ": " << warning;
    }
    // rnd() is a call of its own: the floating-point random number.
    EXPECT_EQ(TranslatedText(TranslateRND, "x = rnd()"), "x = Random()");
}

// Ignores its argument pointer, since a call expanded with a count of zero has nothing to read
// there.
void BuildNothing(const std::string_view*, std::string& out) { out += "G"; }

TEST(ExpansionHead, CallWithoutArgumentsIsCutToItsParenthesis) {
    // Here the empty parentheses are the correct form, unlike f3() above. The replacement covers
    // the name and both parentheses, so nothing of "()" is left behind the G.
    const auto expand = [](const char* line) { return ExpandFunctionCalls(line, "g(", 0, BuildNothing); };
    EXPECT_EQ(TranslatedText(expand, "x = g() + g()"), "x = G + G");
}

TEST(RenameHead, RenamesCallsAndRegistersWhenTheCallTextOccurs) {
    struct RenameCase {
        const char* in;
        const char* out;
        bool registers;
    };
    // Text and registration can differ: "myzfoo(a)" contains "zfoo(" and registers the pair
    // although it is not renamed, whereas "x = zfoo" has no parenthesis, is no call and does
    // neither.
    const RenameCase cases[] = {
        {"x = zfoo(a) + zfoo(zfoo(b))", "x = Zfoo(a) + Zfoo(Zfoo(b))", true},
        {"x = obj.zfoo(a)", "x = obj.Zfoo(a)", true},
        // A name tail is kept, but the call text was there.
        {"x = myzfoo(a)", "x = myzfoo(a)", true},
        {"x = zfoo", "x = zfoo", false},
    };
    const auto rename = [](const char* line) {
        return RenameFunctionCalls(line, "zfoo(", "Zfoo(", "\"pzfoo.h\"", "plibzfoo.lib");
    };
    for (const RenameCase& c : cases) {
        // Both lists are global, so leftovers from the row before would make the last row, which
        // expects no entry, fail.
        ClearNeededHeaders();
        ClearNeededLibs();
        EXPECT_EQ(TranslatedText(rename, c.in), c.out) << c.in;
        EXPECT_EQ(FindNeededHeader("\"pzfoo.h\"") != nullptr, c.registers) << c.in;
        EXPECT_EQ(FindNeededLib("plibzfoo.lib") != nullptr, c.registers) << c.in;
    }
    ClearNeededHeaders();
    ClearNeededLibs();
}

TEST(CastArgument, CastReachesTheWholeArgument) {
    const std::string literal = std::string(StringPlaceholderOpen) + "2" + StringPlaceholderClose;
    const std::string arrow = std::string("p") + ArrowMarker + "x";
    struct CastCase {
        std::string argument;
        std::string out;
    };
    // A single operand takes the cast directly, even with operators inside its brackets, as in a[i
    // + 1]. An operator outside brackets needs a pair of parentheses, or the cast would reach only
    // the first operand. The text (a) + (b) starts and ends with parentheses that do not belong
    // together, so it is wrapped too. The unbalanced f(a)) is wrapped as it stands, and an empty
    // argument leaves the cast alone.
    const CastCase cases[] = {
        {"h", "(HWND)h"},
        {"nHwnd", "(HWND)nHwnd"},
        {"12", "(HWND)12"},
        {"h%", "(HWND)h%"},
        {"obj.h", "(HWND)obj.h"},
        {"f(a,b)", "(HWND)f(a,b)"},
        {"a[i + 1]", "(HWND)a[i + 1]"},
        {"(long)h", "(HWND)(long)h"},
        {"(h + 1)", "(HWND)(h + 1)"},
        {literal, "(HWND)" + literal},
        {arrow, "(HWND)" + arrow},
        {"h + 1", "(HWND)(h + 1)"},
        {"(a) + (b)", "(HWND)((a) + (b))"},
        {"f(a) * 2", "(HWND)(f(a) * 2)"},
        {"-h", "(HWND)(-h)"},
        {"a*b", "(HWND)(a*b)"},
        {"a ? b : c", "(HWND)(a ? b : c)"},
        {"f(a))", "(HWND)(f(a)))"},
        {"", "(HWND)"},
    };
    for (const CastCase& c : cases) {
        std::string out;
        // The result is appended to what the string already holds, so each case starts with a
        // fresh one.
        AppendCastArgument(out, "(HWND)", c.argument);
        EXPECT_EQ(out, c.out) << c.argument;
    }
}

}  // namespace

}  // namespace function_dispatch_test
