/*
 * The tests feed source lines to the translators of procedure heads, ends, returns and DLL heads,
 * and compare the C text that comes back and the globals left behind. A head sets the procedure
 * key, the section and the method context, and may start a list of saved locals. RETURN and
 * ENDPROC then read the procedure names and that list to choose their closing text, so what a head
 * opens must match what they close. This state outlives a line: tables whose rows must not see
 * each other call Reset first, while tests of numbering and repeated definitions let it build up.
 * Tests of the first pass set inTranslatePass to 0; the others rely on the value the fixture
 * starts with.
 */
#include <cstring>
#include <string>
#include <vector>

#include "driver/line_translation.h"
#include "engine/string_protection.h"
#include "tests/translators/statements/procedure_fixture.h"

namespace procedure_definitions_test {

namespace {

using ProcedureDefinitionsTest = ProcedureFixture;

// Held as std::string so that the tables can join the tags to literals with +, which two plain C
// strings do not allow.
const std::string SubTag = SubProcNameTag;
const std::string ErrorTag = ErrorProcNameTag;
const std::string SubclassTag = SubclassProcNameTag;

// Type characters in a name become words such as _Int_, and ".", "-" and "+" become "_", so that
// the result is a valid C name. Text after the name is kept behind the generated head, as ",x"
// shows. The key is the same C name without the guard that the text carries.
TEST_F(ProcedureDefinitionsTest, HeadsBecomeFunctionsInTheProceduresSection) {
    struct Case {
        std::string in;
        std::string out;
        const char* key;
    };
    // The form of an ordinary procedure, which takes its argument count and a variable list. The
    // tagged procedures take no arguments, so their rows spell out a (void) head that declares n
    // as a local set to 0.
    const std::string body = "(int n, ...)\n{\nBuildStack()\n";
    // clang-format off
    const Case cases[] = {
        {"proc area", "p_variant Proc_area" + guard + body, "Proc_area"},
        {"proc count%", "p_variant Proc_count_Int_" + guard + body, "Proc_count_Int_"},
        {"proc f&$!#?", "p_variant Proc_f_Lng__Str__Dbl__Ptr__Qst_" + guard + body,
         "Proc_f_Lng__Str__Dbl__Ptr__Qst_"},
        {"proc a.b-c+d", "p_variant Proc_a_b_c_d" + guard + body, "Proc_a_b_c_d"},
        {"proc draw ,x", "p_variant Proc_draw" + guard + body + ",x", "Proc_draw"},
        {"case 1:proc late", "case 1:p_variant Proc_late" + guard + body, "Proc_late"},
        {"proc " + ErrorTag, "p_variant Proc_ErrorProc" + guard + "(void)\n{\nint n" + assign + "0\n",
         "Proc_ErrorProc"},
        {"proc " + SubclassTag,
         "LRESULT Proc_SubClassProc" + guard + "(void)\n{\nint n" + assign + "0\n",
         "Proc_SubClassProc"},
        // Sub-procedures declare "n" too: a statement call inside one
        // restores it afterwards.
        {"proc " + SubTag + "_button.click",
         "p_variant SubProc_button_click" + guard + "(void)\n{\nint n" + assign + "0\n",
         "SubProc_button_click"},
        {"proc " + SubTag + "_tick ,1",
         "p_variant SubProc_tick" + guard + "(void)\n{\nint n" + assign + "0\n,1", "SubProc_tick"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Reset();
        // Each row starts in section 1, so finding section 2 afterwards proves that this head made
        // the switch and not the row before it.
        engine.SetSection(1);
        EXPECT_EQ(Run(TranslatePROC, c.in), c.out) << c.in;
        EXPECT_EQ(CurrentProcedureKey, c.key) << c.in;
        EXPECT_EQ(engine.currentSection, 2u) << c.in;
    }
    // The variable argument list of an ordinary head needs <stdarg.h> in the generated C, so
    // translating one must also register that header. The returned text belongs to the caller and
    // is freed here unread.
    Reset();
    FreeString(TranslatePROC("proc area"));
    EXPECT_NE(nullptr, FindNeededHeader("<stdarg.h>"));
}

// The keyword must stand as a whole word at the start of a statement and have a name after it. A
// longer name around it, a dot before it or a place on the right of an assignment rules it out.
// Besides the text, the section, key and name count must stay untouched, since a false head would
// send the following lines to the wrong function.
TEST_F(ProcedureDefinitionsTest, LinesThatAreNoHeadAreLeftAlone) {
    const char* lines[] = {"myproc x", "a.proc x", "x% = proc", "dllproc f,2", "procx y", ""};
    for (const char* line : lines) {
        EXPECT_EQ(Run(TranslatePROC, line), line);
        EXPECT_EQ(engine.currentSection, 1u) << line;
        EXPECT_EQ(CurrentProcedureKey, "") << line;
        EXPECT_EQ(ProcedureNamesCount, 0) << line;
    }
}

// A procedure whose address is taken gets no BuildStack(); it stores its own n in g_nPCount
// instead. RETURN and ENDPROC leave out RestoreStack() for the same procedures, and the two sides
// must agree or the stack calls no longer pair up.
TEST_F(ProcedureDefinitionsTest, ProcedureWhoseAddressIsTakenKeepsItsArgumentCount) {
    AddProcAddrName("wndproc");
    CurrentProcedureName = "wndproc";
    EXPECT_EQ(Run(TranslatePROC, "proc wndproc"),
              "p_variant Proc_wndproc" + guard + "(int n, ...)\n{\ng_nPCount" + assign + "n\n");
}

TEST_F(ProcedureDefinitionsTest, RepeatedDefinitionsGetNumberedCopies) {
    struct Step {
        std::string in;
        const char* key;
    };
    const Step steps[] = {
        {"proc twice", "Proc_twice"},
        {"proc twice", "Proc_twice_Copy1"},
        {"proc twice", "Proc_twice_Copy2"},
        {"proc " + ErrorTag, "Proc_ErrorProc"},
        {"proc " + ErrorTag, "Proc_ErrorProc_Copy1"},
        {"proc " + SubclassTag, "Proc_SubClassProc"},
        {"proc " + SubclassTag, "Proc_SubClassProc_Copy1"},
        {"proc " + SubTag + "_x.y", "SubProc_x_y"},
        {"proc " + SubTag + "_x.y", "SubProc_x_y_Copy1"},
        {"proc " + SubTag + "_x.y", "SubProc_x_y_Copy2"},
    };
    // No Reset between the steps, because the copy numbers come from the definitions met so far.
    // The first definition keeps the bare name and the suffix is one less than the count: the
    // third "twice" becomes Proc_twice_Copy2.
    for (const Step& step : steps) {
        FreeString(TranslatePROC(step.in.c_str()));
        EXPECT_EQ(CurrentProcedureKey, step.key) << step.in;
    }
    // Error, subclass and sub-procedures are each counted apart from ordinary names. A
    // sub-procedure is stored under the text after its tag and underscore, here "x.y", with the
    // part before the dot as its owner; three definitions share one record whose counter is 3. The
    // single procedure name is "twice", so repeats and tagged heads add none.
    EXPECT_EQ(ErrorProcCount, 2);
    EXPECT_EQ(SubClassProcCount, 2);
    ASSERT_EQ(SubProceduresCount, 1);
    const SubProcedureRecord* record = FindSubProcedure("x.y");
    ASSERT_NE(nullptr, record);
    EXPECT_STREQ(record->ownerName, "x");
    EXPECT_EQ(record->copyCounter, 3);
    EXPECT_EQ(ProcedureNamesCount, 1);
}

TEST_F(ProcedureDefinitionsTest, FirstPassOnlyCountsAndRecords) {
    engine.inTranslatePass = 0;
    OutermostProcedureMap["longer_name"] = "outer";
    CurrentMethodProcedure = "Proc_kept";
    // The short name comes again after the long one to show that the longest length, 11, is not
    // lowered, and its repetition produces the key Proc_ab_Copy1 that is looked up below.
    const char* heads[] = {"proc ab", "proc longer_name", "proc ab"};
    for (const char* head : heads) FreeString(TranslatePROC(head));
    EXPECT_EQ(LongestProcedureNameLength, std::strlen("longer_name"));
    // The key is looked up with count before [] is used, because [] on a map inserts a missing key
    // with the value 0 and would hide that the head never recorded it.
    EXPECT_EQ(ParameterDeclarationCounts.count("Proc_ab_Copy1"), 1u);
    EXPECT_EQ(ParameterDeclarationCounts["Proc_ab_Copy1"], 0);
    EXPECT_EQ(ParameterDeclarationCounts.count("Proc_ab"), 1u);
    EXPECT_EQ(OutermostProcedureName, "");
    EXPECT_EQ(CurrentMethodProcedure, "Proc_kept");
    // Sub-procedures are recorded in pass 2 only.
    FreeString(TranslatePROC(("proc " + SubTag + "_s").c_str()));
    EXPECT_EQ(SubProceduresCount, 0);
}

TEST_F(ProcedureDefinitionsTest, SecondPassTakesTheOutermostProcedureOfTheSource) {
    OutermostProcedureMap["inner"] = "outer";
    FreeString(TranslatePROC("proc inner"));
    EXPECT_EQ(OutermostProcedureName, "outer");
    // A procedure missing from the map must clear the name. If the "outer" of the head before
    // stayed, this procedure would be taken as part of the wrong one.
    FreeString(TranslatePROC("proc unknown"));
    EXPECT_EQ(OutermostProcedureName, "");
}

TEST_F(ProcedureDefinitionsTest, MethodsOfClassesAreRecordedWithSharedNumbers) {
    // Each class is entered both as a user type and as a class record. The type name lets a head
    // be split into class and method, and the record supplies the class number expected in the
    // table.
    AddUserTypeName("rect");
    AddClassRecord("rect", 4);
    AddUserTypeName("circle");
    AddClassRecord("circle", 5);
    AddUserTypeName("a.b");
    AddClassRecord("a.b", 6);
    struct Case {
        const char* in;
        const char* method;
        const char* procedure;
        int32_t number;
        int32_t classNumber;
    };
    const Case cases[] = {
        {"proc rect.draw", "draw", "Proc_rect_draw", 0, 4},
        {"proc circle.draw", "draw", "Proc_circle_draw", 0, 5},  // same method name, same number
        {"proc rect.size", "size", "Proc_rect_size", 1, 4},
        {"proc a.b.c", "c", "Proc_a_b_c", 2, 6},  // the first dot whose front is a type
    };
    // The heads run in order without a Reset, since a method's number depends on the names seen
    // before it. "draw" gets 0 and keeps it for the second class, "size" gets 1 and "c" gets 2.
    // One number per name lets a call on an object name the method without knowing the class.
    for (const Case& c : cases) {
        FreeString(TranslatePROC(c.in));
        const ClassMethodRecord* record = FindClassMethod(c.method, c.procedure);
        ASSERT_NE(nullptr, record) << c.in;
        EXPECT_EQ(record->methodNumber, c.number) << c.in;
        EXPECT_EQ(record->classTypeNumber, c.classNumber) << c.in;
        EXPECT_EQ(CurrentMethodProcedure, c.procedure) << c.in;
    }
    // A repeated method definition adds no record and keeps the number.
    FreeString(TranslatePROC("proc rect.draw"));
    EXPECT_EQ(CurrentProcedureKey, "Proc_rect_draw_Copy1");
    EXPECT_EQ(ClassMethodsCount, 4);
    // Four records hold three different method names, so the next free number is 3 even after the
    // repeated definition.
    EXPECT_EQ(MethodNumberCounter, 3);

    // No type is called "plain", so the dot is just part of an ordinary name. The head adds no
    // record and must clear the method context left by the class methods above.
    FreeString(TranslatePROC("proc plain.name"));
    EXPECT_EQ(ClassMethodsCount, 4);
    EXPECT_EQ(CurrentMethodProcedure, "");
}

TEST_F(ProcedureDefinitionsTest, NestedProcedureTakesTheContextOfTheEnclosingMethod) {
    AddClassMethod("draw", "Proc_rect_draw", 0, 4);
    // Maps each procedure to the one around it, with an empty string for none. From "deeper" the
    // walk goes to "helper" and then to "rect.draw", whose generated name is a recorded method, so
    // that method becomes the context. "ping" and "pong" name each other, so the walk needs a
    // bound that also covers loops longer than one step.
    EnclosingProcedureMap = {{"rect.draw", ""}, {"helper", "rect.draw"}, {"deeper", "helper"}, {"free", ""},
                             {"self", "self"},  {"ping", "pong"},        {"pong", "ping"}};
    struct Case {
        const char* in;
        const char* method;
    };
    const Case cases[] = {
        {"proc helper", "Proc_rect_draw"},
        {"proc deeper", "Proc_rect_draw"},
        {"proc free", ""},
        {"proc self", ""},  // a name nested in itself does not hang the walk
        {"proc ping", ""},
    };
    for (const Case& c : cases) {
        // A leftover value is planted before each head, so an expected empty result shows that the
        // head cleared the context and did not merely leave it alone.
        CurrentMethodProcedure = "Proc_stale";
        FreeString(TranslatePROC(c.in));
        EXPECT_EQ(CurrentMethodProcedure, c.method) << c.in;
    }
}

TEST_F(ProcedureDefinitionsTest, HeadQueuesDeclarationOfParametersAlsoDeclaredInside) {
    struct Case {
        int32_t declarations;
        int makeAllGlobal;
        const char* pending;
    };
    const Case cases[] = {
        {2, 0, "declare a%,b$"},
        {1, 0, nullptr},
        {2, 1, nullptr},
    };
    // A count of 2 means the parameters are declared a second time inside the procedure, which
    // queues a DECLARE to be handled after the head; a count of 1 queues nothing, and neither does
    // MakeAllGlobal. The names are given as b$, a% but come out sorted. Reset keeps the statement
    // queued by the first row from being seen by the next.
    for (const Case& c : cases) {
        Reset();
        MakeAllGlobal = c.makeAllGlobal;
        ParameterDeclarationCounts["Proc_p"] = c.declarations;
        ProcedureParameterNames["Proc_p"] = {"b$", "a%"};
        FreeString(TranslatePROC("proc p"));
        if (c.pending) {
            ASSERT_NE(nullptr, engine.pendingStatement);
            EXPECT_STREQ(engine.pendingStatement, c.pending);
        } else {
            EXPECT_EQ(nullptr, engine.pendingStatement);
        }
    }
    // Pass 1 queues nothing.
    Reset();
    engine.inTranslatePass = 0;
    ParameterDeclarationCounts["Proc_p"] = 2;
    ProcedureParameterNames["Proc_p"] = {"a%"};
    FreeString(TranslatePROC("proc p"));
    EXPECT_EQ(nullptr, engine.pendingStatement);
}

TEST_F(ProcedureDefinitionsTest, HeadSavesLocalsDeclaredMoreThanOnceWhenAllIsGlobal) {
    MakeAllGlobal = 1;
    // With everything global, a local shares its variable with any other declaration of that name,
    // so its old value must be saved on entry. nA and dC are counted twice and are pushed; sB is
    // counted once and is left out. The pushes follow the sorted order of the names, not the order
    // given below.
    CountGlobalDeclaration("nA");
    CountGlobalDeclaration("nA");
    CountGlobalDeclaration("sB");
    CountGlobalDeclaration("dC");
    CountGlobalDeclaration("dC");
    ProcedureLocalNames["Proc_p"] = {"sB", "nA", "dC"};
    EXPECT_EQ(Run(TranslatePROC, "proc p"),
              "p_variant Proc_p" + guard + "(int n, ...)\n{\nBuildStack()\n\nPushVar(dC)\nPushVar(nA)\n");
    EXPECT_EQ(SavedLocals(), "dC,nA");
    EXPECT_TRUE(ProcedureLocalNames["Proc_p"].empty());

    // Without MakeAllGlobal the set is emptied all the same.
    MakeAllGlobal = 0;
    // This option keeps the list of saved locals in being while MakeAllGlobal is off, so the empty
    // result below speaks of an empty list. No ENDPROC came in between, so the second head must
    // also replace the list that still held dC and nA.
    SupportLocalArrays = 1;
    ProcedureLocalNames["Proc_q"] = {"nA"};
    EXPECT_EQ(Run(TranslatePROC, "proc q"), "p_variant Proc_q" + guard + "(int n, ...)\n{\nBuildStack()\n");
    EXPECT_EQ(SavedLocals(), "");
    EXPECT_TRUE(ProcedureLocalNames["Proc_q"].empty());
}

// The list lives from the head to its ENDPROC, and whether it exists at all carries meaning: with
// the options on, RETURN takes a missing list as being outside any procedure.
TEST_F(ProcedureDefinitionsTest, SavedLocalsListExistsOnlyWithTheLocalOptions) {
    struct Case {
        int makeAllGlobal;
        int supportLocalArrays;
        bool exists;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}};
    for (const Case& c : cases) {
        Reset();
        MakeAllGlobal = c.makeAllGlobal;
        SupportLocalArrays = c.supportLocalArrays;
        FreeString(TranslatePROC("proc p"));
        EXPECT_EQ(SavedLocalsList != nullptr, c.exists);
        FreeString(TranslateENDPROC("endproc"));
        EXPECT_EQ(nullptr, SavedLocalsList);
    }
}

TEST_F(ProcedureDefinitionsTest, EndprocClosesTheFunction) {
    struct Case {
        const char* closed;  // ClosedProcedureName
        bool procAddr;
        bool pass2;
        const char* out;
    };
    const std::string subclass = SubclassTag;
    const std::string error = ErrorTag;
    const Case cases[] = {
        {"p", false, true, "\nRestoreStack()\n\nreturn _V(0)\n}\n "},
        {"p", true, true, "\nreturn _V(0)\n}\n "},
        {subclass.c_str(), false, true, "\nreturn 0\n}\n "},
        {error.c_str(), false, true, "\nreturn _V(0)\n}\n "},
        // Pass 1 knows no callbacks; its text is thrown away.
        {"p", true, false, "\nRestoreStack()\n\nreturn _V(0)\n}\n "},
    };
    // The ending is chosen by ClosedProcedureName: an ordinary procedure restores the stack, a
    // callback or error procedure just returns _V(0), and the subclass procedure returns a plain 0
    // to suit its LRESULT type. Both passes ask for the main section again and clear the outermost
    // name, but the method context is cleared only in the translating pass.
    for (const Case& c : cases) {
        Reset();
        engine.inTranslatePass = c.pass2 ? 1 : 0;
        ClosedProcedureName = c.closed;
        if (c.procAddr) AddProcAddrName(c.closed);
        CurrentMethodProcedure = "Proc_m";
        OutermostProcedureName = "outer";
        EXPECT_EQ(Run(TranslateENDPROC, "endproc"), c.out) << c.closed;
        EXPECT_EQ(RestoreMainSectionFlag, 1);
        EXPECT_EQ(OutermostProcedureName, "");
        EXPECT_EQ(CurrentMethodProcedure, c.pass2 ? "" : "Proc_m");
    }
}

TEST_F(ProcedureDefinitionsTest, EndprocReplacesTheWholeWordWithTheBlanksAroundIt) {
    struct Case {
        const char* in;
        const char* out;
    };
    // clang-format off
    const Case cases[] = {
        {"x: endproc", "x:\nRestoreStack()\n\nreturn _V(0)\n}\n "},
        {"endproc  //", "\nRestoreStack()\n\nreturn _V(0)\n}\n //"},
        {"endproc:endproc",
         "\nRestoreStack()\n\nreturn _V(0)\n}\n :\nRestoreStack()\n\nreturn _V(0)\n}\n "},
        // Only the keyword goes; a name holding it stays as it is.
        {"endprocs endproc", "endprocs\nRestoreStack()\n\nreturn _V(0)\n}\n "},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Every whole-word occurrence in the line is replaced, so "endproc:endproc" yields two
        // endings with the colon between them. There are no saved locals here, and in this form
        // the text around the keyword is kept.
        EXPECT_EQ(Run(TranslateENDPROC, c.in), c.out) << c.in;
    }
}

TEST_F(ProcedureDefinitionsTest, EndprocInsideANameChangesNothing) {
    const char* lines[] = {"endprocx", "myendproc", "x% = endproc%", "a.endproc", "endproc_count% = 1", "x = endproc2"};
    for (const char* line : lines) {
        Reset();
        // The state is filled in advance so that an ending triggered by mistake would show: it
        // would free the list, clear both names and raise the flag, even if the text came back
        // unchanged.
        SupportLocalArrays = 1;
        SaveLocals({"nA"});
        CurrentMethodProcedure = "Proc_m";
        OutermostProcedureName = "outer";
        EXPECT_EQ(Run(TranslateENDPROC, line), line);
        EXPECT_EQ(RestoreMainSectionFlag, 0) << line;
        EXPECT_EQ(CurrentMethodProcedure, "Proc_m") << line;
        EXPECT_EQ(OutermostProcedureName, "outer") << line;
        EXPECT_EQ(SavedLocals(), "nA") << line;
    }
}

TEST_F(ProcedureDefinitionsTest, EndprocPopsTheSavedLocalsInReverseOrder) {
    struct Case {
        std::vector<const char*> saved;
        const char* closed;
        std::string out;
    };
    // clang-format off
    const Case cases[] = {
        {{"nA", "AnAArr", "sB"}, "p",
         "\nPopVar(sB)\nPopArray(" + address + "nAArr)\nPopVar(nA)\n\nRestoreStack()\n\nreturn _V(0)\n}\n "},
        {{}, "p", "\nRestoreStack()\n\nreturn _V(0)\n}\n "},
        {{"nA"}, SubclassProcNameTag, "\nPopVar(nA)\n\nreturn 0\n}\n "},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A leading "A" marks a saved array; it is dropped from the name and selects PopArray with
        // an address, while other entries get PopVar. The pops run backwards because the head
        // pushed forwards, and they stand before RestoreStack() because the pushes stand after
        // BuildStack().
        Reset();
        SupportLocalArrays = 1;
        SaveLocals(c.saved);
        ClosedProcedureName = c.closed;
        // The line's own text is not kept in this form.
        EXPECT_EQ(Run(TranslateENDPROC, "x:endproc"), c.out);
        EXPECT_EQ(nullptr, SavedLocalsList);
    }
}

TEST_F(ProcedureDefinitionsTest, ReturnWithValuePushesIt) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The value is wrapped in int( ) when its outermost operation is a comparison or "and".
    // Brackets around the whole value do not hide one, as in (a$ <> b$), but a comparison inside a
    // function's arguments does not count, as in left$(a$,1 + (n% > 2)), whose result is still a
    // string. The value ends at the first comma outside brackets, and what follows is put back
    // after the return.
    const Case cases[] = {
        {"return a% + 1", "\nPushParam(a% + 1)\nRestoreStack()\n\nreturn *g_pResult"},
        {"return x#", "\nPushParam(x_QRVTX_NO_P_#)\nRestoreStack()\n\nreturn *g_pResult"},
        {"return a% > 1", "\nPushParam(int(a% > 1))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return a% = b%", "\nPushParam(int(a% = b%))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return a% and b%", "\nPushParam(int(a% and b%))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return if(a%>1,1,0)", "\nPushParam(if(a%>1,1,0))\nRestoreStack()\n\nreturn *g_pResult"},
        // A shift compares nothing, and a string keeps its type: int( ) is
        // for a comparison's truth value.
        {"return a% >> 1", "\nPushParam(a% >> 1)\nRestoreStack()\n\nreturn *g_pResult"},
        {"return (n% << 1) * 1.5", "\nPushParam((n% << 1) * 1.5)\nRestoreStack()\n\nreturn *g_pResult"},
        {"return left$(a$,(n% >> 1))", "\nPushParam(left$(a$,(n% >> 1)))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return mid$(a$,(1 << 1),3)", "\nPushParam(mid$(a$,(1 << 1),3))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return left$(a$,1 + (n% > 2))", "\nPushParam(left$(a$,1 + (n% > 2)))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return s#.name$ + mid$(a$,n% > 1,1)",
         "\nPushParam(s#.name$ + mid$(a$,n% > 1,1))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return left$(a$,2) = b$", "\nPushParam(int(left$(a$,2) = b$))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return a$ < b$", "\nPushParam(int(a$ < b$))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return (a$ <> b$)", "\nPushParam(int((a$ <> b$)))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return (left$(a$,n% > 1))", "\nPushParam((left$(a$,n% > 1)))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return (a% > 1)", "\nPushParam(int((a% > 1)))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return len(a$) > 1", "\nPushParam(int(len(a$) > 1))\nRestoreStack()\n\nreturn *g_pResult"},
        {"return s$ , x", "\nPushParam(s$)\nRestoreStack()\n\nreturn *g_pResult,x"},
        {"case a%:return 1", "case a%:\nPushParam(1)\nRestoreStack()\n\nreturn *g_pResult"},
        {"myreturn 1", "myreturn 1"},
        {"x.return 1", "x.return 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateRETURN, c.in), c.out) << c.in;
    }
}

TEST_F(ProcedureDefinitionsTest, ReturnOfCallbackAndSubclassProcedures) {
    struct Case {
        const char* procedure;  // CurrentProcedureName
        bool procAddr;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"cb", true, "return 5", "\nPushParam(5)\nreturn *g_pResult"},
        {"cb", true, "return", "return _V(0)"},
        {ErrorProcNameTag, false, "return", "return _V(0)"},
        {SubclassProcNameTag, false, "return x", "\nreturn _L(x)"},
        {SubclassProcNameTag, false, "return x,y", "\nreturn _L(x)"},
        {SubclassProcNameTag, false, "return", "return 0"},
        {"p", false, "return", "RestoreStack()\n\nreturn _V(0)"},
        {"p", false, "if a%:return", "if a%:RestoreStack()\n\nreturn _V(0)"},
        {"p", false, "returnx", "returnx"},
        {"p", false, "x = returned%", "x = returned%"},
    };
    for (const Case& c : cases) {
        Reset();
        // RETURN goes by CurrentProcedureName, whereas ENDPROC goes by ClosedProcedureName. A
        // callback leaves out RestoreStack(), and the subclass procedure passes its value through
        // _L( ) without PushParam. There the text after a comma is dropped: "return x,y" gives
        // _L(x) alone.
        CurrentProcedureName = c.procedure;
        if (c.procAddr) AddProcAddrName(c.procedure);
        EXPECT_EQ(Run(TranslateRETURN, c.in), c.out) << c.in;
    }
}

TEST_F(ProcedureDefinitionsTest, ReplayedNestedProceduresReadTheirOwnNames) {
    // A nested procedure is translated after its top-level procedure closed:
    // the engine's names still tell of that one ("outer", a callback here).
    struct Case {
        std::string head;
        const char* returned;
        const char* end;
    };
    // clang-format off
    const Case cases[] = {
        {"proc " + SubclassTag, "\nreturn _L(7)", "\nreturn 0\n}\n "},
        {"proc " + ErrorTag, "\nPushParam(7)\nreturn *g_pResult", "\nreturn _V(0)\n}\n "},
        {"proc inner", "\nPushParam(7)\nRestoreStack()\n\nreturn *g_pResult",
         "\nRestoreStack()\n\nreturn _V(0)\n}\n "},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        Reset();
        // Making "outer" a callback gives a wrong name visible effects: if "inner" were still
        // taken for "outer", both its RETURN and its ENDPROC would lose their RestoreStack().
        AddProcAddrName("outer");
        ClosedProcedureName = "outer";
        FreeString(TranslatePROC(c.head.c_str()));
        EXPECT_EQ(Run(TranslateRETURN, "return 7"), c.returned);
        EXPECT_EQ(Run(TranslateENDPROC, "endproc"), c.end);
        EXPECT_EQ(CurrentProcedureName, "");
    }

    // While the source has a procedure open, the engine's names stand.
    Reset();
    // An entry on the name stack means the source is still inside a procedure. The head then must
    // not put its own name in place of the current one, as it does above when the stack is empty.
    ProcedureNameStack.push_back("outer");
    CurrentProcedureName = "outer";
    FreeString(TranslatePROC("proc inner"));
    EXPECT_EQ(CurrentProcedureName, "outer");
    ProcedureNameStack.clear();
}

TEST_F(ProcedureDefinitionsTest, ReturnPopsTheSavedLocalsAndKeepsThem) {
    SupportLocalArrays = 1;
    SaveLocals({"AnAA", "nB"});
    CurrentProcedureName = "p";
    // The returned array is popped without being freed.
    EXPECT_EQ(Run(TranslateRETURN, "return a%[]"), "\nPushParam(" + address + "nAA,1)\nPopVar(nB)\nPopArray(" +
                                                       address + "nAA,false)\n\nRestoreStack()\n\nreturn *g_pResult");
    EXPECT_EQ(Run(TranslateRETURN, "return"),
              "\nPopVar(nB)\nPopArray(" + address + "nAA)\n\nRestoreStack()\n\nreturn _V(0)");
    // RETURN reads the list without emptying it, since a procedure may have several returns and
    // its ENDPROC needs the same pops. Within each return the value is pushed before the pops,
    // because they put the callers' values back into the variables the value may be built from.
    EXPECT_EQ(SavedLocals(), "AnAA,nB");

    // A list that exists but is empty means a procedure with nothing to pop, so the text is the
    // same as without the local options. A missing list, tested next, makes the whole statement
    // vanish.
    SaveLocals({});
    EXPECT_EQ(Run(TranslateRETURN, "return"), "RestoreStack()\n\nreturn _V(0)");
    EXPECT_EQ(Run(TranslateRETURN, "return 1"), "\nPushParam(1)\nRestoreStack()\n\nreturn *g_pResult");

    // Outside any procedure there is nothing to return from.
    FreeSavedLocalsList();
    EXPECT_EQ(Run(TranslateRETURN, "if a%:return"), "if a%:");
}

TEST_F(ProcedureDefinitionsTest, DllProcedureIsRecordedAndTranslatedAsHead) {
    struct Case {
        const char* in;
        const char* name;
        int32_t count;
        const char* exportName;  // null: none
    };
    const Case cases[] = {
        {"dllproc f, 2, \"Fexp\"", "f", 2, "Fexp"},
        {"dllproc g,0", "g", 0, nullptr},
        {"dllproc h,3,x", "h", 3, nullptr},
        {"dllproc k", "k", 0, nullptr},
    };
    for (const Case& c : cases) {
        Reset();
        engine.SetSection(1);
        // The line is translated after its string literals have been moved to a list, so the
        // export name can be found only through CurrentStringList. The pointer is set back to null
        // before the list is deleted, or it would point to freed memory.
        StringSubstitutionList* list = new StringSubstitutionList;
        char* line = SubstituteStrings(c.in, list, false);
        CurrentStringList = list;
        const std::string out = Run(TranslateDLLPROC, line);
        CurrentStringList = nullptr;
        FreeString(line);
        DeleteStringList(list);

        // The argument count and the export name never reach the C text; they are kept in the
        // record. A missing count is stored as 0, and a third argument that is not a string
        // literal, like x, gives no export name.
        EXPECT_EQ(out, "p_variant Proc_" + std::string(c.name) + guard + "(int n, ...)\n{\nBuildStack()\n") << c.in;
        EXPECT_EQ(engine.currentSection, 2u) << c.in;
        const DllProcedureRecord* record = FindDllProcedure(c.name, c.count);
        ASSERT_NE(nullptr, record) << c.in;
        if (c.exportName) {
            ASSERT_NE(nullptr, record->exportName) << c.in;
            EXPECT_STREQ(record->exportName, c.exportName) << c.in;
        } else {
            EXPECT_EQ(nullptr, record->exportName) << c.in;
        }
    }
    Reset();
    EXPECT_EQ(Run(TranslateDLLPROC, "mydllproc f,2"), "mydllproc f,2");
    EXPECT_EQ(DllProceduresCount, 0);
}

TEST_F(ProcedureDefinitionsTest, FirstPassTakesDllProcedureHeadsLikeOtherHeads) {
    // Pass 1 must know the procedure for calls written above it, and its
    // PARAMETERS must count for it, not for the procedure before it.
    engine.inTranslatePass = 0;
    // "helper" comes first so that a DLL head which failed to take over the key would leave the
    // PARAMETERS line counted for Proc_helper. The mixed case shows that the procedure name is
    // stored in lower case, while the export name, being a string, keeps its capitals.
    CollectLineInfo("proc helper");
    CollectLineInfo("endproc");
    CollectLineInfo("DllProc Add, 2, \"AddNumbers\"");
    EXPECT_EQ(engine.currentSection, 2u);
    CollectLineInfo("parameters a%, b%");
    CollectLineInfo("endproc");

    EXPECT_NE(nullptr, FindProcedureName("add"));
    EXPECT_EQ(GetProcedureDefinitionCount("add"), 1);
    EXPECT_EQ(CurrentProcedureKey, "Proc_add");
    EXPECT_EQ(ParameterDeclarationCounts["Proc_add"], 1);
    EXPECT_EQ(ParameterDeclarationCounts["Proc_helper"], 0);
    const DllProcedureRecord* record = FindDllProcedure("add", 2);
    ASSERT_NE(nullptr, record);
    ASSERT_NE(nullptr, record->exportName);
    EXPECT_STREQ(record->exportName, "AddNumbers");

    // Pass 2 meets the same head again: still one export.
    engine.inTranslatePass = 1;
    // The definitions counted in pass 1 are dropped first, so that this head counts as the first
    // one again and not as a repeat. The DLL record itself stays and must be found again, not
    // added twice.
    ClearProcedureDefinitionCounts();
    FreeString(TranslateLine("dllproc add, 2, \"AddNumbers\"", true));
    EXPECT_EQ(DllProceduresCount, 1);
}

TEST_F(ProcedureDefinitionsTest, KeywordListRunsEachTranslatorItsLineNames) {
    struct Case {
        std::string in;
        std::string out;
        uint8_t restoreMain;
    };
    const std::string body = "(int n, ...)\n{\nBuildStack()\n";
    const Case cases[] = {
        {"proc area", "p_variant Proc_area" + guard + body, 0},
        {"dllproc f,2", "p_variant Proc_f" + guard + body, 0},
        // A head whose name holds the end keyword or "return" stays a head.
        {"proc endprocessing", "p_variant Proc_endprocessing" + guard + body, 0},
        {"proc getreturn", "p_variant Proc_getreturn" + guard + body, 0},
        {"endproc", "\nRestoreStack()\n\nreturn _V(0)\n}\n ", 1},
        {"return", "RestoreStack()\n\nreturn _V(0)", 0},
        {std::string("x ") + ProtectedLong + "y", "x long y", 0},
        {"print 1", "print 1", 0},
    };
    // All the translators get a chance at each line, so the text made by one must not be taken up
    // by another: a head for "endprocessing" must not also raise the flag that returns to the main
    // section. A line with no keyword passes through, apart from the protected word being turned
    // back into "long".
    for (const Case& c : cases) {
        Reset();
        EXPECT_EQ(Run(DispatchProcedureCommands, c.in), c.out) << c.in;
        EXPECT_EQ(RestoreMainSectionFlag, c.restoreMain) << c.in;
    }
}

// "cb" is a callback because its address was recorded, while the subclass and error tags count
// without any record. The whole name has to match, so a tag with one more letter is an ordinary
// procedure, and so is the empty name.
TEST_F(ProcedureDefinitionsTest, CallbackProcedures) {
    AddProcAddrName("cb");
    struct Case {
        std::string name;
        bool callback;
    };
    // clang-format off
    const Case cases[] = {
        {"cb", true}, {SubclassTag, true}, {ErrorTag, true}, {"p", false}, {SubclassTag + "x", false},
        {"", false},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(IsCallbackProc(c.name.c_str()), c.callback) << c.name;
}

}  // namespace

}  // namespace procedure_definitions_test
