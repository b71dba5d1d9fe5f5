#include <gtest/gtest.h>

#include <string>

#include "engine/heap_strings.h"
#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/translation_state.h"

namespace line_translation_test {

namespace {

// Test inputs use words that no translator knows ("zz", "a", "b"), so what
// comes out is the chain's own work: normalisation, comments, literals and
// markers, with AddBlanks spacing.
class LineTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRemoveComments = RemoveComments;
        savedUseNewEscapes = UseNewEscapes;
        RemoveComments = 0;
        UseNewEscapes = 0;
        ClearDirectiveSwitches();
        ResetWithStack();
        CurrentWithPrefix[0] = '\0';
    }
    void TearDown() override {
        RemoveComments = savedRemoveComments;
        UseNewEscapes = savedUseNewEscapes;
        ClearDirectiveSwitches();
        ResetWithStack();
        CurrentWithPrefix[0] = '\0';
        LineTranslatedFlag = 0;
    }

    static std::string Translate(const std::string& statement, bool lowerCase = true) {
        char* result = TranslateLine(statement.c_str(), lowerCase);
        std::string text = result;
        FreeString(result);
        return text;
    }

    static std::string Normalise(const std::string& statement, bool lowerCase) {
        char* result = NormaliseStatement(CopyString(statement.c_str(), 4), lowerCase);
        std::string text = result;
        FreeString(result);
        return text;
    }

    int savedRemoveComments = 0;
    int savedUseNewEscapes = 0;
};

struct Case {
    const char* in;
    const char* out;
};

TEST_F(LineTranslationTest, NormalisesBlanksCaseAtSignsAndUmlauts) {
    // clang-format off
    const Case cases[] = {
        {"ZZ   A", "zz a"},
        {"zz\ta", "zz a"},
        {"zz\xA0\xA0" "a", "zz a"},
        {"zz(  a  )", "zz(a)"},
        {"zz ( ( a ) )", "zz ((a))"},
        {"zz a , b", "zz a,b"},
        {"zz a ; b", "zz a;b"},
        {"zz a@b", "zz ab"},
        {"class k = a@b", "class k = a@b"},
        {"struct s = @a", "struct s = @a"},
        {"classes a@b", "classes ab"},
        {"GR\xD6\xDF" "E", "groesse"},          // GRÖßE: lowered before spelling out
        {"\xC4rger \xFC" "ber", "aerger ueber"},  // Ärger über
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Normalise(c.in, true), c.out) << c.in;
    }
}

// The blank behind the keyword survives the operator passes, which take the
// blanks around a sign away: the head is still seen and its comparison made.
TEST_F(LineTranslationTest, ConditionHeadsMayBeginWithASign) {
    const Case cases[] = {
        {"If -1 = a", "if ( - 1 == a)\n{"},
        {"elseif -1 < a", "}\nelse if ( - 1<a)\n{"},
        {"IFNOT +1 > a", "if (!( + 1>a))\n{"},
        {"while -a <> -3", "PushVar(g_lLoop)\nwhile (g_lLoop =  - a != - 3)\n{"},
        {"whilenot -a <= 2", "PushVar(g_lLoop)\nwhile (!(g_lLoop =  - a <= 2))\n{"},
        {"until -a >= -3", "}\n__while (!( - a >= - 3))"},
        {"case -1 = a", "if ( - 1 == a)\n{"},
        {"casenot -a < 0", "if (!( - a<0L))\n{"},
        // PRINT's argument may be a comparison that begins with a sign too.
        {"print -1 < a", "Print( - 1<a, 2)"},
        {"print -a = 3", "Print( - a == 3, 2)"},
        {"print -a, -a > 3", "Print( - a, 0)\nPrint( - a>3, 2)"},
        // A name that only begins like a head is left to the others.
        {"ifnota -1 = a", "ifnota - 1 = a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(c.in), c.out) << c.in;
    }
}

TEST_F(LineTranslationTest, KeepsCaseWhenNotLowerCasing) {
    const Case cases[] = {
        {"ZZ  A", "ZZ A"},
        {"\xC4rger \xE4rger", "\xC4rger aerger"},  // only the small umlauts are spelled out
        {"Class k = a@b", "Class k = ab"},         // the class test reads the text as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normalise(c.in, false), c.out) << c.in;
    }
}

TEST_F(LineTranslationTest, TranslatedLineIsNormalisedAndSpaced) {
    const Case cases[] = {
        {"  ZZ   A  ", "zz a"},
        // An unknown name before "(" is a call of an imported function.
        {"zz ( a , b )", "CallImport(_I(\"zz\"), 2, _L(a), _L(b))"},
        {"zz(  a  )", "CallImport(_I(\"zz\"), 1, _L(a))"},
        // A system variable starting with "%b" is no binary constant
        {"print %bmpx, %bmpy", "Print(g_nBmpX, 0)\nPrint(g_nBmpY, 2)"},
        {"Print %BmpX;%BmpY", "Print(g_nBmpX, 1)\nPrint(g_nBmpY, 2)"},
        {"rem", ""},
        {"REM", ""},
        {"Rem", ""},
        {"remx", "remx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(c.in), c.out) << c.in;
    }
}

TEST_F(LineTranslationTest, CommentsComeBackAsDoubleSlashComments) {
    const Case cases[] = {
        {"rem hello", "// hello"},
        {"REM Hello World", "// Hello World"},  // the comment keeps its case
        {"REM\tHello", "// Hello"},
        {"' Only", "// Only"},
        {"// Only", "// Only"},
        {"zz a ' Note", "zz a // Note"},
        {"zz a' Note", "zz a// Note"},
        {"zz a // Note", "zz a // Note"},
        {"zz a   // Note", "zz a   // Note"},  // the comment brings its own blanks
        {"zz  A  ,  B ' X  Y", "zz a, b // X  Y"},
        {"$B 1", "// $B 1"},  // a directive line becomes a comment line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(c.in), c.out) << c.in;
    }
}

TEST_F(LineTranslationTest, RemoveCommentsDropsEveryComment) {
    RemoveComments = 1;
    const Case cases[] = {
        {"rem hello", DeletedLineMarker},
        {"' hello", DeletedLineMarker},
        {"// hello", DeletedLineMarker},
        {"rem", DeletedLineMarker},
        {"zz a ' Note", "zz a"},
        {"zz a   // Note", "zz a"},
        {"zz a", "zz a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(c.in), c.out) << c.in;
    }
}

TEST_F(LineTranslationTest, LiteralsComeBackInCppFormAndCommentsAsWritten) {
    const std::string pds = ProtectedDoubleSlash;
    struct LiteralCase {
        const char* in;
        std::string out;
    };
    const LiteralCase cases[] = {
        {"zz \"a\", \"b\"", "zz _S(\"a\"), _S(\"b\")"},
        {"ZZ \"Mixed Case\"", "zz _S(\"Mixed Case\")"},
        {"zz \"a  b\"", "zz _S(\"a  b\")"},           // blanks inside a literal stay
        {"zz \"it's\"", "zz _S(\"it's\")"},           // no comment inside a literal
        {"zz \"a//b\"", "zz _S(\"a" + pds + "b\")"},  // nor here
        {"zz \"\xC4@\"", "zz _S(\"\xC4@\")"},
        {"zz \"x\" ' say \"Hi\"", "zz _S(\"x\") // say \"Hi\""},
        // The comment is the user's text: no escape is translated there.
        {"zz \"c:\\new\" ' \"c:\\new\"", "zz _S(\"c:\\rew\") // \"c:\\new\""},
        {"' only \"x\"", "// only \"x\""},
    };
    for (const LiteralCase& c : cases) {
        EXPECT_EQ(Translate(c.in), c.out) << c.in;
    }
}

TEST_F(LineTranslationTest, ResolvesTheChainsOwnMarkers) {
    const std::string arrow = ArrowMarker;
    const std::string guard = ProcedureParenGuard;
    const std::string channel = FileChannelMarker;
    struct MarkerCase {
        std::string in;
        const char* out;
    };
    // Upper-case marker bytes survive only without lower-casing, as they do
    // when a pass writes them.
    const MarkerCase cases[] = {
        {"p" + arrow + "x", "p->x"},
        {"Proc_f" + guard + "(a)", "Proc_f(a)"},
        {"zz " + channel + "a", "zz a"},
        {"_O(_P(a))", "_O((a))"},
        {std::string("zz ") + GotoLabelOpen + "a" + GotoLabelClose, "zz a"},
        {std::string("zz ") + ProcAddrOpen + "a" + ProcAddrClose, "zz a"},
    };
    for (const MarkerCase& c : cases) {
        EXPECT_EQ(Translate(c.in, false), c.out) << c.out;
    }
}

TEST_F(LineTranslationTest, DeletedLineLosesItsComment) {
    const Case cases[] = {
        {"$dll ' the comment", DeletedLineMarker},
        {"with obj // the comment", DeletedLineMarker},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(c.in), c.out) << c.in;
    }
}

// A built-in function's call that its translator told of and left as
// written is no DLL function: the import pass leaves it as well, so that the
// compiler stops at it. The calls beside it are imported still.
TEST_F(LineTranslationTest, ACallToldOfIsNotImportedToo) {
    const Case cases[] = {
        {"zz = if(a, 1)", "zz = if(a, 1)"},
        {"zz = double(b)", "zz = double(b)"},
        {"zz = double(b) + yy(1)", "zz = double(b) + CallImport(_I(\"yy\"), 1, _L(1))"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Translate(c.in), c.out) << c.in;
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("bleibt unübersetzt"), std::string::npos) << c.in << ": " << warning;
    }
}

TEST_F(LineTranslationTest, WithStatementSetsPrefixAndFlag) {
    EXPECT_EQ(Translate("WITH Obj#"), DeletedLineMarker);
    EXPECT_STREQ(CurrentWithPrefix, "obj#");
    EXPECT_EQ(LineTranslatedFlag, 1);
    EXPECT_EQ(Translate("EndWith"), DeletedLineMarker);
    EXPECT_STREQ(CurrentWithPrefix, "");
}

TEST_F(LineTranslationTest, FlagIsClearedInPassTwoOnlyAndLeftAloneInPassOne) {
    LineTranslatedFlag = 1;
    CollectLineInfo("zz a");
    EXPECT_EQ(LineTranslatedFlag, 1);
    EXPECT_EQ(Translate("zz a"), "zz a");
    EXPECT_EQ(LineTranslatedFlag, 0);
}

TEST_F(LineTranslationTest, CallersLiteralListIsBackInForceAfterwards) {
    StringSubstitutionList callerList;
    CurrentStringList = &callerList;
    const char* statements[] = {"zz \"a\"", "zz", "zz \"a\" ' \"b\"", "rem \"x\""};
    for (const char* statement : statements) {
        EXPECT_EQ(Translate(statement).find('\xE7'), std::string::npos) << statement;
        EXPECT_EQ(CurrentStringList, &callerList) << statement;
        CollectLineInfo(statement);
        EXPECT_EQ(CurrentStringList, &callerList) << statement;
    }
    CurrentStringList = nullptr;
}

TEST_F(LineTranslationTest, DirectiveCommentsActInTheirPasses) {
    struct DirectiveCase {
        const char* statement;
        bool pass1Sets;  // pass 1 reads "rem" and "'" comments only
    };
    const DirectiveCase cases[] = {
        {"rem QRVTX: <inline_cpp>", true},
        {"'QRVTX: <inline_cpp>", true},
        {"//QRVTX: <inline_cpp>", false},
    };
    for (const DirectiveCase& c : cases) {
        ClearDirectiveSwitches();
        CollectLineInfo(c.statement);
        EXPECT_EQ(InlineCppFlag, c.pass1Sets ? 1 : 0) << c.statement;
        ClearDirectiveSwitches();
        FreeString(TranslateLine(c.statement, true));
        EXPECT_EQ(InlineCppFlag, 1) << c.statement;
    }
}

}  // namespace

}  // namespace line_translation_test
