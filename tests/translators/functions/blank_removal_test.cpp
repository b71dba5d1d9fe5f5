/*
 * Checks how DeleteBlanksAfterFunctions closes the gap between a function's name and its "(", and
 * when it must leave the gap alone. The tests go from built-in names through the function tables
 * to words that are also statements or operators, and then to names a program defines itself.
 * Those last ones live in global symbol tables, which the fixture empties after each test. The
 * final test calls the forms for a single name directly and settles who frees the string.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/symbol_tables.h"
#include "support/translator_test.h"
#include "translators/functions/function_translators.h"

namespace blank_removal_test {

namespace {

std::string Delete(const std::string& line) { return TranslatedText(DeleteBlanksAfterFunctions, line); }

struct Case {
    const char* in;
    const char* out;
};

class BlankRemovalTest : public ::testing::Test {
protected:
    // A name left in these tables would be joined in later tests too, where the same word may be
    // expected to keep its blank.
    void TearDown() override {
        ClearMacroNames();
        ClearExternalFunctionNames();
        ClearProcedureNames();
    }
};

// A name counts only as a whole word: "xlen (b)" stays because "len" is just its tail, while the
// "." in "obj.len (b)" ends the word before it. Blanks here include the tab and the byte A0, and
// several in a row go at once.
TEST_F(BlankRemovalTest, BuiltinNamesAreJoinedWithTheirParenthesis) {
    // clang-format off
    const Case cases[] = {
        {"a = len (b)", "a = len(b)"},
        {"a = len  (b) + abs (c)", "a = len(b) + abs(c)"},
        {"a = len\t(b)", "a = len(b)"},
        {"a = len\xA0(b)", "a = len(b)"},
        {"len (b)", "len(b)"},
        {"a = (len (b))", "a = (len(b))"},
        {"a = obj.len (b)", "a = obj.len(b)"},
        {"a = xlen (b)", "a = xlen (b)"},        // "len" follows "x"
        {"x = absolute (3)", "x = absolute (3)"},  // no "(" behind "abs"
        {"a = len (len (b))", "a = len(len(b))"},
        {"a = len b", "a = len b"},
        {"x = pi ()", "x = pi()"},
        {"x = div& (a,b)", "x = div&(a,b)"},
        // Names the group tables know beside those of the older list.
        {"c = getchar$ (f)", "c = getchar$(f)"},
        {"n = db (\"x\",1)", "n = db(\"x\",1)"},
        {"a = filename$ (f)", "a = filename$(f)"},
        {"a = filestatus$ (f)", "a = filestatus$(f)"},
        {"a = ftp (1)", "a = ftp(1)"},
        {"a = smtp (1)", "a = smtp(1)"},
        {"a = getline$ (h,1)", "a = getline$(h,1)"},
        {"a = movelisttohandle (h)", "a = movelisttohandle(h)"},
        {"a = stringw$ (m,0)", "a = stringw$(m,0)"},
        // The parameter accessors stay out: "%" is also an operator.
        {"x = a % (b)", "x = a % (b)"},
        {"x = a", "x = a"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(Delete(c.in), c.out) << c.in;
    }
}

TEST_F(BlankRemovalTest, EveryFunctionOfTheGroupTablesIsJoined) {
    // Walking the tables by index covers a function added later without a new row here.
    const int32_t count = CountFunctionCallTexts();
    for (int32_t i = 0; i < count; ++i) {
        const std::string callText = GetFunctionCallText(i);
        // The table text includes the parenthesis, so the name is what stands before the first
        // "(".
        const std::string name = callText.substr(0, callText.find('('));
        // The parameter accessors are operator characters, kept apart.
        if (name.size() == 1) continue;
        // Three arguments make "if" the function; "and" and "or" need two.
        const std::string arguments = name == "if" ? "(a,b,c)" : "(a,b)";
        // The call stands behind "x = " because some names, such as assign or long, are also
        // statements and are treated differently at the start of a line.
        EXPECT_EQ(Delete("x = " + name + " " + arguments), "x = " + name + arguments) << name;
    }
}

TEST_F(BlankRemovalTest, KeywordAndOperatorNamesKeepTheirBlankWhereUsedAsSuch) {
    // Position and argument count decide. Behind an operand, such as ")", "]", a number or "a%",
    // mod and xor are operators and keep the blank; behind "=", "+", "if" or "return" they are
    // functions. "if" needs three arguments to be joined, "and" and "or" exactly two. In "assign
    // (f),a$" the parenthesis holds only part of the arguments, so the statement stays, while
    // "assign (1,2)" encloses them and is joined.
    const Case cases[] = {
        {"if (a > b)", "if (a > b)"},
        {"elseif (a > b)", "elseif (a > b)"},
        {"x = if (c,1,2)", "x = if(c,1,2)"},
        {"if (c,1,2)", "if(c,1,2)"},
        {"while a and (b or c)", "while a and (b or c)"},
        {"x = and (a,b)", "x = and(a,b)"},
        {"x = or (a,b) or (c)", "x = or(a,b) or (c)"},
        {"x = and (a,b,c)", "x = and (a,b,c)"},
        {"x = xor (a,b)", "x = xor(a,b)"},
        // Behind an operand the operator wins: joined, mod would be a call.
        {"x% = (a% + 1) mod (b% - 1)", "x% = (a% + 1) mod (b% - 1)"},
        {"x% = a% mod (2) + b[1] xor (c%) + 7 mod (d%)", "x% = a% mod (2) + b[1] xor (c%) + 7 mod (d%)"},
        {"x& = %hwnd mod (2) + $ff xor (1)", "x& = %hwnd mod (2) + $ff xor (1)"},
        {"x% = &loop mod (2 + 1) + !input xor (1)", "x% = &loop mod (2 + 1) + !input xor (1)"},
        {"x% = &index mod (2) or (1)", "x% = &index mod (2) or (1)"},
        {"x% = a% and (b%,c%)", "x% = a% and (b%,c%)"},
        {"x = mod (a,b) + xor (c,d)", "x = mod(a,b) + xor(c,d)"},
        {"if mod (a%,2)", "if mod(a%,2)"},
        {"return xor (a%,b%)", "return xor(a%,b%)"},
        {"x = long (a#,4)", "x = long(a#,4)"},
        {"x = byte (a#,0) + word (a#,1) + float (a#,2)", "x = byte(a#,0) + word(a#,1) + float(a#,2)"},
        {"long a#,4 = 1", "long a#,4 = 1"},
        {"x = getlong (a#,4)", "x = getlong(a#,4)"},
        {"assign (f),a$", "assign (f),a$"},
        {"assign (1,2)", "assign(1,2)"},
        {"x = assign (a,b)", "x = assign(a,b)"},
        {"x = myassign (a,b)", "x = myassign (a,b)"},
        {"trackmenu (m),1", "trackmenu (m),1"},
        {"x = trackmenu (m,1)", "x = trackmenu(m,1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Delete(c.in), c.out) << c.in;
    }
}

TEST_F(BlankRemovalTest, ProgramNamesAreJoinedFromTheSymbolTables) {
    // The macro is entered in capitals, yet "mymac (1)" has to find it.
    AddProcedureName("myproc", false);
    AddMacroName("MYMAC");
    AddExternalFunctionName("msgbeep");
    // At the start of a statement a procedure's parenthesis may belong to its first argument: in
    // "myproc (a+b)*2,c" it does, and joining would cut the argument list short. With a pair
    // around the whole list, as in "myproc ((a+b)*2,c)", the blank goes.
    const Case cases[] = {
        {"myproc (1,2)", "myproc(1,2)"},
        {"myproc (a+b)*2,c", "myproc (a+b)*2,c"},
        {"myproc ((a+b)*2,c)", "myproc((a+b)*2,c)"},
        {"myproc ()", "myproc ()"},
        {"x = myproc (1)", "x = myproc(1)"},
        {"x = notmyproc (1)", "x = notmyproc (1)"},
        {"x = mymac (1)", "x = mymac(1)"},
        {"msgbeep (0)", "msgbeep(0)"},
        {"x = othermac (1)", "x = othermac (1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Delete(c.in), c.out) << c.in;
    }
}

TEST_F(BlankRemovalTest, NameFormsTakeOverTheirText) {
    // The call takes over the string and returns either that same pointer or a replacement. Only
    // the last result is freed; freeing text as well would release it twice.
    char* text = CopyString("a = len (b)", 4);
    char* same = DeleteBlanksAfterName(text, "mid$");
    EXPECT_EQ(same, text);  // absent: the very same string
    char* joined = DeleteBlanksAfterName(same, "len");
    EXPECT_STREQ(joined, "a = len(b)");
    FreeString(joined);

    // With nothing to join, both forms return the pointer they were given, so one FreeString at
    // the end is enough.
    char* procedure = CopyString("x = 1", 4);
    EXPECT_EQ(DeleteBlanksAfterProcName(procedure, "p"), procedure);
    EXPECT_EQ(DeleteBlanksAfterName(procedure, ""), procedure);
    FreeString(procedure);
}

}  // namespace

}  // namespace blank_removal_test
