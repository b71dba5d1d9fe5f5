/*
 * Checks the translators for drawing statements, first one by one and then through
 * DispatchGraphicsCommands, which picks the translator by keyword. A translated statement becomes
 * a call with the flag at 1, and a malformed one keeps its text and brings a warning. Bare CLS is
 * the odd case: its text changes but the flag stays 0.
 */
#include <gtest/gtest.h>

#include "support/command_cases.h"
#include "translators/commands/command_translators.h"

namespace graphics_commands_test {

namespace {

// The quotes are part of the name that is compared.
constexpr const char* Gdi = "\"pgdi.h\"";

// The argument count decides: MCLS takes two or three, SETPIXEL exactly three. A ";" with nothing
// behind it is no argument and stays after the call, so "orientation 1;" gives "Orientation(1);",
// while "orientation 1;2" has one too many. LINE must not claim "lineto", which has its own
// translator.
TEST(DrawingCommands, BecomeGdiCalls) {
    const CommandCase cases[] = {
        {TranslateSETPIXEL, "setpixel 1,2,rgb(1,2,3)", "SetPixel_prf(1,2,rgb(1,2,3))", 1, Gdi},
        {TranslateUSEFONT, "usefont f,10,0,1,0,0", "UseFont(f,10,0,1,0,0)", 1, Gdi},
        // A surplus argument is told of; the statement stays for the compiler.
        {TranslateDELETEOBJECT, "deleteobject h,x", "deleteobject h,x", 0, nullptr, true},
        {TranslateORIENTATION, "orientation 1;2", "orientation 1;2", 0, nullptr, true},
        {TranslateORIENTATION, "orientation 1;", "Orientation(1);", 1, Gdi},
        {TranslateSETTRUECOLOR, "settruecolor 1", "SetTrueColor(1)", 1, nullptr},
        {TranslateDELETEOBJECT, "x1deleteobject h", "x1deleteobject h", 0, nullptr},
        {TranslateLINE, "lineto 1,2", "lineto 1,2", 0, nullptr},
        {TranslateMCLS, "mcls 100,80", "MCls(100,80)", 1, Gdi},
        {TranslateMCLS, "mcls 100,80,0", "MCls(100,80,0)", 1, Gdi},
        // Missing arguments are named to the user instead of becoming empty ones.
        {TranslateSETPIXEL, "setpixel 5", "setpixel 5", 0, nullptr, true},
        {TranslateUSEFONT, "usefont n", "usefont n", 0, nullptr, true},
        {TranslateSETPIXEL, "setpixel 1,,3", "setpixel 1,,3", 0, nullptr, true},
        {TranslateMOVETO, "moveto f(1,2", "moveto f(1,2", 0, nullptr, true},
        {TranslateMCLS, "mcls 1,2,,x", "mcls 1,2,,x", 0, nullptr, true},
        {TranslateDELETEOBJECT, "deleteobject h,,x", "deleteobject h,,x", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

// A minus at the start of a coordinate is its sign, and the first one behind an operand separates
// the pairs. In "10,- 20 - - 30,40" the first minus belongs to 20, the second separates and the
// third belongs to 30, which gives 10,-20,-30,40. Behind the second pair a minus is plain
// arithmetic again, so "w - 1" becomes "w-1".
TEST(DrawingCommands, CoordinatePairsEndTheirFirstHalfAtTheMinus) {
    const CommandCase cases[] = {
        {TranslateLINE, "line 10,20-30,40", "Line_prf(10,20,30,40)", 1, Gdi},
        {TranslateLINE, "line 10,20 - 30,40", "Line_prf(10,20,30,40)", 1, Gdi},
        {TranslateLINE, "line 10,- 20 - - 30,40", "Line_prf(10,-20,-30,40)", 1, Gdi},
        // The first minus ends y1: a y1 with a minus needs brackets.
        {TranslateRECTANGLE, "rectangle 0,h%-1 - 9,9", "Rectangle_prf(0,h%,1-9,9)", 1, Gdi},
        // A negative first coordinate keeps the keyword apart from its minus.
        {TranslateRECTANGLE, "rectangle - 5,- 5 - 10,10", "Rectangle_prf(-5,-5,10,10)", 1, Gdi},
        {TranslateROUNDRECT, "roundrect 0,0 - 9,9,w - 1,2", "RoundRect_prf(0,0,9,9,w-1,2)", 1, Gdi},
        {TranslateARC, "arc 0,0 - 9,9,1,2,3,4", "Arc_prf(0,0,9,9,1,2,3,4)", 1, Gdi},
        {TranslateCHORD, "chord 0,0 - 9,9,1,2", "chord 0,0 - 9,9,1,2", 0, nullptr, true},
        {TranslateELLIPSE, "ellipse 1,2", "ellipse 1,2", 0, nullptr, true},
    };
    ExpectCommandCases(cases);
}

// Only a whole word that ends the statement counts as bare CLS. It may follow a "case 2:" head,
// which is kept, but in "cls:x" it stands before the colon and is left alone.
TEST(DrawingCommands, ClsWithAndWithoutColour) {
    const CommandCase cases[] = {
        {TranslateCLS, "cls 7", "Cls(7)", 1, nullptr},
        // The bare form leaves the statement to the later lists.
        {TranslateCLS, "cls", "Cls()", 0, nullptr},
        {TranslateCLS, "case 2:cls", "case 2:Cls()", 0, nullptr},
        {TranslateCLS, "cls:x", "cls:x", 0, nullptr},
        {TranslateCLS, "clsx", "clsx", 0, nullptr},
        {TranslateCLS, "cls2 = 1", "cls2 = 1", 0, nullptr},
        {TranslateCLS, "mcls 5,5", "mcls 5,5", 0, nullptr},
    };
    ExpectCommandCases(cases);
}

// Keywords that contain one another must each reach their own translator: "mcls" not CLS,
// "mloadbmp" not LOADBMP, "lineto" not LINE.
TEST(GraphicsKeywordList, HandledStatementsPassUntouched) {
    const CommandCase cases[] = {
        {DispatchGraphicsCommands, "mcls 5,5", "MCls(5,5)", 1, Gdi},
        {DispatchGraphicsCommands, "mloadbmp f", "MLoadBmp(f)", 1, Gdi},
        {DispatchGraphicsCommands, "lineto 1,2", "LineTo_prf(1,2)", 1, Gdi},
    };
    ExpectCommandCases(cases);
    // With the flag at 1 the list returns even "cls" as it came, though CLS would rewrite it. The
    // flag is global, so it is cleared again for later tests.
    LineTranslatedFlag = 1;
    EXPECT_EQ(TranslatedText(DispatchGraphicsCommands, "cls"), "cls");
    LineTranslatedFlag = 0;
}

}  // namespace

}  // namespace graphics_commands_test
