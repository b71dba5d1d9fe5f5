#include <cstring>
#include <string>

#include "tests/translators/statements/procedure_fixture.h"

namespace procedure_calls_test {

namespace {

class ProcedureCallsTest : public ProcedureFixture {
protected:
    void SetUp() override {
        ProcedureFixture::SetUp();
        for (const char* name : {"draw", "drawall", "area", "f%", "rect.draw"}) {
            AddProcedureName(name, false);
        }
    }
};

TEST_F(ProcedureCallsTest, StatementCallsBecomeCallsOfTheGeneratedFunction) {
    struct Case {
        const char* in;
        std::string out;
    };
    const Case cases[] = {
        {"draw 10,x#", "Proc_draw" + guard + "(2,PV_O(10),PVP(x_QRVTX_NO_P_#))"},
        {"draw", "Proc_draw" + guard + "(0)"},
        {"draw a$;b!", "Proc_draw" + guard + "(2,PV_O(a$),PV(b!))"},
        {"draw f(1,2),x", "Proc_draw" + guard + "(2,PV_O(f(1,2)),PV(x))"},
        {"draw -1", "Proc_draw" + guard + "(1,PV_O(-1))"},
        {"drawall 1", "Proc_drawall" + guard + "(1,PV_O(1))"},
        {"f% 1", "Proc_f_Int_" + guard + "(1,PV_O(1))"},
        {"rect.draw 1", "Proc_rect_draw" + guard + "(1,PV_O(1))"},
        {"case 1:draw 2", "case 1:Proc_draw" + guard + "(1,PV_O(2))"},
        {"case 1: draw 2", "case 1: Proc_draw" + guard + "(1,PV_O(2))"},
        {"draw 1,", "Proc_draw" + guard + "(1,PV_O(1))"},
        // Not calls: another name, the left side of an assignment or operator,
        // a function-style use, a name inside a longer one.
        {"redraw 5", "redraw 5"},
        {"case 1:redraw 5", "case 1:redraw 5"},
        {"x draw 1", "x draw 1"},
        {"draw = 5", "draw = 5"},
        {"draw * 2", "draw * 2"},
        {"draw ^ 2", "draw ^ 2"},
        {"draw(1)", "draw(1)"},
        {"draws 1", "draws 1"},
        {"print 1", "print 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateProcedureCalls, c.in), c.out) << c.in;
    }
}

TEST_F(ProcedureCallsTest, StatementCallInsideAProcedureRestoresTheCallersCount) {
    engine.SetSection(2);
    EXPECT_EQ(Run(TranslateProcedureCalls, "draw 1"), "Proc_draw" + guard + "(1,PV_O(1)); n" + assign + "g_nPCount");
}

TEST_F(ProcedureCallsTest, ArrayArgumentsPassTheArrayAndItsTypeCode) {
    EXPECT_EQ(Run(TranslateProcedureCalls, "draw a%[],s$[]"), "Proc_draw" + guard + "(2,PVA_O(nAA,1),PVA(sAS,3))");
    EXPECT_EQ(Run(TranslateProcFnCalls, "x = area(d![])"), "x = Proc_area(1,PVA_N(dAD,2))");
}

TEST_F(ProcedureCallsTest, ExpressionCallsBecomeCallsOfTheGeneratedFunction) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"y = area(2,3) + 1", "y = Proc_area(2,PV_N(2),PV(3)) + 1"},
        {"area(area(1))", "Proc_area(1,PV_N(Proc_area(1,PV_N(1))))"},
        {"x = area(1) + area(p#)", "x = Proc_area(1,PV_N(1)) + Proc_area(1,PVP_N(p_QRVTX_NO_P_#))"},
        {"x = area()", "x = Proc_area(0)"},
        {"x = f%(1)", "x = Proc_f_Int_(1,PV_N(1))"},
        {"x = rect.draw(1)", "x = Proc_rect_draw(1,PV_N(1))"},
        // A DEF of that name, or the name as the tail of another, is no call.
        {"def area(2) x", "def area(2) x"},
        {"DEF area(2) x", "DEF area(2) x"},
        {"x = myarea(1)", "x = myarea(1)"},
        {"x = a.area(1)", "x = a.area(1)"},
        {"x = area", "x = area"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateProcFnCalls, c.in), c.out) << c.in;
    }
}

// A call that does not end at its own ")" (an empty argument, a "]", the
// end of the line) gets a ")" where its arguments end, and the calls around
// it are cut as that ")" leaves them.
TEST_F(ProcedureCallsTest, CallsNestedOrEndedWithoutTheirBracketKeepTheirShape) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"x = area(area(area(1)))", "x = Proc_area(1,PV_N(Proc_area(1,PV_N(Proc_area(1,PV_N(1))))))"},
        {"x = area(1,,2)", "x = Proc_area(1,PV_N(1)),2)"},
        {"x = area(1] + 2", "x = Proc_area(1,PV_N(1))] + 2"},
        {"x = area(area(1", "x = Proc_area(1,PV_N(Proc_area(1,PV_N(1)))"},
        {"x = f%(area(;])", "x = Proc_f_Int_(1,PV_N(Proc_area(0)))])"},
        // Left open: the ")" each call adds at the end close the ones inside.
        {"x = area(area(area(area(area(area(area(",
         "x = Proc_area(1,PV_N(Proc_area(1,PV_N(Proc_area(1,PV_N(Proc_area(1,PV_N(Proc_area(1,PV_N(Proc_area(1,PV_N("
         "Proc_area(0)))))))))"},
        {"x = area(1,area(2;area(", "x = Proc_area(2,PV_N(1),PV(Proc_area(2,PV_N(2),PV(Proc_area(0)))"},
        {"x = area(area(1 ", "x = Proc_area(1,PV_N(Proc_area(1,PV_N(1))) "},
        {"x = area(1,area(a[area(1)]", "x = Proc_area(2,PV_N(1),PV(Proc_area(1,PV_N(a[Proc_area(1,PV_N(1))])))"},
        // Closed calls inside one left open: their macros go in around the
        // arguments where they stand.
        {"x = area(area(area(1)),area(p#),area(d![]),area(1;2),area(",
         "x = Proc_area(5,PV_N(Proc_area(1,PV_N(Proc_area(1,PV_N(1))))),PV(Proc_area(1,PVP_N(p_QRVTX_NO_P_#))),"
         "PV(Proc_area(1,PVA_N(dAD,2))),PV(Proc_area(2,PV_N(1),PV(2))),PV(Proc_area(0))"},
        {"x = area(area(area(1]),2)+area(",
         "x = Proc_area(2,PV_N(Proc_area(1,PV_N(Proc_area(1,PV_N(1))]))),PV(2))+Proc_area(0)"},
        // A pointer at the end of a line left open keeps its marker.
        {"x = area(area(a#", "x = Proc_area(1,PVP_N(Proc_area(1,PVP_N(a_QRVTX_NO_P__QRVTX_NO_P_#)))"},
        {"x = area(1,area(area(1),p# ",
         "x = Proc_area(2,PV_N(1),PVP(Proc_area(2,PV_N(Proc_area(1,PV_N(1))),PVP(p_QRVTX_NO_P__QRVTX_NO_P_#))) "},
        {"x = area(area(,1),area(area(x)#),area(",
         "x = Proc_area(3,PV_N(Proc_area(0),1)),PV(Proc_area(1,PVP_N(Proc_area(1,PV_N(x))_QRVTX_NO_P_#))),PV(Proc_area(0))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateProcFnCalls, c.in), c.out) << c.in;
    }
}

// Thousands of levels, most of them closed, inside calls left open: no call
// reads or copies the calls nested in it again. Only the ")" follow the
// innermost argument; of those the open calls add, as they always have,
// two for the innermost and one or two for each around it.
TEST_F(ProcedureCallsTest, DeepClosedCallsInsideOpenOnes) {
    const std::string marker = NoPointerWrapMarker;
    const auto repeated = [](const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += text;
        return out;
    };
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"x = " + repeated("area(", 8000) + "1" + std::string(6000, ')'),
         "x = " + repeated("Proc_area(1,PV_N(", 8000) + "1" + std::string(2 * 6000 + 2667, ')')},
        {"x = " + repeated("area(", 8000) + "1" + std::string(8000, ')') + "+area(",
         "x = " + repeated("Proc_area(1,PV_N(", 8000) + "1" + std::string(2 * 8000, ')') + "+Proc_area(0)"},
        // The pointer ends the arguments of the outermost and the innermost.
        {"x = " + repeated("area(", 8000) + "a#", "x = Proc_area(1,PVP_N(" + repeated("Proc_area(1,PV_N(", 7998) +
                                                      "Proc_area(1,PVP_N(a" + marker + marker + "#" +
                                                      std::string(10667, ')')},
    };
    for (const auto& c : cases) {
        const std::string out = Run(TranslateProcFnCalls, c.in);
        // The texts are too long to be shown whole.
        EXPECT_TRUE(out == c.out) << c.in.substr(0, 40) << " ... gives " << out.size() << " bytes, not "
                                  << c.out.size();
    }
}

// Thousands of procedures, each called once in one statement: nested and
// left open, nested and closed but cut short as the statement cap cuts it,
// and a sum whose last call is left open. The ")" that calls left open add
// depend on the names' order: the names are taken one after another, and
// the ")" of the calls taken first are where the later ones' arguments end.
TEST_F(ProcedureCallsTest, ManyProceduresCalledInOneStatementLeftOpen) {
    constexpr int count = 6400;
    const auto calls = [](int from, int to, const std::string& head, const std::string& tail) {
        std::string text;
        for (int i = from; i < to; ++i) text += head + std::to_string(i) + tail;
        return text;
    };
    const std::string nested = calls(0, count, "p", "(");
    const struct {
        bool innerFirst;  // the names' order
        std::string in;
        std::string out;
    } cases[] = {
        // The outer 2,134 add two each, the next 4,265 one, the innermost
        // (no argument) none.
        {false, "x% = " + nested,
         "x% = " + calls(0, count - 1, "Proc_p", "(1,PV_N(") + "Proc_p6399(0" + std::string(2 * 2134 + 4265, ')')},
        // The inner first: as if every call had its ")".
        {true, "x% = " + nested,
         "x% = " + calls(0, count - 1, "Proc_p", "(1,PV_N(") + "Proc_p6399(0" + std::string(2 * count - 1, ')')},
        // 2,000 closed, two each, inside 4,400 left open: the outer 1,467 of
        // those add two each, the others one.
        {false, "x% = " + nested + "1" + std::string(2000, ')'),
         "x% = " + calls(0, count, "Proc_p", "(1,PV_N(") + "1" + std::string(2 * 2000 + 2 * 1467 + 2933, ')')},
        {false, "x% = " + calls(0, count - 1, "p", "(1)+") + "p6399(",
         "x% = " + calls(0, count - 1, "Proc_p", "(1,PV_N(1))+") + "Proc_p6399(0)"},
    };
    for (const auto& c : cases) {
        ClearProcedureNames();
        for (int i = 0; i < count; ++i) {
            AddProcedureName(("p" + std::to_string(c.innerFirst ? count - 1 - i : i)).c_str(), false);
        }
        const std::string out = Run(TranslateProcFnCalls, c.in);
        // The texts are too long to be shown whole.
        EXPECT_TRUE(out == c.out) << c.in.substr(0, 40) << " ... gives " << out.size() << " bytes, not "
                                  << c.out.size();
    }
}

TEST_F(ProcedureCallsTest, GuardedStatementCallIsNotTakenAgainAsExpressionCall) {
    const std::string statement = Run(TranslateProcedureCalls, "draw area(1)");
    EXPECT_EQ(Run(TranslateProcFnCalls, statement), "Proc_draw" + guard + "(1,PV_O(Proc_area(1,PV_N(1))))");
}

class MethodCallsTest : public ProcedureFixture {
protected:
    void SetUp() override {
        ProcedureFixture::SetUp();
        // base (1) with show and size; derived (2) from base, with its own show.
        AddClassRecord("base", 1);
        AddClassRecord("derived", 2);
        ClassParentMap = {{1, -1}, {2, 1}};
        AddClassMethod("show", "Proc_base_show", 3, 1);
        AddClassMethod("size", "Proc_base_size", 4, 1);
        AddClassMethod("show", "Proc_derived_show", 3, 2);
        for (const char* name : {"base.show", "base.size", "derived.show"}) {
            AddProcedureName(name, false);
        }
    }
};

TEST_F(MethodCallsTest, CallsOnObjectsAreDynamic) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"obj#.show(1,a#)", "CallMethod(_QRVTX_NO_P_obj#,_M(3),2,PV(1),PVP(a_QRVTX_NO_P_#))"},
        {"x = obj#.size()", "x = CallMethod(_QRVTX_NO_P_obj#,_M(4),0)"},
        {"list#[i + 1].show(a%[])", "CallMethod(_QRVTX_NO_P_list#[i + 1],_M(3),1,PVA(nAA,1))"},
        {"obj#.show(.x%,.p#)", "CallMethod(_QRVTX_NO_P_obj#,_M(3),2,PV(obj#.x%),PVP(obj#.p#))"},
        {"obj#.show(b#.size())", "CallMethod(_QRVTX_NO_P_obj#,_M(3),1,PV(CallMethod(_QRVTX_NO_P_b#,_M(4),0)))"},
        {"obj#.show(1) + 2", "CallMethod(_QRVTX_NO_P_obj#,_M(3),1,PV(1)) + 2"},
        // Occurrences that do not count are passed over without stalling.
        {"a.button.show(1)", "a.button.show(1)"},
        {"def x.show(1)", "def x.show(1)"},
        {"obj#.shows(1)", "obj#.shows(1)"},
        {"obj#.show", "obj#.show"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(TranslateMethodCalls, c.in), c.out) << c.in;
    }
}

TEST_F(MethodCallsTest, LeadingDotCallsGoToTheWithObject) {
    std::strcpy(CurrentWithPrefix, "w#");
    CurrentMethodProcedure = "Proc_derived_show";
    EXPECT_EQ(Run(TranslateMethodCalls, ".show(1)"), "CallMethod(_QRVTX_NO_P_w#,_M(3),1,PV(1))");
    EXPECT_EQ(Run(TranslateMethodCalls, "x = .super.size(.a%)"), "x = CallMethod(_QRVTX_NO_P_w#,_M(4),1,PV(w#.a%))");
}

TEST_F(MethodCallsTest, LeadingDotCallsInsideAMethodCallTheClassDirectly) {
    struct Case {
        const char* method;  // CurrentMethodProcedure
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Proc_derived_show", ".show(1)", "Proc_derived_show(1,PV_N(1))"},
        {"Proc_derived_show", "x = .super.show(1)", "x = Proc_base_show(1,PV_N(1))"},
        // derived has no size of its own: its parent's is called.
        {"Proc_derived_show", ".size()", "Proc_base_size(0)"},
        {"Proc_base_show", ".show(2)", "Proc_base_show(1,PV_N(2))"},
        // No object and no class to call it on: left as written.
        {"Proc_base_show", ".super.show(1)", ".super.show(1)"},
        {"", ".show(1)", ".show(1)"},
        {"Proc_unknown", ".show(1)", ".show(1)"},
    };
    for (const Case& c : cases) {
        CurrentMethodProcedure = c.method;
        EXPECT_EQ(Run(TranslateMethodCalls, c.in), c.out) << c.method << " " << c.in;
    }
}

TEST_F(MethodCallsTest, LinesWithoutCallOrDotAreCopied) {
    const char* lines[] = {"x = show(1)", "x.show", "print 1"};
    for (const char* line : lines) EXPECT_EQ(Run(TranslateMethodCalls, line), line);
}

}  // namespace

}  // namespace procedure_calls_test
