/*
 * Checks the text TranslatePARAMETERS returns for a line, and what it leaves in the name tables
 * and the globals section. Each test starts as if the head of a procedure had just been
 * translated, runs one or more lines and compares the results. State carries over between the
 * lines of a test, so a name declared by one line is only assigned by a later one. Tests that need
 * the first pass, a callback, global declarations or saved arrays change the state before their
 * first line.
 */
#include <string>
#include <vector>

#include "tests/translators/statements/procedure_fixture.h"

namespace procedure_parameters_test {

namespace {

class ProcedureParametersTest : public ProcedureFixture {
protected:
    void SetUp() override {
        // The base resets the state and selects section 1, so the procedure has to be entered
        // after it.
        ProcedureFixture::SetUp();
        EnterProcedure();
    }

    // As the head of 'proc p' leaves the state in pass 2.
    void EnterProcedure() {
        engine.SetSection(2);
        // The key indexes the tables of locals and parameter names; the plain names below serve
        // the callback lookup and the pointer records.
        CurrentProcedureKey = "Proc_p";
        CurrentProcedureName = "p";
        OutermostProcedureName = "p";
    }

    std::vector<std::string> GlobalsLines() const {
        std::vector<std::string> lines;
        std::string line;
        // ReadLine moves the position on itself, so the loop has no step of its own.
        for (size_t position = 0; globals.ReadLine(position, line);) lines.push_back(line);
        return lines;
    }

    std::string Parameters(const char* line) { return Run(TranslatePARAMETERS, line); }
};

TEST_F(ProcedureParametersTest, ArgumentsBecomeTypedLocals) {
    struct Case {
        const char* in;
        std::string out;
    };
    const std::string longType = ProtectedLong;
    // clang-format off
    const Case cases[] = {
        {"parameters a%, b$",
         "int nA" + declare + "IntParam(1)\np_string sB" + declare + "StringParam(2)\n "},
        {"parameters x!,y&,p#",
         "double dX" + declare + "DoubleParam(1)\n" + longType + "lY" + declare + "LongParam(2)\n" +
             "p_ptr pP" + declare + "PointerParam(3)\n "},
        {"parameters x", "int x" + declare + "IntParam(1)\n "},
        // Named twice: assigned twice, declared once.
        {"parameters a%,a%", "int nA" + declare + "IntParam(1)\nnA" + declare + "IntParam(2)\n "},
        {"case 1:parameters a%", "case 1:int nA" + declare + "IntParam(1)\n "},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The name a% comes up in several cases: without the reset the fourth would find nA
        // already declared and lose its "int".
        Reset();
        EnterProcedure();
        EXPECT_EQ(Parameters(c.in), c.out) << c.in;
    }
    EXPECT_EQ(ProcedureLocalNames["Proc_p"].count("nA"), 1u);
    EXPECT_TRUE(GlobalsLines().empty());
}

TEST_F(ProcedureParametersTest, PointerParametersAreRecordedForTheOutermostProcedure) {
    OutermostProcedureName = "outer";
    Parameters("parameters p#,q%");
    // The entry is filed under "outer", not under the current procedure, and keeps the source
    // spelling p# instead of pP. The integer q% is not recorded.
    EXPECT_EQ(ProcedureDeclaredVariables["outer"], std::set<std::string>{"p#"});
}

TEST_F(ProcedureParametersTest, ParameterDeclaredEarlierInTheProcedureIsOnlyAssigned) {
    // The table holds translated names, so nA is the entry that matches a%.
    ProcedureLocalNames["Proc_p"] = {"nA"};
    EXPECT_EQ(Parameters("parameters a%,b%"), "nA" + declare + "IntParam(1)\nint nB" + declare + "IntParam(2)\n ");
}

TEST_F(ProcedureParametersTest, CallbackProcedureReadsIntegersFromTheCallback) {
    AddProcAddrName("p");
    // The position counts over all parameters: s$ still reads number 3 although the two integers
    // come from the callback.
    EXPECT_EQ(Parameters("parameters x&,y%,s$"),
              std::string(ProtectedLong) + "lX" + declare + "GetCallbackParam(n,1)\nint nY" + declare +
                  "GetCallbackParam(n,2)\np_string sS" + declare + "StringParam(3)\n ");
}

TEST_F(ProcedureParametersTest, WithAllGlobalTheParametersAreDeclaredInTheGlobalsSection) {
    MakeAllGlobal = 1;
    EXPECT_EQ(Parameters("parameters a%,b%,p#,l&,d!,s$"),
              "nA" + declare + "IntParam(1)\nnB" + declare + "IntParam(2)\npP" + declare + "PointerParam(3)\nlL" +
                  declare + "LongParam(4)\ndD" + declare + "DoubleParam(5)\nsS" + declare + "StringParam(6)\n ");
    // The lines are grouped by type and not by position: pP is the third parameter but comes last,
    // and nA and nB share one line.
    const std::vector<std::string> expected = {"int      nA, nB", "long     lL", "double   dD", "p_string sS",
                                               "p_ptr    pP"};
    EXPECT_EQ(GlobalsLines(), expected);
    // Already declared globally: no second global line.
    Parameters("parameters a%");
    EXPECT_EQ(GlobalsLines(), expected);
}

TEST_F(ProcedureParametersTest, ArrayParameterIsSavedOnEntryOnce) {
    SupportLocalArrays = 1;
    // An empty list differs from no list at all: only with a list can the array be entered for
    // saving.
    SaveLocals({});
    EXPECT_EQ(Parameters("parameters a%[],b%"),
              "PushArray(nAA,false); nAA" + declare + "ArrayParam(1)\nint nB" + declare + "IntParam(2)\n ");
    EXPECT_EQ(SavedLocals(), "AnAA");
    const ArrayDimensionsRecord* dimensions = FindArrayDimensions("nAA");
    ASSERT_NE(nullptr, dimensions);
    EXPECT_EQ(dimensions->dimensionCount, 0);
    EXPECT_EQ(GlobalsLines(), std::vector<std::string>{"p_array  nAA"});

    // nAA is on the list by now, so the array is freed instead of pushed again, and neither the
    // list nor the globals section grows.
    EXPECT_EQ(Parameters("parameters a%[]"), "FreeArray(nAA,false); nAA" + declare + "ArrayParam(1)\n ");
    EXPECT_EQ(SavedLocals(), "AnAA");
    EXPECT_EQ(GlobalsLines(), std::vector<std::string>{"p_array  nAA"});
}

TEST_F(ProcedureParametersTest, ArrayParameterWithoutSavedLocalsIsOnlyAssigned) {
    // With no list and SupportLocalArrays off, nothing is put before the assignment, yet the array
    // is still declared globally.
    EXPECT_EQ(Parameters("parameters a%[]"), "nAA" + declare + "ArrayParam(1)\n ");
    EXPECT_EQ(GlobalsLines(), std::vector<std::string>{"p_array  nAA"});
}

TEST_F(ProcedureParametersTest, FirstPassRecordsNamesAndGivesNothing) {
    engine.inTranslatePass = 0;
    MakeAllGlobal = 1;
    ParameterDeclarationCounts["Proc_p"] = 0;
    ProcedureLocalNames["Proc_p"] = {"sB"};  // declared before the parameters
    EXPECT_EQ(Parameters("parameters a%,b$,c%[]"), "");
    // Parameter names keep their source spelling while the locals are stored translated; the array
    // c%[] enters neither set.
    EXPECT_EQ(ProcedureParameterNames["Proc_p"], (std::set<std::string>{"a%", "b$"}));
    EXPECT_EQ(ProcedureLocalNames["Proc_p"], (std::set<std::string>{"nA", "sB"}));
    // One for the statement, one for the parameter that is also declared.
    EXPECT_EQ(ParameterDeclarationCounts["Proc_p"], 2);
    // Under MakeAllGlobal this pass only counts the declaration of nA; no line is written to the
    // globals section yet.
    EXPECT_EQ(GetGlobalDeclarationCount("nA"), 1);
    EXPECT_TRUE(GlobalsLines().empty());
}

TEST_F(ProcedureParametersTest, StatementWithoutItemsLosesNothingInFrontOfIt) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Where the keyword is removed, the text before it, such as "x:", has to survive. The last
    // three lines come back exactly as they went in.
    const Case cases[] = {
        {"parameters ;a%", ";a%\n "},
        {"x:parameters ;", "x:;\n "},
        // The blanks around a comma go first, and with them the keyword's.
        {"parameters ,a%", "parameters ,a%"},
        {"parameters", "parameters"},
        {"print 1", "print 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parameters(c.in), c.out) << c.in;
    }
}

}  // namespace

}  // namespace procedure_parameters_test
