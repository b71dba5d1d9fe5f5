#include <gtest/gtest.h>

#include <string>

#include "engine/symbol_tables.h"
#include "engine/markers.h"
#include "support/translation_cases.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace call_sites_test {

namespace {

// "{1}" stands for the placeholder of literal 1, "{lp}" for the marker that
// passes a literal as a character pointer.
std::string Spelt(const std::string& text) {
    const std::string open = StringPlaceholderOpen, close = StringPlaceholderClose;
    return ReplacedAll(text, {{"{1}", open + "1" + close}, {"{2}", open + "2" + close}, {"{lp}", LpStringMarker}});
}

class CallSites : public EngineTest {
protected:
    // Clearing first keeps out names that another test may have left behind. The macros are
    // entered in capitals although the lines below call them in lower case.
    void SetUp() override {
        ClearMacroNames();
        ClearExternalFunctionNames();
        AddMacroName("MAX%");
        AddMacroName("AREA.OF!");
        AddExternalFunctionName("msgbox");
    }
    void TearDown() override {
        ClearMacroNames();
        ClearExternalFunctionNames();
    }
};

// The type sign becomes part of the generated name, "%" as Int and "!" as Dbl, and a "." becomes
// "_": AREA.OF! gives P_AREA_OF_Dbl_. A name without "(" is no call, and neither is one that ends
// a longer word, like "amax%". A line that starts with def, in either case, defines the macro and
// must keep its name.
TEST_F(CallSites, MacroCallsBecomeTheirGeneratedMacros) {
    // clang-format off
    const TranslatorCase cases[] = {
        {TranslateMacroCalls, "x = max%(a,b) + def_max%(c)", "x = P_MAX_Int_(a,b) + def_max%(c)"},
        {TranslateMacroCalls, "max%(max%(1,2),3)", "P_MAX_Int_(P_MAX_Int_(1,2),3)"},
        {TranslateMacroCalls, "y! = area.of!(2.5)", "y! = P_AREA_OF_Dbl_(2.5)"},
        {TranslateMacroCalls, "def max%(2) if(gt(%(1),%(2)),%(1),%(2))",
         "def max%(2) if(gt(%(1),%(2)),%(1),%(2))"},
        {TranslateMacroCalls, "DEF max%(2) 0", "DEF max%(2) 0"},
        {TranslateMacroCalls, "x = amax%(1)", "x = amax%(1)"},
        {TranslateMacroCalls, "x = max%", "x = max%"},
    };
    // clang-format on
    ExpectTranslations(cases, {Spelt, Spelt});
}

TEST_F(CallSites, ExternalCallsGetTheirPrefixAndStringArgumentsMarked) {
    // A literal that is the whole argument just gets the pointer marker in front. Once it is part
    // of an expression, as in "{1}+x$", the marker would cover only the literal, so the whole
    // argument is wrapped in (p_ptr)Addr() instead. Names behind a "." or inside a longer word are
    // left alone, as is the DEF line that declares the function.
    const TranslatorCase cases[] = {
        {TranslateExtFuncCalls, "r=msgbox(0,{1},{2},0)", "r=Ext_msgbox(0,{lp}{1},{lp}{2},0)"},
        {TranslateExtFuncCalls, "r=msgbox(0, {1})", "r=Ext_msgbox(0, {lp}{1})"},
        {TranslateExtFuncCalls, "obj.msgbox(1)", "obj.msgbox(1)"},
        {TranslateExtFuncCalls, "x=msgbox(1)+msgbox(2)", "x=Ext_msgbox(1)+Ext_msgbox(2)"},
        {TranslateExtFuncCalls, "x=msgbox(msgbox({1}))", "x=Ext_msgbox(Ext_msgbox({lp}{1}))"},
        {TranslateExtFuncCalls, "r=msgbox(0,{1}+x$)", "r=Ext_msgbox(0,(p_ptr)Addr({1}+x$))"},
        {TranslateExtFuncCalls, "r=mymsgbox(0)", "r=mymsgbox(0)"},
        {TranslateExtFuncCalls, "def msgbox(4) !\"user32\",\"MessageBoxA\"",
         "def msgbox(4) !\"user32\",\"MessageBoxA\""},
        {TranslateExtFuncCalls, "r=msgbox()", "r=Ext_msgbox()"},
    };
    ExpectTranslations(cases, {Spelt, Spelt});
}

TEST_F(CallSites, LowerCaseCallsLeftOverAreImported) {
    // The second argument of CallImport is the number of arguments that follow: "foo(1,y)" gives
    // 2, "bar()" gives 0. Each of them is wrapped in _L(), except a literal standing alone, which
    // gets the pointer marker; a literal inside an expression goes through Addr() first. Names
    // beginning with a capital, like Len and Proc_x, stay, and so do control words and C names
    // such as sizeof and memset. In "g(g(g(1],2)" the "]" ends the innermost call, whose own ")"
    // is written before it.
    const TranslatorCase cases[] = {
        {TranslateImportCalls, "x = foo(1,y)", "x = CallImport(_I(\"foo\"),2,_L(1),_L(y))"},
        {TranslateImportCalls, "bar()", "CallImport(_I(\"bar\"),0)"},
        {TranslateImportCalls, "y = f (a)", "y = CallImport(_I(\"f\"),1,_L(a))"},
        {TranslateImportCalls, "g(h(1))", "CallImport(_I(\"g\"),1,_L(CallImport(_I(\"h\"),1,_L(1))))"},
        {TranslateImportCalls, "p(0,{1},{1}+x)", "CallImport(_I(\"p\"),3,_L(0),{lp}{1},_L(Addr({1}+x)))"},
        {TranslateImportCalls, "n = Len(s) + Proc_x(2)", "n = Len(s) + Proc_x(2)"},
        {TranslateImportCalls, "if (a)", "if (a)"},
        {TranslateImportCalls, "while (b)", "while (b)"},
        {TranslateImportCalls, "for (i=0;i<3;i++)", "for (i=0;i<3;i++)"},
        {TranslateImportCalls, "n = sizeof(x) + int(a)", "n = sizeof(x) + int(a)"},
        {TranslateImportCalls, "memset(p,0,4)", "memset(p,0,4)"},
        {TranslateImportCalls, "x = !(a) && (b)", "x = !(a) && (b)"},
        {TranslateImportCalls, "x = a ? (b) : c", "x = a ? (b) : c"},
        {TranslateImportCalls, "nA = nB + 1", "nA = nB + 1"},
        // Texts passed over in front of a call do not hide it.
        {TranslateImportCalls, "if (foo(1))", "if (CallImport(_I(\"foo\"),1,_L(1)))"},
        {TranslateImportCalls, "n = Len(s) + bar(2)", "n = Len(s) + CallImport(_I(\"bar\"),1,_L(2))"},
        {TranslateImportCalls, "x = foo(1) // c", "x = CallImport(_I(\"foo\"),1,_L(1)) // c"},
        // Generated lower-case words and DEF parameters are no calls.
        {TranslateImportCalls, "nF = not (sS == sT)", "nF = not (sS == sT)"},
        {TranslateImportCalls, "nX = nA xor (nB)", "nX = nA xor (nB)"},
        {TranslateImportCalls, "(%(1) * 2 + %(2))", "(%(1) * 2 + %(2))"},
        {TranslateImportCalls, "x = foo(1", "x = CallImport(_I(\"foo\"),1,_L(1))"},
        // An argument left out before others: the call stays as written,
        // calls inside it are imported.
        {TranslateImportCalls, "x = foo(a,,h(1))", "x = foo(a,,CallImport(_I(\"h\"),1,_L(1)))"},
        {TranslateImportCalls, "x = foo(,b) // c", "x = foo(,b) // c"},
        // Left open: the ")" each call adds at the end close the ones inside.
        {TranslateImportCalls, "x = g(g(g(g(g(g(",
         "x = CallImport(_I(\"g\"),1,_L(CallImport(_I(\"g\"),1,_L(CallImport(_I(\"g\"),1,_L(CallImport(_I(\"g\"),1,"
         "_L(CallImport(_I(\"g\"),1,_L(CallImport(_I(\"g\"),0)))))))"},
        {TranslateImportCalls, "x = g(h(1),{1}+g(0,g(",
         "x = CallImport(_I(\"g\"),2,_L(CallImport(_I(\"h\"),1,_L(1))),_L(Addr({1}+CallImport(_I(\"g\"),2,_L(0),"
         "_L(CallImport(_I(\"g\"),0))))"},
        {TranslateImportCalls, "x = g(g({1}", "x = CallImport(_I(\"g\"),1,_L(CallImport(_I(\"g\"),1,{lp}{1}))"},
        // Closed calls inside one left open.
        {TranslateImportCalls, "x = g(g(g(1)),h({1}),{2}+k(b),g(",
         "x = CallImport(_I(\"g\"),4,_L(CallImport(_I(\"g\"),1,_L(CallImport(_I(\"g\"),1,_L(1))))),"
         "_L(CallImport(_I(\"h\"),1,{lp}{1})),_L(Addr({2}+CallImport(_I(\"k\"),1,_L(b)))),_L(CallImport(_I(\"g\"),0))"},
        {TranslateImportCalls, "x = g(g(g(1],2),h(,1),g(",
         "x = CallImport(_I(\"g\"),3,_L(CallImport(_I(\"g\"),2,_L(CallImport(_I(\"g\"),1,_L(1))]),_L(2))),_L(h(,1)),"
         "_L(CallImport(_I(\"g\"),0))"},
    };
    // Spelt is given twice, once for the input and once for the expected text.
    ExpectTranslations(cases, {Spelt, Spelt});
}

// Thousands of levels, most of them closed, inside calls left open (the
// ")" after the innermost argument as in the procedure calls' case).
TEST_F(CallSites, DeepClosedImportCallsInsideOpenOnes) {
    const auto repeated = [](const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += text;
        return out;
    };
    // One level of "g(" with a single argument. It opens two parentheses that stay open, one of
    // CallImport and one of _L, so a closed level has to end in two ")".
    const std::string call = "CallImport(_I(\"g\"),1,_L(";
    // In the first case 6000 of the 8000 levels are closed and account for 2 * 6000 ")"; the
    // remainder of that sum belongs to the 2000 levels left open. In the second, all 8000 are
    // closed, giving 16000, and the open "g(" behind them has no argument, so it becomes a
    // complete call with the count 0.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"x = " + repeated("g(", 8000) + "1" + std::string(6000, ')'),
         "x = " + repeated(call, 8000) + "1" + std::string(2 * 6000 + 2667, ')')},
        {"x = " + repeated("g(", 8000) + "1" + std::string(8000, ')') + "+g(",
         "x = " + repeated(call, 8000) + "1" + std::string(2 * 8000, ')') + "+CallImport(_I(\"g\"),0)"},
    };
    for (const auto& c : cases) {
        const std::string out = TranslatedText(TranslateImportCalls, c.in);
        // The texts are too long to be shown whole.
        EXPECT_TRUE(out == c.out) << c.in.substr(0, 40) << " ... gives " << out.size() << " bytes, not "
                                  << c.out.size();
    }
}

}  // namespace

}  // namespace call_sites_test
