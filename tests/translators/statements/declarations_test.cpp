/*
 * Checks what TranslateDECLARE and TranslateVAR make of a declaration and where each part lands:
 * in the returned text, among the globals or in the main stream. In main code a DECLARE switches
 * to the globals section, so resets and array constructions go to the main stream separately;
 * inside a procedure the statement itself carries them. Pass 1 collects names and pass 2 produces
 * code. Whether a name is typed or just assigned depends on the lines before it, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver/line_translation.h"
#include "engine/markers.h"
#include "engine/needed_files.h"
#include "driver/nested_procedures.h"
#include "engine/pointer_list.h"
#include "engine/settings.h"
#include "engine/symbol_tables.h"
#include "engine/text_streams.h"
#include "engine/translation_state.h"
#include "translators/statements/statement_translators.h"
#include "tests/translators/statements/procedure_fixture.h"

namespace declarations_test {

namespace {

// The markers written as {=}, {long}, {DEL} and {bN}, so that expectations
// stay readable.
std::string Readable(std::string text) {
    // A run of blanks is one digit between two markers, so a run of 6 becomes {b6}. Digits outside
    // 2 to 6 stay raw and would show up as a mismatch.
    text =
        ReplacedAll(text, {{DeclarationAssignMarker, "{=}"}, {ProtectedLong, "{long}"}, {DeletedLineMarker, "{DEL}"}});
    for (char digit = '2'; digit <= '6'; ++digit) {
        const std::string run = std::string(BlankRunOpen) + digit + BlankRunClose;
        text = ReplacedAll(text, {{run, std::string("{b") + digit + "}"}});
    }
    return text;
}

class DeclarationsTest : public EngineTest {
protected:
    void SetUp() override {
        engine.globalsStream = &globals;
        engine.mainStream = &main;
        engine.proceduresStream = &procedures;
        Reset();
        Pass2();
    }
    // The end of a translation frees what the new one made.
    void TearDown() override {
        Reset();
        ResetTranslationState(ResetPoint::TranslationDone);
    }
    // Forgets the declared names, but as a static function it cannot touch the read offsets:
    // stream text taken before a reset is not delivered again after it.
    static void Reset() {
        ClearDeclarationState();
        LineTranslatedFlag = 0;
    }
    // Both passes begin in section 1, the main code; InProcedure() moves on to section 2 and
    // therefore has to come after them.
    void Pass1() {
        engine.inTranslatePass = 0;
        engine.SetSection(1);
    }
    void Pass2() {
        engine.inTranslatePass = 1;
        engine.SetSection(1);
    }
    // A procedure head of pass 2 as the procedure translators leave it.
    void InProcedure(const char* key) {
        engine.SetSection(2);
        CurrentProcedureKey = key;
        OutermostProcedureName = key;
        // Pass 2 decides by this set whether a local was declared before. Starting empty makes the
        // first DECLARE write the type; in pass 1 the names collected so far are kept.
        if (engine.inTranslatePass) ProcedureLocalNames[key].clear();
        // These two modes need the list of saved locals, so a test has to set its flag before it
        // calls InProcedure(). An older list is released first, which allows several procedures in
        // one test.
        if (MakeAllGlobal || SupportLocalArrays) {
            FreeSavedLocalsList();
            SavedLocalsList = new PointerList<char>;
        }
    }

    // Lines as they reach the translator: no blanks around ",". Switches back
    // to the main section afterwards, as the engine does.
    std::string Declare(const char* line, int emit = 1) {
        char* result = TranslateDECLARE(line, emit);
        // Read before the switch back, which would hide the section the DECLARE selected.
        // RestoreMainSectionFlag itself stays set for the tests to inspect.
        lastSection = engine.GetSection();
        if (RestoreMainSectionFlag) engine.SetSection(1);
        std::string text = Readable(result);
        FreeString(result);
        return text;
    }
    std::string Var(const char* line) {
        char* result = TranslateVAR(line, 1);
        std::string text = Readable(result);
        FreeString(result);
        return text;
    }
    // What the line chain makes of a construction, as the main stream gets it.
    static std::string Chain(const std::string& construction) {
        // The expected text takes the same way through TranslateLine as the translator's output.
        // The array tests thus pin down which construction is sent, not how the chain spells it.
        std::string text =
            ReplacedAll(construction, {{"{=}", DeclarationAssignMarker}, {"_S(\"\")", EmptyStringGuard}});
        char* out = TranslateLine(text.c_str(), false);
        text = ReplacedAll(Readable(out), {{EmptyStringGuard, "_S(\"\")"}});
        FreeString(out);
        return text + "\n";
    }
    // What a section received since the last call, markers readable.
    static std::string Taken(SectionStream& stream, size_t& read) {
        std::string text = stream.Text().substr(read);
        // The offset counts raw bytes of the stream; the readable text has a different length and
        // could not serve for it.
        read = stream.Text().size();
        return Readable(text);
    }
    std::string TakeGlobals() { return Taken(globals, globalsRead); }
    std::string TakeMain() { return Taken(main, mainRead); }

    SectionStream globals{4096};
    SectionStream main{4096};
    SectionStream procedures{4096};
    size_t globalsRead = 0;
    size_t mainRead = 0;
    uint32_t lastSection = 0;  // the section a DECLARE left selected
};

TEST_F(DeclarationsTest, MainCodeScalarsBecomeGlobals) {
    struct Case {
        const char* in;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"declare a%,b%", "int{b6}nA,nB"},
        {"declare c&,d!,e$,f#,g%",
         "int{b6}nG\n{long}{b4}lC\ndouble{b3}dD\np_string sE\np_ptr{b4}pF"},
        // Blocks keep the type order, items their source order.
        {"declare z$,y%,x$", "int{b6}nY\np_string sZ,sX"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The DECLARE before left its names behind, and a name met again would be reset instead of
        // declared.
        Reset();
        Pass2();
        EXPECT_EQ(Declare(c.in), c.out) << c.in;
        EXPECT_EQ(lastSection, 4u) << c.in;
        EXPECT_EQ(RestoreMainSectionFlag, 1) << c.in;
        EXPECT_EQ(LineTranslatedFlag, 1) << c.in;
        // The declarations are the returned text, for the section just selected; the translator
        // writes nothing to either stream itself.
        EXPECT_EQ(TakeGlobals(), "") << c.in;
        EXPECT_EQ(TakeMain(), "") << c.in;
    }
}

TEST_F(DeclarationsTest, KeywordMustStartAWord) {
    const char* const lines[] = {"undeclare a%", "x.declare a%", "declared a%"};
    for (const char* line : lines) {
        EXPECT_EQ(Declare(line), line);
        EXPECT_EQ(LineTranslatedFlag, 0) << line;
        EXPECT_EQ(Var(line), line);
    }
    // VAR follows the same word rule: "avar" contains the keyword but does not start with it.
    EXPECT_EQ(Var("avar a% = 1"), "avar a% = 1");
    EXPECT_EQ(LineTranslatedFlag, 0);
}

TEST_F(DeclarationsTest, MainCodeRedeclarationResetsInstead) {
    Declare("declare x%,s$,p#");
    // Just y% is new, so it alone is returned for the globals. x% and s$ exist already and get
    // their start values where the program runs, in the main stream; p# gets nothing.
    EXPECT_EQ(Declare("declare x%,s$,p#,y%"), "int{b6}nY");
    // A pointer keeps what it points to; the others are reset in place.
    EXPECT_EQ(TakeMain(), "nX = 0\nsS =_S(\"\")\n\n");
    // With nothing new to declare the line is marked as deleted, though the globals section is
    // still selected.
    EXPECT_EQ(Declare("declare x%"), "{DEL}");
    EXPECT_EQ(lastSection, 4u);
}

TEST_F(DeclarationsTest, OpenCaseBlockClosesInTheMainStream) {
    struct Case {
        const char* in;
        const char* main;  // what the main stream gets, the closing brace last
    };
    // The returned text goes to the globals, so the brace of the CASE block cannot travel with it.
    // It is written to the main stream behind any reset or construction, which stay inside the
    // block, and the flag is cleared so that the block is not closed twice.
    const Case cases[] = {
        {"declare w%", "}\n"},
        {"declare a%[3]", "nAA = IntArray(0L, 3)\n}\n"},
        {"declare x%,y%", "nX = 0\n}\n"},  // x% declared before: reset, then closed
    };
    Declare("declare x%");
    TakeMain();
    for (const Case& c : cases) {
        engine.closePending = 1;
        Declare(c.in);
        EXPECT_EQ(TakeMain(), c.main) << c.in;
        EXPECT_EQ(engine.closePending, 0) << c.in;
    }
    // Inside a procedure the declaration is the block's statement itself.
    InProcedure("Proc_p");
    engine.closePending = 1;
    Declare("declare z%");
    EXPECT_EQ(engine.closePending, 1);
    EXPECT_EQ(TakeMain(), "");
}

TEST_F(DeclarationsTest, ProcedureLocalsDeclareOnceThenAssign) {
    InProcedure("Proc_p");
    EXPECT_EQ(Declare("declare x%"), "int nX{=}0");
    EXPECT_EQ(Declare("declare x%"), "nX{=}0");
    // Typed and plain forms mix by name: x% is known and is just assigned, while y&, s$ and q# are
    // new and bring their types.
    EXPECT_EQ(Declare("declare x%,y&,s$,q#"), "nX{=}0\n{long}lY{=}0L\np_string sS{=}_S(\"\")\np_ptr pQ{=}0L");
    EXPECT_EQ(Declare("declare y&,d!,x%"), "nX{=}0\nlY{=}0L\ndouble dD{=}0.0");
    // Inside a procedure the section stays and nothing lands among the globals.
    EXPECT_EQ(engine.GetSection(), 2u);
    EXPECT_EQ(RestoreMainSectionFlag, 0);
    EXPECT_EQ(TakeGlobals(), "");
}

TEST_F(DeclarationsTest, MakeAllGlobalSavesProcedureVariablesAsGlobals) {
    // Set before InProcedure(), which creates the list of saved locals this mode needs.
    MakeAllGlobal = 1;
    InProcedure("Proc_p");
    EXPECT_EQ(Declare("declare s$"), "sS.empty()");
    EXPECT_EQ(TakeGlobals(), "p_string sS\n");
    EXPECT_EQ(Declare("declare a%,b%,l&,d!,p#"), "nA{=}0\nnB{=}0\nlL{=}0L\ndD{=}0.0\npP{=}0");
    // The names line up because each type is padded to nine columns: "int" gets six blanks,
    // "p_string" one.
    EXPECT_EQ(TakeGlobals(), "int      nA, nB\nlong     lL\ndouble   dD\np_ptr    pP\n");
    // Declared again: reset, but no second global.
    EXPECT_EQ(Declare("declare s$,a%"), "nA{=}0\nsS.empty()");
    EXPECT_EQ(TakeGlobals(), "");
}

TEST_F(DeclarationsTest, MainCodeArraysAreConstructedInTheMainStream) {
    // Brackets with a bound give a fixed array, empty ones the Dynamic form that takes just the
    // start value. The result declares the p_array variables, while the constructions run in the
    // main stream.
    EXPECT_EQ(Declare("declare a%[10],b![]"), "p_array{b2}nAA\np_array{b2}dAB");
    EXPECT_EQ(TakeMain(), Chain("nAA{=}IntArray(0,10)") + Chain("dAB{=}DynamicFloatArray(0.0)"));
    EXPECT_EQ(lastSection, 4u);
    EXPECT_NE(FindArrayDimensions("nAA"), nullptr);

    Reset();
    Pass2();
    // Arrays keep their source order, one line each, whereas scalars are sorted into blocks by
    // type.
    EXPECT_EQ(Declare("declare s$[2,3],p#[4],l&[]"), "p_array{b2}sAS\np_array{b2}pAP\np_array{b2}lAL");
    EXPECT_EQ(TakeMain(), Chain("sAS{=}StringArray(_S(\"\"),2,3)") + Chain("pAP{=}PointerArray(0,4)") +
                              Chain("lAL{=}DynamicLongArray(0)"));
}

TEST_F(DeclarationsTest, RedeclaredGlobalArrayIsFreedAndRebuilt) {
    Declare("declare a%[10]");
    TakeMain();
    struct Case {
        const char* in;
        const char* construction;
    };
    const Case cases[] = {
        {"declare a%[20]", "FreeArray(nAA,false)\nnAA{=}IntArray(0,20)"},
        // The same dimensions again: still rebuilt, never an element write
        // through the array pointer.
        {"declare a%[10]", "FreeArray(nAA,false)\nnAA{=}IntArray(0,10)"},
    };
    for (const Case& c : cases) {
        // The variable is among the globals already, so the declaration itself leaves no line; all
        // the work is in the main stream.
        EXPECT_EQ(Declare(c.in), "{DEL}") << c.in;
        EXPECT_EQ(TakeMain(), Chain(c.construction)) << c.in;
    }
}

TEST_F(DeclarationsTest, ArraysInsideProcedures) {
    InProcedure("Proc_p");
    // The construction stays in the statement: it must assign there.
    EXPECT_EQ(Declare("declare a%[10]"), "nAA{=}IntArray(0,10)");
    EXPECT_EQ(TakeGlobals(), "p_array  nAA\n");
    // a% was built before and is freed first; d! is new and is just constructed. The type p_array
    // lands among the globals even in a procedure, once per name.
    EXPECT_EQ(Declare("declare a%[20],d![]"),
              "FreeArray(nAA,false)\nnAA{=}IntArray(0,20)\ndAD{=}DynamicFloatArray(0.0)");
    EXPECT_EQ(TakeGlobals(), "p_array  dAD\n");
}

TEST_F(DeclarationsTest, ProcedureArrayConstructionAssignsThroughTheChain) {
    InProcedure("Proc_p");
    char* out = TranslateLine("declare a%[10]", true);
    const std::string text = out;
    FreeString(out);
    // The assignment must not come out as a comparison, which would compile and leave the array
    // unbuilt.
    EXPECT_EQ(text.find("=="), std::string::npos) << text;
    EXPECT_EQ(text.rfind("nAA = IntArray(", 0), 0u) << text;
}

TEST_F(DeclarationsTest, LocalArraysAreSavedOnFirstDeclaration) {
    SupportLocalArrays = 1;
    InProcedure("Proc_p");
    // The first DECLARE pushes the array before building the local one. The second frees what the
    // first built and pushes nothing, since the name is already saved.
    EXPECT_EQ(Declare("declare a%[5]"), "PushArray(nAA); nAA{=}LocalIntArray(0,5)");
    EXPECT_EQ(TakeGlobals(), "p_array  nAA\n");
    EXPECT_EQ(Declare("declare a%[5]"), "FreeArray(nAA); nAA{=}LocalIntArray(0,5)");
    EXPECT_EQ(TakeGlobals(), "");
    EXPECT_EQ(Declare("declare s$[],p#[2]"),
              "PushArray(sAS); sAS{=}LocalDynamicStringArray(_S(\"\"))\n"
              "PushArray(pAP); pAP{=}LocalPointerArray(0,2)");
    // An ASSERT, because the next line dereferences the pointer. The entry is looked up as "A" in
    // front of the array's name.
    ASSERT_NE(SavedLocalsList, nullptr);
    EXPECT_NE(FindString(*SavedLocalsList, SavedLocalsList->count, "AnAA"), nullptr);
}

TEST_F(DeclarationsTest, SourceBlanksStayBehindTheDeclaration) {
    // The two blanks taken out of "n + 1" reappear behind the name, so the construction reads n+1
    // and the result ends in two blanks.
    EXPECT_EQ(Declare("declare a%[n + 1]"), "p_array{b2}nAA  ");
    EXPECT_EQ(TakeMain(), Chain("nAA{=}IntArray(0,n+1)"));
}

TEST_F(DeclarationsTest, WordOperatorsInDimensionsKeepTheirBlanks) {
    EXPECT_EQ(Declare("declare a%[n% mod 2]"), "p_array{b2}nAA");
    // Without their blanks the word operators would fuse with their operands into one name such as
    // "nmod2". The two searches name that failure directly before the whole text is compared.
    const std::string built = TakeMain();
    EXPECT_EQ(built.find("mod2"), std::string::npos) << built;
    EXPECT_EQ(built.find("nmod"), std::string::npos) << built;
    EXPECT_EQ(built, Chain("nAA{=}IntArray(0,n% mod 2)"));

    EXPECT_EQ(Var("var b% = a% mod 2,c% = x% and y%"), "nB{=}a% mod 2\nnC{=}x% and y%");
}

TEST_F(DeclarationsTest, NothingDeclaredYieldsNoCode) {
    EXPECT_EQ(Declare("declare "), "{DEL}");
    // An empty declaration still counts as handled, so that no later translator takes the line up.
    EXPECT_EQ(LineTranslatedFlag, 1);
    EXPECT_EQ(Var("var "), "{DEL}");
}

TEST_F(DeclarationsTest, Pass1CollectsNamesOnly) {
    MakeAllGlobal = 1;
    Pass1();
    engine.SetSection(2);
    CurrentProcedureKey = "Proc_p";
    ProcedureParameterNames["Proc_p"] = {"x%"};
    Declare("declare x%,y$,a%[3]", 0);
    Var("var x% = 1,z! = 2");
    // x% is the one parameter among these names and occurs in both lines, hence 2. The global
    // count of nX is 2 for the same reason, while the array a% is not counted at all.
    EXPECT_EQ(ParameterDeclarationCounts["Proc_p"], 2);
    EXPECT_EQ(ProcedureLocalNames["Proc_p"], (std::set<std::string>{"dZ", "nX", "sY"}));
    EXPECT_EQ(GetGlobalDeclarationCount("nX"), 2);
    EXPECT_EQ(GetGlobalDeclarationCount("nAA"), 0);
    EXPECT_EQ(TakeGlobals(), "");
    EXPECT_EQ(TakeMain(), "");

    // Main code of pass 1: names are remembered, the section still switches.
    engine.SetSection(1);
    Declare("declare m%,b%[2]", 0);
    EXPECT_NE(FindDeclaredVariableName("nM"), nullptr);
    // Names are known after pass 1, dimensions are not: those of an array are recorded in pass 2.
    EXPECT_EQ(FindArrayDimensions("nAB"), nullptr);
    EXPECT_EQ(lastSection, 4u);
    EXPECT_EQ(TakeMain(), "");
}

TEST_F(DeclarationsTest, VarInMainCodeAssignsAndDeclaresGlobals) {
    EXPECT_EQ(Var("var a% = 5,b$"), "nA{=}5\nsB{=}_S(\"\")");
    EXPECT_EQ(TakeGlobals(), "int      nA\np_string sB\n");
    // Unlike DECLARE, VAR returns the assignments as the statement and writes the declarations
    // straight to the globals stream, so the section does not change.
    EXPECT_EQ(engine.GetSection(), 1u);
    EXPECT_EQ(LineTranslatedFlag, 1);
    EXPECT_EQ(Var("var a% = 6,l& = 1,d!,p#"), "nA{=}6\nlL{=}1\ndD{=}0.0\npP{=}0L");
    EXPECT_EQ(TakeGlobals(), "long     lL\ndouble   dD\np_ptr    pP\n");
}

TEST_F(DeclarationsTest, VarInProcedures) {
    InProcedure("Proc_p");
    EXPECT_EQ(Var("var a% = 1,s$"), "int nA{=}1\np_string sS{=}_S(\"\")");
    // A second VAR or a DECLARE of the same local assigns.
    EXPECT_EQ(Var("var a% = 2"), "nA{=}2");
    // VAR and DECLARE share one record of the locals, so here DECLARE leaves out the type and
    // resets the value.
    EXPECT_EQ(Declare("declare a%"), "nA{=}0");
    EXPECT_EQ(TakeGlobals(), "");

    Reset();
    MakeAllGlobal = 1;
    Pass2();
    InProcedure("Proc_q");
    // In this mode the procedure gets a bare assignment and the type goes to the globals, once,
    // however often the name is declared.
    EXPECT_EQ(Var("var a% = 1"), "nA{=}1");
    EXPECT_EQ(TakeGlobals(), "int      nA\n");
    EXPECT_EQ(Var("var a% = 2"), "nA{=}2");
    EXPECT_EQ(TakeGlobals(), "");
}

// A local string made from a number takes the number's text, as an
// assignment to it does; a literal stays as it is.
TEST_F(DeclarationsTest, ALocalStringOfANumberTakesItsText) {
    InProcedure("Proc_p");
    const std::string literal = std::string(StringPlaceholderOpen) + "1" + StringPlaceholderClose;
    EXPECT_EQ(Var(("var t$ = w% * 3,u$ = " + literal + ",v$ = x$").c_str()),
              "p_string sT{=}_S(w%*3)\np_string sU{=}" + literal + "\np_string sV{=}_S(x$)");
    // t$ has its type from the line above, so this is a plain assignment, and the number is not
    // wrapped in _S() here.
    EXPECT_EQ(Var("var t$ = 5"), "sT{=}5");
}

}  // namespace

}  // namespace declarations_test
