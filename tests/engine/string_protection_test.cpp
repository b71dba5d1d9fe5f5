/*
 * Checks the round trip in which the string literals of a source statement are cut out, replaced
 * by numbered placeholders and later put back, either as they were or as C++ string expressions.
 * The placeholder text and the list of literals belong together: a fixture keeps the list between
 * the two steps, so restoring must follow the substitution, or the hand-made entries, that filled
 * it. Further tables cover the clean-up of generated lines: blanks around operators, semicolons,
 * variable references. Expected texts are compared exactly, and global settings and the block
 * stack are shared state that the tests put back or reset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/command_line.h"
#include "engine/cp1252.h"
#include "engine/heap_strings.h"
#include "engine/markers.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "translators/statements/statement_translators.h"

namespace string_protection_test {

namespace {

// Builds a placeholder from the markers themselves, so the expected texts in the tables stay right
// when the marker bytes change.
std::string P(int number) {
    return std::string(StringPlaceholderOpen) + std::to_string(number) + StringPlaceholderClose;
}

// Kept as std::string so that + joins them with the plain literals around them in the tables.
const std::string EQM = EmbeddedQuoteMarker;
const std::string PDS = ProtectedDoubleSlash;

// An entry is the placeholder, one 0xFF byte and the literal with its outer quotes. The 0xFF
// stands in a string of its own, so its hex escape cannot run on into following characters.
std::string Entry(int number, const std::string& literal) { return P(number) + "\xFF" + literal; }

// Copies the entries in list order, so the result stays valid after the fixture deletes the list.
// The iterator reports the end with a null pointer.
std::vector<std::string> Entries(const StringSubstitutionList& list) {
    std::vector<std::string> out;
    PointerListIterator<char> it(list);
    while (const char* entry = it.Next()) out.push_back(entry);
    return out;
}

// Takes over a string from the engine: copies it, then frees it, so the caller must not touch the
// pointer again. The copy ends at the first NUL byte, which is enough because a NUL inside a
// literal appears as an escape in the generated text.
std::string Take(char* text) {
    std::string out(text);
    FreeString(text);
    return out;
}

// Owns one statement's list and puts the settings back that a test changes.
class StringProtection : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a test that stops early does not leave its settings to
    // the next one.
    void TearDown() override {
        DeleteStringList(list);
        UseNewEscapes = savedNewEscapes;
        TheCommandLineOptions.noEscape = savedNoEscape;
        GeneratedBlockStack.Reset();
    }
    // The list is replaced rather than reused because each table row expects its placeholders to
    // count from 1 again.
    void Reset() {
        DeleteStringList(list);
        list = new StringSubstitutionList;
    }
    // Starts with a new list, so entries added by hand before this call are gone. Afterwards the
    // list holds exactly this line's literals, ready for Resubstitute.
    std::string Substitute(const std::string& line, bool checkComment = true) {
        Reset();
        return Take(SubstituteStrings(line.c_str(), list, checkComment));
    }
    // Reads the current list without emptying it, so one substitution can be restored several
    // times in different forms.
    std::string Resubstitute(const std::string& text, bool cppForm, bool escapes) {
        return Take(ReSubstituteStrings(text.c_str(), list, cppForm, escapes));
    }
    // A statement's literals cut out and put back as the translated line's.
    std::string AsCpp(const std::string& line) { return Resubstitute(Substitute(line), true, true); }
    // Bypasses the scan, for tests that need a placeholder between special markers. The caller
    // picks the number, which must match the P(number) in its text, and passes the literal with
    // its quotes.
    void AddEntry(int number, const std::string& literal) {
        list->Append(CopyString(Entry(number, literal).c_str(), 4));
    }

    StringSubstitutionList* list = new StringSubstitutionList;
    // Read while the fixture is constructed, which happens anew for each test and before its body,
    // so these are the values from before the test's own changes.
    const int savedNewEscapes = UseNewEscapes;
    const uint8_t savedNoEscape = TheCommandLineOptions.noEscape;
};

TEST(StringPatterns, AreTheBytesTheScanIsBuiltOn) {
    const unsigned char literal[] = {0x22, 0x5B, 0x5E, 0x22, 0x5D, 0x2A, 0x22};
    const unsigned char beforeQuote[] = {0x28, 0x5B, 0x5E, 0x5C, 0x28, 0x5C, 0x2B, 0x5C, 0x2A, 0x5C,
                                         0x5E, 0x2F, 0x3D, 0x2C, 0x27, 0x3B, 0x3A, 0x3C, 0x3E, 0xFA,
                                         0x2D, 0x5D, 0x7C, 0x3A, 0x5C, 0x5C, 0x2B, 0x29, 0x2B, 0x22};
    // The length is asserted first because memcmp on a shorter pattern would read past its end.
    ASSERT_EQ(std::strlen(StringLiteralPattern), sizeof literal);
    EXPECT_EQ(std::memcmp(StringLiteralPattern, literal, sizeof literal), 0);
    ASSERT_EQ(std::strlen(TextBeforeQuotePattern), sizeof beforeQuote);
    EXPECT_EQ(std::memcmp(TextBeforeQuotePattern, beforeQuote, sizeof beforeQuote), 0);
}

// An inner quote and a touching literal are stored differently. In "say "hi" now" the two inner
// quotes become the embedded quote marker, while "ab""cd" becomes one entry that keeps its middle
// quotes as they are. An unclosed literal gets no entry and stays in the text.
TEST_F(StringProtection, SubstituteReplacesLiteralsByNumberedPlaceholders) {
    struct Case {
        const char* name;
        std::string in;
        // Decides whether a lone quote in a trailing comment may end a literal. For a$ = "x" //
        // note "q, true gives entry "x" and leaves the comment alone; false lets the literal run
        // to the comment's quote, so only q remains behind the placeholder.
        bool checkComment;
        std::string out;
        std::vector<std::string> entries;
    };
    // clang-format off
    const Case cases[] = {
        {"two literals", "print \"a\", \"b\"", true, "print " + P(1) + ", " + P(2),
         {Entry(1, "\"a\""), Entry(2, "\"b\"")}},
        {"inner quotes", "\"say \"hi\" now\"", true, P(1),
         {Entry(1, "\"say " + EQM + "hi" + EQM + " now\"")}},
        {"touching literals join", "x$ = \"ab\"\"cd\"", true, "x$ = " + P(1),
         {Entry(1, "\"ab\"\"cd\"")}},
        {"lone quote in // comment", "a$ = \"x\" // note \"q", true, "a$ = " + P(1) + " // note \"q",
         {Entry(1, "\"x\"")}},
        {"lone quote in // comment, unchecked", "a$ = \"x\" // note \"q", false, "a$ = " + P(1) + "q",
         {Entry(1, "\"x" + EQM + " // note \"")}},
        {"lone quote in ' comment", "print \"x\" 'it\"s", true, "print " + P(1) + " 'it\"s",
         {Entry(1, "\"x\"")}},
        {"lone quote in ' comment, unchecked", "print \"x\" 'it\"s", false, "print " + P(1) + "s",
         {Entry(1, "\"x" + EQM + " 'it\"")}},
        // A comment that ends in ")" may be code after all: the literal runs on.
        {"comment ending in )", "a$ = \"x\" // f(\"q)", true, "a$ = " + P(1) + "q)",
         {Entry(1, "\"x" + EQM + " // f(\"")}},
        {"apostrophe right behind", "x = \"a\"'c\"", true, "x = " + P(1) + "'c\"",
         {Entry(1, "\"a\"")}},
        // A word operator between two literals: each ends at its own quote.
        {"literals around And", "if s$ = \"a\" And \"b\" = t$", true, "if s$ = " + P(1) + " And " + P(2) + " = t$",
         {Entry(1, "\"a\""), Entry(2, "\"b\"")}},
        {"literals around OR, unchecked", "\"a\" OR  \"b\"", false, P(1) + " OR  " + P(2),
         {Entry(1, "\"a\""), Entry(2, "\"b\"")}},
        {"literals around xor", "\"a\"\txor \"b\"", true, P(1) + "\txor " + P(2), {Entry(1, "\"a\""), Entry(2, "\"b\"")}},
        {"literals around Mod", "\"a\" Mod \"b\"", true, P(1) + " Mod " + P(2), {Entry(1, "\"a\""), Entry(2, "\"b\"")}},
        // ... also behind the brackets of the calls that the literal ends.
        {"a call's literal before Or", "if s$ = upper$(\"a\") Or \"B\" = s$", true,
         "if s$ = upper$(" + P(1) + ") Or " + P(2) + " = s$", {Entry(1, "\"a\""), Entry(2, "\"B\"")}},
        {"two calls' literal before and", "f(g(\"a\")) and \"b\"", false, "f(g(" + P(1) + ")) and " + P(2),
         {Entry(1, "\"a\""), Entry(2, "\"b\"")}},
        {"a call's literal before AND, blank inside", "f(\"a\" ) AND \"b\"", true, "f(" + P(1) + " ) AND " + P(2),
         {Entry(1, "\"a\""), Entry(2, "\"b\"")}},
        {"a word that is no operator", "\"a\" Andy \"b\"", true, P(1),
         {Entry(1, "\"a" + EQM + " Andy " + EQM + "b\"")}},
        {"an operator word without blanks", "\"a \"and\" b\"", true, P(1),
         {Entry(1, "\"a " + EQM + "and" + EQM + " b\"")}},
        {"empty literal", "s$ = \"\"", true, "s$ = " + P(1), {Entry(1, "\"\"")}},
        {"no literal", "x = 1", true, "x = 1", {}},
        {"unclosed literal", "print \"abc", true, "print \"abc", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Substitute(c.in, c.checkComment), c.out) << c.name;
        // Must follow the Substitute call, which fills the list for this row.
        EXPECT_EQ(Entries(*list), c.entries) << c.name;
    }
}

// A literal that took in a touching one and then turned out to run on is
// matched again from its opening quote, which ends at the touching one's
// first quote: the join comes apart again.
TEST_F(StringProtection, JoinedLiteralThatRunsOnIsReadAgainFromItsStart) {
    // In the first row "ab""cd" is joined at first, but the text e"f" shows that the literal goes
    // on. Reading again from the start gives "ab" and then "cd"e"f", hence two placeholders with
    // nothing between them.
    struct Case {
        std::string in;
        std::string out;
        std::vector<std::string> entries;
    };
    // clang-format off
    const Case cases[] = {
        {"a$ = \"ab\"\"cd\"e\"f\"", "a$ = " + P(1) + P(2),
         {Entry(1, "\"ab\""), Entry(2, "\"cd" + EQM + "e" + EQM + "f\"")}},
        {"x$ = \"\"\"b\"b\" \"q", "x$ = " + P(1) + P(2) + "q",
         {Entry(1, "\"\""), Entry(2, "\"b" + EQM + "b" + EQM + " \"")}},
        {"p \"a\"b\"c\"d", "p " + P(1) + "d", {Entry(1, "\"a" + EQM + "b" + EQM + "c\"")}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // None of these lines has a comment, so both settings must give the same result.
        for (bool checkComment : {false, true}) {
            EXPECT_EQ(Substitute(c.in, checkComment), c.out) << c.in;
            EXPECT_EQ(Entries(*list), c.entries) << c.in;
        }
    }
}

// A statement of thousands of literals (the scan once started over for each).
TEST_F(StringProtection, ThousandsOfLiteralsAreNumberedInOrder) {
    std::string line = "a$ = ";
    std::string expected = "a$ = ";
    std::string cpp = "a$ = ";
    // Source, placeholder text and C++ text grow side by side. Each literal holds its own number,
    // so an entry that is swapped or lost shows up in the comparison.
    for (int i = 1; i <= 8000; ++i) {
        const std::string literal = "\"" + std::to_string(i) + "\"";
        line += (i > 1 ? "+" : "") + literal;
        expected += (i > 1 ? "+" : "") + P(i);
        // The prefix is made a std::string because two character pointers cannot be added.
        cpp += (i > 1 ? "+" : "") + std::string("_S(") + literal + ")";
    }
    EXPECT_EQ(Substitute(line), expected);
    // Asserted rather than expected, since back() on an empty vector in the next check would be
    // undefined.
    ASSERT_EQ(list->count, 8000);
    EXPECT_EQ(Entries(*list).back(), Entry(8000, "\"8000\""));
    EXPECT_EQ(Resubstitute(expected, false, false), line);
    EXPECT_EQ(Resubstitute(expected, true, true), cpp);
}

TEST_F(StringProtection, SubstituteCompilesItsPatternsWhenNobodyDid) {
    // Drops the compiled patterns first, so that the substitution has to build them itself.
    // Without this call an earlier test could already have compiled them.
    FreeStringRegexps();
    EXPECT_EQ(Substitute("print \"a\""), "print " + P(1));
    EXPECT_NE(StringLiteralRegexp, nullptr);
    EXPECT_NE(TextBeforeQuoteRegexp, nullptr);
}

// With both flags off the restore is the exact inverse of the substitution: no wrapper is added,
// no escape is translated, and embedded quote markers turn back into plain quotes.
TEST_F(StringProtection, PlainRestoreGivesBackTheSourceExactly) {
    const std::string longLiteral(100, 'z');
    std::string many;
    // Makes a line of 10890 characters: ten pieces of 108 and ninety of 109. The \z in each
    // literal must come back as two characters, not as a NUL escape.
    for (int i = 0; i < 100; ++i) many += "\"" + longLiteral + "\\z" + std::to_string(i) + "\" + ";
    const std::string lines[] = {
        "print \"a\", \"b\"",
        "\"say \"hi\" now\"",
        "a$ = \"x\" // note \"q",
        "print \"x\" 'it\"s",
        "x = \"C:\\new\" + \"a\\zb\"",
        "x$ = \"ab\"\"cd\"",
        "s$ = \"\" + \"\"",
        "print \"unclosed",
        "print \"http://x\"",
        "no literal at all",
        many,
    };
    for (const std::string& line : lines) {
        // The setting changes where a literal ends when a comment holds a quote, and so what the
        // list contains, but the restored line must be the same either way.
        for (bool checkComment : {true, false}) {
            std::string substituted = Substitute(line, checkComment);
            EXPECT_EQ(Resubstitute(substituted, false, false), line) << line;
        }
    }
}

TEST_F(StringProtection, LiteralsComeBackInTheFormAsked) {
    // clang-format off
    struct Case { bool cppForm; bool escapes; const char* out; };
    // The two flags act independently: cppForm adds the _S( ) wrapper and escapes translates the
    // content. The change from \n to \r is the old escape rule, so these rows count on the new
    // escapes and noEscape being off at the start.
    const Case cases[] = {
        {false, false, "x = \"C:\\new\""},
        {false, true, "x = \"C:\\rew\""},
        {true, false, "x = _S(\"C:\\new\")"},
        {true, true, "x = _S(\"C:\\rew\")"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string substituted = Substitute("x = \"C:\\new\"");
        EXPECT_EQ(Resubstitute(substituted, c.cppForm, c.escapes), c.out) << c.cppForm << c.escapes;
    }
}

// A null list is allowed: the placeholder stays in the text even with both flags on, and the
// result is a separate string that the caller frees.
TEST_F(StringProtection, WithoutAListTheTextIsCopied) {
    const std::string text = "x = " + P(1);
    EXPECT_EQ(Take(ReSubstituteStrings(text.c_str(), nullptr, true, true)), text);
}

TEST_F(StringProtection, EscapesBecomeCppEscapes) {
    // clang-format off
    struct Case { const char* name; std::string line; bool newEscapes; bool noEscape; std::string out; };
    // A literal with a NUL takes the _SZ form with its length, counted in characters of the value
    // and not of the C++ text. For "a//\zb" that is a, two slashes, NUL and b, so 5; for "x "y"
    // \z" it is 7. The protected double slash counts as two, an escaped quote or \x41 as one.
    const Case cases[] = {
        {"\\n old", "\"C:\\new\"", false, false, "_S(\"C:\\rew\")"},
        {"\\n new", "\"C:\\new\"", true, false, "_S(\"C:\\r\\new\")"},
        {"noescape", "\"C:\\new\"", false, true, "_S(\"C:\\\\new\")"},
        {"noescape new", "\"C:\\new\"", true, true, "_S(\"C:\\\\new\")"},
        {"NUL", "\"a\\zb\"", false, false, "_SZ(\"a\\0b\",3)"},
        {"two NULs", "\"a\\z\\z\"", false, false, "_SZ(\"a\\0\\0\",3)"},
        {"backslash pair", "\"a\\\\b\"", false, false, "_S(\"a\\\\b\")"},
        {"tab", "\"a\\tb\"", false, false, "_S(\"a\\tb\")"},
        {"\\a old", "\"\\a\"", false, false, "_S(\"\\b\")"},
        {"\\a new", "\"\\a\"", true, false, "_S(\"\\a\")"},
        {"quote escape", "\"\\q\"", false, false, "_S(\"\\\"\")"},
        {"unknown escape", "\"\\y\"", false, false, "_S(\"\\\\y\")"},
        {"new escapes", "\"\\r\\f\\b\\x41\"", true, false, "_S(\"\\r\\f\\b\\x41\")"},
        {"new escapes unknown", "\"\\r\\f\\b\\x41\"", false, false, "_S(\"\\\\r\\\\f\\\\b\\\\x41\")"},
        {"//", "\"http://x\"", false, false, "_S(\"http:" + PDS + "x\")"},
        {"inner quotes", "\"say \"hi\" now\"", false, false, "_S(\"say \\\"hi\\\" now\")"},
        {"joined", "\"ab\"\"cd\"", false, false, "_S(\"ab\\\"\\\"cd\")"},
        // A backslash in front of an inner quote is a backslash of its own;
        // the quote is escaped once and the C++ string stays closed.
        {"backslash before quote", "\"a\\\"\"b\"", false, false, "_S(\"a\\\\\\\"\\\"b\")"},
        {"NUL and inner quotes", "\"x \"y\" \\z\"", false, false, "_SZ(\"x \\\"y\\\" \\0\",7)"},
        {"NUL and //", "\"a//\\zb\"", false, false, "_SZ(\"a" + PDS + "\\0b\",5)"},
        {"NUL and \\x", "\"\\x41\\z\"", true, false, "_SZ(\"\\x41\\0\",2)"},
        {"NUL and escaped backslash before x", "\"a\\\\x\\z\"", true, false, "_SZ(\"a\\\\x\\0\",4)"},
        // "\01" would be one octal escape; the NUL is written in full.
        {"NUL before a digit", "\"\\z1\"", false, false, "_SZ(\"\\0001\",2)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Both settings are assigned for every row, so no row inherits them from the one before.
        // noEscape wins over the new escapes: the backslash is doubled with either setting.
        UseNewEscapes = c.newEscapes;
        TheCommandLineOptions.noEscape = c.noEscape;
        EXPECT_EQ(AsCpp(c.line), c.out) << c.name;
    }
}

// With -noescape every backslash of the source is a literal one, every quote
// is escaped once, "//" is protected and the C++ string is well formed.
TEST_F(StringProtection, NoEscapeKeepsBackslashesAndEscapesQuotesOnce) {
    TheCommandLineOptions.noEscape = 1;
    // clang-format off
    struct Case { std::string line; std::string out; };
    // In the second row the content is a, backslash, two quotes, b. The backslash is doubled and
    // each quote gets one backslash of its own, which gives a\\\"\"b. Even \z is plain text here,
    // so no row uses the _SZ form.
    const Case cases[] = {
        {"\"ab\"\"cd\"", "_S(\"ab\\\"\\\"cd\")"},
        {"\"a\\\"\"b\"", "_S(\"a\\\\\\\"\\\"b\")"},
        {"\"C:\\d//\"\"x\"", "_S(\"C:\\\\d" + PDS + "\\\"\\\"x\")"},
        {"\"say \\\"hi\" now\"", "_S(\"say \\\\\\\"hi\\\" now\")"},
        {"\"a\\zb\"", "_S(\"a\\\\zb\")"},
        {"\"x\\\\y\"", "_S(\"x\\\\\\\\y\")"},
        {"\"\\q\\n\"", "_S(\"\\\\q\\\\n\")"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The choice between old and new escapes must make no difference once noEscape is set.
        for (int newEscapes : {0, 1}) {
            UseNewEscapes = newEscapes;
            EXPECT_EQ(AsCpp(c.line), c.out) << c.line << " new escapes " << newEscapes;
        }
    }
    // The plain restore is unaffected.
    EXPECT_EQ(Resubstitute(Substitute("x = \"a\\b\"\"c\""), false, false), "x = \"a\\b\"\"c\"");
}

// The result outgrows its input, because each of the 200 long literals gains the four characters
// of _S( and ). The last literal checks that the end of the text survives as well; its length 4 is
// e, n, d and the NUL.
TEST_F(StringProtection, ManyLongLiteralsComeBackComplete) {
    const std::string body(200, 'q');
    std::string line = "x$ = ";
    std::string expected = "x$ = ";
    for (int i = 0; i < 200; ++i) {
        line += "\"" + body + "\\n\" + ";
        expected += "_S(\"" + body + "\\r\") + ";
    }
    line += "\"end\\z\"";
    expected += "_SZ(\"end\\0\",4)";
    EXPECT_EQ(AsCpp(line), expected);
}

TEST_F(StringProtection, GotoLabelBecomesItsNormalisedText) {
    const std::string open = GotoLabelOpen, close = GotoLabelClose;
    // clang-format off
    struct Case { const char* name; std::vector<std::string> literals; std::string in; std::string out; };
    // Label text loses its quotes, is put in lower case and has its umlauts spelled out: 0xD6
    // becomes oe, 0xDF ss and 0xFC ue. The dot stays at this stage. The string is split after \xDF
    // because the following e would otherwise be read as a further hex digit. A second, different
    // label is left as an ordinary literal between its brackets.
    const Case cases[] = {
        {"label with umlauts", {"\"Gr\xD6\xDF" "e.Ende\""},
         "goto " + open + P(1) + close, "goto groesse.ende"},
        {"every occurrence", {"\"L\xFC\""},
         open + P(1) + close + " " + open + P(1) + close, "lue lue"},
        {"only the first label", {"\"a\"", "\"b\""},
         open + P(1) + close + " " + open + P(2) + close, "a " + open + "_S(\"b\")" + close},
        {"unclosed bracket", {"\"a\""}, "goto " + open + P(1), "goto " + open + "_S(\"a\")"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Reset();
        // Placeholders count from 1, vector indexes from 0.
        for (size_t i = 0; i < c.literals.size(); ++i) AddEntry(int(i) + 1, c.literals[i]);
        EXPECT_EQ(Resubstitute(c.in, true, true), c.out) << c.name;
    }
}

TEST_F(StringProtection, ProcAddrBecomesTheProcedureName) {
    const std::string open = ProcAddrOpen, close = ProcAddrClose;
    // clang-format off
    struct Case { const char* literal; const char* out; };
    // The type character at the end of a name becomes a word between underscores, so names that
    // differ only in it stay distinct: b& gives Proc_b_Lng_ and c$ gives Proc_c_Str_. Dots, minus
    // and plus signs turn into single underscores, and the rest is normalised like a label.
    const Case cases[] = {
        {"\"Z\xE4hler%\"", "Proc_zaehler_Int_"},
        {"\"b&\"", "Proc_b_Lng_"},
        {"\"c$\"", "Proc_c_Str_"},
        {"\"d!\"", "Proc_d_Dbl_"},
        {"\"e#\"", "Proc_e_Ptr_"},
        {"\"f?\"", "Proc_f_Qst_"},
        {"\"x.y-z+w\"", "Proc_x_y_z_w"},
        {"\"plain\"", "Proc_plain"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Reset();
        AddEntry(1, c.literal);
        EXPECT_EQ(Resubstitute("p = " + open + P(1) + close, true, true), std::string("p = ") + c.out) << c.literal;
    }
    // Every bracketed name is resolved, not only the first.
    Reset();
    AddEntry(1, "\"A\"");
    AddEntry(2, "\"B%\"");
    // The first name appears twice to show that an entry can be resolved again after it has been
    // used.
    EXPECT_EQ(Resubstitute(open + P(1) + close + "," + open + P(2) + close + "," + open + P(1) + close, true, true),
              "Proc_a,Proc_b_Int_,Proc_a");
    // An unclosed bracket ends the resolution instead of looping.
    Reset();
    AddEntry(1, "\"A\"");
    // The opening mark stays in the text and the placeholder is restored like any other literal.
    EXPECT_EQ(Resubstitute(open + P(1), true, true), open + "_S(\"A\")");
}

TEST_F(StringProtection, SqlHostVariablesBecomeStringPieces) {
    // Expected names come from the engine's own decoration, so this test checks where variables
    // are spliced in and not how their names are built.
    auto decorated = [](const char* name) { return Take(DecorateVariableName(name, false, false, false)); };
    const std::string open = SqlTextOpen, close = SqlTextClose;
    // The literal is cut at :Name$ and :id%, and the pieces are joined with +. The colon in 10:30
    // and the one at the very end have no name behind them and stay text. :tail% stands outside
    // the brackets and must not be bound.
    AddEntry(1, "\"SELECT * FROM t WHERE name = :Name$ AND id = :id% AND at > 10:30 AND x = :\"");
    const std::string out = Resubstitute("Sql(" + open + P(1) + close + ") :tail%", true, true);
    // A string value is quoted at run time, never spliced between quotes.
    EXPECT_EQ(out, "Sql(_S(\"SELECT * FROM t WHERE name = \")+SQL_Quote(" + decorated("Name$") +
                       ")+_S(\" AND id = \")+_S(" + decorated("id%") + ")+_S(\" AND at > 10:30 AND x = :\")) :tail%");

    // Only a name that starts like one counts: ":1%" is text.
    Reset();
    // An underscore may start a name. The variable ends the literal here, yet an empty _S("")
    // still follows it, so the pieces always begin and end with a string.
    AddEntry(1, "\"x = :1% + :_a%\"");
    EXPECT_EQ(Resubstitute(open + P(1) + close, true, true),
              "_S(\"x = :1% + \")+_S(" + decorated("_a%") + ")+_S(\"\")");

    // Only the first segment is rewritten.
    Reset();
    AddEntry(1, "\":a%\"");
    EXPECT_EQ(Resubstitute(open + P(1) + close + open + P(1) + close, true, true),
              "_S(\"\")+_S(" + decorated("a%") + ")+_S(\"\")" + open + "_S(\":a%\")" + close);

    // Without its closing mark nothing is bound and the mark goes.
    Reset();
    AddEntry(1, "\":a%\"");
    EXPECT_EQ(Resubstitute(open + P(1) + ",:b%", true, true), "_S(\":a%\"),:b%");

    // The brackets are only where SQLEXEC wrote them: a literal that holds
    // the same bytes keeps them, and nothing in it is bound.
    Reset();
    AddEntry(1, "\"x" + open + "y :id% " + close + "\"");
    EXPECT_EQ(Resubstitute("Print(" + P(1) + ",2)", true, true), "Print(_S(\"x" + open + "y :id% " + close + "\"),2)");
    Reset();
    // This literal holds the opening bytes ahead of the real bracket. A search made after the
    // literals were put back would find these first and bind from the wrong place.
    AddEntry(1, "\"x" + open + "y\"");
    AddEntry(2, "\"n=:id%\"");
    EXPECT_EQ(Resubstitute(P(1) + "," + open + P(2) + close, true, true),
              "_S(\"x" + open + "y\"),_S(\"n=\")+_S(" + decorated("id%") + ")+_S(\"\")");
}

TEST_F(StringProtection, CharacterPointerArgumentsAndNestedStringCalls) {
    const std::string lp = LpStringMarker;
    // clang-format off
    struct Case { const char* literal; std::string in; const char* out; };
    // The marker switches the wrapper to _LPS, or to _LPSZ with a length when there is a NUL. A
    // placeholder that already stands in _S( ) gets no second wrapper, only brackets; with a NUL
    // the outer _S gives way to _SZ, which carries the length.
    const Case cases[] = {
        {"\"abc\"", "f(" + lp + P(1) + ")", "f(_LPS(\"abc\"))"},
        {"\"a\\zb\"", "f(" + lp + P(1) + ")", "f(_LPSZ(\"a\\0b\",3))"},
        {"\"a\"", "_S(" + P(1) + ")", "_S((\"a\"))"},
        {"\"a\\zb\"", "_S(" + P(1) + ")", "(_SZ(\"a\\0b\",3))"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Reset();
        AddEntry(1, c.literal);
        EXPECT_EQ(Resubstitute(c.in, true, true), c.out) << c.literal;
    }
}

TEST(StringLists, ClearStringsEmptiesTheList) {
    StringSubstitutionList list;
    list.Append(CopyString("a", 4));
    list.Append(CopyString("b", 4));
    int count = 2;
    // The count is passed by reference and set to zero along with the list, so the two cannot
    // disagree afterwards.
    ClearStrings(list, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    // Deleting a null list must be harmless; the test passes this point only if the call returns.
    DeleteStringList(nullptr);
}

TEST(AddBlanks, SpacesOperatorsOnce) {
    // clang-format off
    struct Case { std::string in; std::string out; };
    // Spacing goes by the operator's text, not its role: a minus sign after = also gets a blank on
    // each side, which leaves two blanks in x =  - 1. The pairs ->, ++, --, // and the comment
    // marks stay closed, and so do single < and >, unlike <= and >=. Marker results are exempt:
    // the address mark becomes & with no blank behind it, and a blank run of 4 becomes exactly
    // four blanks.
    const Case cases[] = {
        {"x==1", "x == 1"},
        {"f(a,b)", "f(a, b)"},
        {"a , b ,c", "a, b, c"},
        {"p->q", "p->q"},
        {"i++", "i++"},
        {"--i", "--i"},
        {"x = -1", "x =  - 1"},
        {"a  +  b", "a + b"},
        {"x=a%b", "x = a % b"},
        {"a&b|c^d", "a & b | c ^ d"},
        {"a||b&&c", "a || b && c"},
        {"x+=1", "x += 1"},
        {"x -= 1", "x -= 1"},
        {"a<=b", "a <= b"},
        {"a>=b", "a >= b"},
        {"a!=b", "a != b"},
        {"a<b", "a<b"},
        // Blanks of every kind beside an operator or comma go, others stay.
        {"\ta\xA0+\tb", "\ta + b"},
        {"x = + y", "x =  + y"},
        {"a , ,b", "a, , b"},
        {"f( a ,b )", "f( a, b )"},
        {"a b", "a b"},
        {"a//b", "a//b"},
        {"/*c*/", "/*c*/"},
        {std::string("p = ") + AddressOfMarker + "x", "p = &x"},
        {std::string("long") + BlankRunOpen + "4" + BlankRunClose + "x", "long    x"},
        {std::string("a") + BlankRunOpen + "2" + BlankRunClose + "b" + BlankRunOpen + "6" + BlankRunClose,
         "a  b      "},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Only the returned pointer is used and freed; the copy passed in belongs to AddBlanks
        // from here on.
        EXPECT_EQ(Take(AddBlanks(CopyString(c.in.c_str(), 4))), c.out) << c.in;
    }
}

TEST(AddBlanks, ReturnsTheSameStringWhenNothingChanges) {
    for (const char* text : {"i++", "abc", "", "p->q"}) {
        char* line = CopyString(text, 4);
        char* result = AddBlanks(line);
        // Compares addresses, not contents: an unchanged line comes back as the same block. It is
        // therefore freed once, through the result.
        EXPECT_EQ(result, line) << text;
        FreeString(result);
    }
}

// Each case is a run of section lines written one after the other.
TEST(AddSemicolon, EndsStatementsAndClosesStructures) {
    // clang-format off
    struct Case { const char* name; std::vector<std::string> in; std::vector<std::string> out; };
    // The answer for a line depends on the lines before it, through the block stack. In "structure
    // in a block" the first } closes the struct and becomes }; while the second closes the if and
    // stays bare. __while marks the end of a do loop and becomes while with a semicolon, whereas a
    // plain while is a loop head and gets none. A label receives the dummy statement 1; and its
    // dots and question marks become underscores.
    const Case cases[] = {
        {"comment keeps its spaces", {"x = 1  // c"}, {"x = 1;  // c"}},
        {"plain", {"x = 1"}, {"x = 1;"}},
        {"trailing spaces", {"f()  "}, {"f();  "}},
        {"already ended", {"x = 1;"}, {"x = 1;"}},
        {"empty", {""}, {""}},
        {"preprocessor", {"#include <x>"}, {"#include <x>"}},
        {"if block", {"if (a)", "{", "x = 1", "}"}, {"if (a)", "{", "x = 1;", "}"}},
        {"if else", {"IF (a)", "{", "}", "else", "{", "}"}, {"IF (a)", "{", "}", "else", "{", "}"}},
        {"while and for", {"while (a)", "for (;;)", "}", "}"}, {"while (a)", "for (;;)", "}", "}"}},
        {"structure", {"struct Point", "{", "long x", "}"}, {"struct Point", "{", "long x;", "};"}},
        {"structure in a block", {"if (a)", "{", "struct P", "{", "}", "}"},
         {"if (a)", "{", "struct P", "{", "};", "}"}},
        {"do loop", {"do", "{", "x = 1", "}", "__while (a)"}, {"do", "{", "x = 1;", "}", "while (a);"}},
        {"do loop with comment", {"do // c", "}", "__while (a) // c"}, {"do // c", "}", "while (a); // c"}},
        // The do-loop leaves the stack as it found it.
        {"structure after a do loop", {"do", "{", "}", "__while (a)", "struct P", "{", "}"},
         {"do", "{", "}", "while (a);", "struct P", "{", "};"}},
        {"label", {"lbl:"}, {"lbl: 1;"}},
        {"label with comment", {"lbl: // c"}, {"lbl: 1; // c"}},
        {"label with dots", {"my.lbl?:"}, {"my_lbl_: 1;"}},
        {"function heads", {"p_variant Proc_X()", "DWORD WINAPI F()", "LRESULT CALLBACK W()"},
         {"p_variant Proc_X()", "DWORD WINAPI F()", "LRESULT CALLBACK W()"}},
        {"dword in lower case is a statement", {"dword x"}, {"dword x;"}},
        {"deleted line", {std::string(DeletedLineMarker) + "// c"}, {std::string(DeletedLineMarker) + "// c"}},
        {"comment line", {"// only"}, {"// only"}},
        {"brace", {"{"}, {"{"}},
        {"} on an empty stack", {"}"}, {"}"}},
        {"protected // in a statement", {"f(_S(\"a" + PDS + "b\"))  // c"}, {"f(_S(\"a//b\"));  // c"}},
        {"protected // without semicolon", {"if (s == _S(\"" + PDS + "\"))"}, {"if (s == _S(\"//\"))"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each row starts with no open block; otherwise a block left from an earlier row could
        // decide how a } is closed here.
        GeneratedBlockStack.Reset();
        // The loop below indexes both vectors by the size of the first, so a row of unequal length
        // must stop here.
        ASSERT_EQ(c.in.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < c.in.size(); ++i) {
            // The lines have to be passed in order, one call each, because every call may push or
            // pop a block.
            EXPECT_EQ(Take(AddSemicolon(c.in[i].c_str())), c.out[i]) << c.name << ", line " << i;
        }
    }
    // There is no fixture here to clean up, so the shared stack is emptied by hand for later
    // tests.
    GeneratedBlockStack.Reset();
}

TEST(ExpandPVars, ReplacesVariableReferencesByTheirCppForm) {
    // Builds the expected text with the two translation steps, system variables first and then the
    // rest. The intermediate string is kept in a variable because it has to be freed separately
    // from the final one.
    auto cpp = [](const char* name) {
        char* sysVars = TranslateSysVars(name);
        std::string out = Take(TranslateVariables(sysVars));
        FreeString(sysVars);
        return out;
    };
    // clang-format off
    struct Case { std::string in; std::string out; };
    // The reference is put in lower case before translation, so Count% is expected as count%. PVAR
    // itself is matched in capitals only, and pvar(x) passes through. Without a closing bracket
    // the name runs to the end of the text, as in f(PVAR(a.
    const Case cases[] = {
        {"int x = 1;", "int x = 1;"},
        {"int x = PVAR(Count%) + PVAR(b$);", "int x = " + cpp("count%") + " + " + cpp("b$") + ";"},
        {"f(PVAR(A[i+1]), 2);", "f(" + cpp("a[i+1]") + ", 2);"},
        {"pvar(x)", "pvar(x)"},
        {"f(PVAR(a", "f(" + cpp("a")},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Take(ExpandPVars(c.in.c_str())), c.out) << c.in;
    }
}

}  // namespace

}  // namespace string_protection_test
