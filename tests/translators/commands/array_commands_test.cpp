/*
 * Runs SETSIZE and MAT statements through DispatchDeclarationCommands and compares both the
 * resulting text and LineTranslatedFlag. A translated statement becomes a run-time call and raises
 * the flag, while one that cannot be translated comes back as written with the flag at 0. The flag
 * is global, so both loops clear it before each statement.
 */
#include <gtest/gtest.h>

#include <string>

#include "driver/line_translation.h"
#include "support/translator_test.h"
#include "translators/commands/command_translators.h"

namespace array_commands_test {

namespace {

// Arrays of the main program without declarations in scope.
TEST(ArrayCommands, SetsizeAndMat) {
    struct Case {
        const char* in;
        const char* out;
        int flag;
    };
    // The suffix decides the new name and, for a fill, the element type: a%[] becomes nAA with
    // long, s$[] becomes sAS with p_string. A scalar operand of a matrix operation is wrapped, 2
    // giving _V(2), but an array operand goes in by its new name, n![] giving dAN.
    const Case cases[] = {
        {"setsize a%[],10", "ResizeArray(nAA,10)", 1},
        {"setsize feld$[],n%+1", "ResizeArray(sAFeld,n%+1)", 1},  // the size is the variable pass's
        {"setsize a%[],10,5", "setsize a%[],10,5", 0},            // a surplus argument: told, as written
        {"mat a%[] = 0", "ArrayLoopConst(nAA,long,0)", 1},
        {"mat a%[] = b%[]", "AssignArray(nAA,1,nAB,1)", 1},
        {"mat m![] * 2", "MatrixOperation(dAM,2,Multiply,_V(2))", 1},
        {"mat m![] / n![]", "MatrixOperation(dAM,2,Divide,dAN)", 1},
        {"mat s$[] = t$", "ArrayLoopConst(sAS,p_string,t$)", 1},
        {"mat l&[] + 1", "MatrixOperation(lAL,1,Add,_V(1))", 1},
        {"mat l&[] - x!", "MatrixOperation(lAL,1,Subtract,_V(x!))", 1},
        {"mat a[] = 1", "ArrayLoopConst(a,int,1)", 1},
        {"case 1:mat a%[] = 0", "case 1:ArrayLoopConst(nAA,long,0)", 1},
        {"mat a%[]", "mat a%[]", 0},  // no operator
        {"format a%[] = 0", "format a%[] = 0", 0},
    };
    EngineScope scope;
    for (const Case& c : cases) {
        // A 1 left over from the previous row would hide a translator that fails to set the flag,
        // and would break the rows that expect 0.
        LineTranslatedFlag = 0;
        EXPECT_EQ(TranslatedText(DispatchDeclarationCommands, c.in), c.out) << c.in;
        EXPECT_EQ(LineTranslatedFlag, c.flag) << c.in;
    }
    LineTranslatedFlag = 0;
}

// Without an element type the run-time call would take an empty argument.
TEST(ArrayCommands, IncompleteStatementStaysWithAWarning) {
    // A bare a[] can be filled with a constant, as the test above shows with int, but it cannot be
    // copied or used in a matrix operation.
    const char* lines[] = {"setsize a%[]", "mat a[] = b[]", "mat a[] * 2", "mat a%[] =", "mat = 1"};
    EngineScope scope;
    for (const char* line : lines) {
        LineTranslatedFlag = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TranslatedText(DispatchDeclarationCommands, line), line);
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("bleibt unübersetzt"), std::string::npos) << line;
        EXPECT_EQ(LineTranslatedFlag, 0) << line;
    }
}

}  // namespace

}  // namespace array_commands_test
