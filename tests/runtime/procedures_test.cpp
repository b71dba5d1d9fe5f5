// Procedure calls as the translator writes them: arguments through PV,
// the parameter stack, results, recursion, saved variables, SELECT and
// WHILELOOP state.
#include "runtime_test.h"

#include <memory>
#include <thread>

namespace procedures_test {

namespace {

p_variant Proc_add(int n, ...) {
    BuildStack();
    int a = IntParam(1);
    int b = IntParam(2);
    PushParam(a + b);
    RestoreStack();
    return *g_pResult;
}

p_variant Proc_fak(int n, ...) {
    BuildStack();
    int k = IntParam(1);
    if (k <= 1) {
        PushParam(1);
        RestoreStack();
        return *g_pResult;
    }
    PushParam(k * Proc_fak(1, PV_N(k - 1)));
    RestoreStack();
    return *g_pResult;
}

p_variant Proc_describe(int n, ...) {
    BuildStack();
    p_string s = StringParam(1);
    double d = DoubleParam(2);
    int missing = IntParam(5);
    int count = g_nPCount;
    PushParam(s + _S(d) + _S(missing) + _S(count));
    RestoreStack();
    return *g_pResult;
}

p_variant Proc_sum(int n, ...) {
    BuildStack();
    p_array a = ArrayParam(1);
    long total = 0;
    for (long i = 0; i < a->Size(); ++i) total += *(int*)a->elem(i);
    PushParam(total);
    RestoreStack();
    return *g_pResult;
}

// PARAMETERS of every type against what a call passed and left out
p_variant Proc_missing(int n, ...) {
    BuildStack();
    p_string text = _S(IntParam(2)) + "," + _S(DoubleParam(2)) + "," + StringParam(2) + "," + ParamType(2) + "|" +
                    _S(IntParam(1)) + "," + StringParam(1) + "," + ParamType(1);
    PushParam(text);
    RestoreStack();
    return *g_pResult;
}

// Recursion whose every level checks its string parameter after the deeper
// ones have come and gone
p_variant Proc_depth(int n, ...) {
    BuildStack();
    int k = IntParam(1);
    p_string mark = StringParam(2);
    long below = k > 0 ? (long)Proc_depth(2, PV_N(k - 1), PV(_S(k - 1))) : 0;
    PushParam(mark == _S(k) && (k == 0 || below == k - 1) ? k : -1000);
    RestoreStack();
    return *g_pResult;
}

// Its string parameter read again after a numeric call of its own has come
// and gone at the depth below
p_variant Proc_marked(int n, ...) {
    BuildStack();
    p_string mark = StringParam(1);
    int inner = Proc_add(2, PV_N(IntParam(2)), PV(1));
    PushParam(StringParam(1) + mark + _S(inner) + _S(g_nPCount));
    RestoreStack();
    return *g_pResult;
}

// RETURN from inside its own WHILELOOP and SELECT, whose ends it skips
p_variant Proc_leaveLoop(int n, ...) {
    BuildStack();
    PushSelect(PV(IntParam(1)));
    PushWhileLoop();
    for (g_lLoop = 1, g_lBound = 10; g_lLoop <= g_lBound; g_lLoop++) {
        if (g_lLoop == IntParam(1)) {
            PushParam(g_lLoop);
            RestoreStack();
            return *g_pResult;
        }
    }
    PopWhileLoop();
    PopSelect();
    PushParam(0);
    RestoreStack();
    return *g_pResult;
}

// As the translator writes a procedure given to PROCADDR, here called by
// name: it sets %pcount without a frame of its own
p_variant Proc_callbackByName(int n, ...) {
    g_nPCount = n;
    PushParam(g_nPCount);
    return *g_pResult;
}

p_variant Proc_callsCallback(int n, ...) {
    BuildStack();
    int inner = Proc_callbackByName(0);
    PushParam(_S(inner) + "," + _S(IntParam(1)) + "," + _S(IntParam(2)));
    RestoreStack();
    return *g_pResult;
}

// Two string parameters, the first changed inside: the result shows what
// each read gives afterwards (the variable, the second parameter, the
// first read again)
p_variant Proc_frame(int n, ...) {
    BuildStack();
    p_string a = StringParam(1);
    p_string b = StringParam(2);
    a = a + _S("+");
    PushParam(a + _S("|") + b + _S("|") + StringParam(1));
    RestoreStack();
    return *g_pResult;
}

// A long string parameter, which shares the block of the string passed,
// changed inside in each way a program can (IntParam(2)): appended to,
// written through ADDR, refilled by INPUT #, given a new value, the
// string passed (a global) changed first; and the caller's pinned bytes
// written through its own pointer while the call runs. The result is the
// parameter afterwards.
p_string g_sPassed;
char* g_pCallersBytes;
p_variant Proc_change(int n, ...) {
    BuildStack();
    p_string text = StringParam(1);
    switch (IntParam(2)) {
    case 0: text = text + _S("+"); break;
    case 1: Addr(text)[0] = '#'; break;
    case 2: text.Assign("eine andere Zeile, auch lang", 28); break;
    case 3: text = _S("neu"); break;
    case 4:
        g_sPassed = g_sPassed + _S("!");
        text = text + _S("+");
        break;
    default: g_pCallersBytes[0] = '#'; break;
    }
    PushParam(text + _S("|") + StringParam(1));
    RestoreStack();
    return *g_pResult;
}

// Each level keeps its number, text and count while all deeper levels
// come and go; the result counts the levels that did
p_variant Proc_descend(int n, ...) {
    BuildStack();
    int k = IntParam(1);
    p_string mark = StringParam(2);
    if (k == 0) {
        PushParam(g_nPCount == 2 ? 0 : -100000);
        RestoreStack();
        return *g_pResult;
    }
    long deepest = (long)Proc_descend(2, PV_N(k - 1), PV(mark + _S("x")));
    bool kept = IntParam(1) == k && StringParam(2) == mark && g_nPCount == 2 && mark.Length() == 2000 - k;
    PushParam(kept ? deepest + 1 : -100000);
    RestoreStack();
    return *g_pResult;
}

// A number and then a string given back by the same procedure
p_variant Proc_either(int n, ...) {
    BuildStack();
    if (IntParam(1) > 0) {
        PushParam(IntParam(1) * 2);
        RestoreStack();
        return *g_pResult;
    }
    PushParam(_S("text of a string result past the inline bytes"));
    RestoreStack();
    return *g_pResult;
}

// As the run-time library runs a sub-procedure (window_elements_win32.cpp):
// the frame built out of line, the sub-procedure's RestoreStack ends it
p_variant SubProc_twice(void) {
    long a = LongParam(1);
    PushParam(a * 2 + g_nPCount);
    RestoreStack();
    return *g_pResult;
}
long RunSubProc(int count, ...) {
    va_list list;
    va_start(list, count);
    p_BuildStack(count, list);
    long result = (long)SubProc_twice();
    va_end(list);
    return result;
}

class Procedures : public RuntimeTest {};

// A string parameter is the procedure's own: changing it changes neither
// the caller's variable nor what the call passed, also when the variable
// passed twice takes the result, empty, short or long
TEST_F(Procedures, StringParametersAreTheProceduresOwn) {
    const std::string longText = "a string longer than the inline bytes";
    const struct { std::string value; } cases[] = {{""}, {"ab"}, {"fifteen bytes.."}, {"sixteen bytes..."}, {longText}};
    for (const auto& each : cases) {
        p_string s(each.value.c_str(), (int)each.value.size());
        p_string kept = s;
        p_string other = Proc_frame(2, PV_N(s), PV(s));
        const std::string expected = each.value + "+|" + each.value + "|" + each.value;
        EXPECT_EQ(Bytes(other), expected) << each.value;
        EXPECT_EQ(Bytes(s), each.value);
        s = Proc_frame(2, PV_N(s), PV(s));
        EXPECT_EQ(Bytes(s), expected) << each.value;
        EXPECT_EQ(Bytes(kept), each.value);
        // A literal and a result passed on as they are
        EXPECT_EQ(Bytes(Proc_frame(2, PV_N(_S("x")), PV(Proc_frame(2, PV_N(kept), PV(_S("")))))),
                  "x+|" + each.value + "+||" + each.value + "|x");
    }
    EXPECT_EQ(Bytes(Proc_frame(1, PV_N(_S("only")))), "only+||only");
    EXPECT_EQ(g_nPCount, 0);
}

// A long string passed shares its block with the procedure's parameter;
// whatever the procedure does to the parameter, the caller's string keeps
// its value, and a string the caller may write through a pointer is
// copied, so the parameter keeps the value it was passed
TEST_F(Procedures, ChangedLongStringParametersLeaveTheCallersString) {
    const std::string value = "ein langer Text, der in einem Block liegt";
    const struct {
        int how;
        std::string parameter;
    } cases[] = {
        {0, value + "+"}, {1, "#" + value.substr(1)}, {2, "eine andere Zeile, auch lang"},
        {3, "neu"},       {4, value + "+"},           {5, value},
    };
    for (const auto& c : cases) {
        g_sPassed = p_ToString(value.data(), (int)value.size());
        p_string kept = g_sPassed;
        if (c.how == 5) g_pCallersBytes = Addr(g_sPassed);
        p_string result = Proc_change(2, PV_N(g_sPassed), PV(c.how));
        EXPECT_EQ(Bytes(result), c.parameter + "|" + value) << c.how;
        std::string expected = c.how == 4 ? value + "!" : c.how == 5 ? "#" + value.substr(1) : value;
        EXPECT_EQ(Bytes(g_sPassed), expected) << c.how;
        EXPECT_EQ(Bytes(kept), value) << c.how;
    }
    g_sPassed = p_string();
}

// A string result of a call from the main program shares its block with
// the thread's state, where a DLL's export wrapper reads it: the variable
// that took it changes alone
TEST_F(Procedures, SharedResultsOfTheMainProgramStayAsReturned) {
    p_string s = Proc_either(1, PV_N(0L));
    const std::string text = "text of a string result past the inline bytes";
    s = s + _S(" und mehr");
    Addr(s)[0] = 'T';
    EXPECT_EQ(Bytes(s), "Text of a string result past the inline bytes und mehr");
    EXPECT_EQ(Bytes(g_MainParamStack[0L]), text);
}

// 2,000 levels, each frame on its own procedure's stack, and the state
// after them as before
TEST_F(Procedures, DeepRecursionKeepsEveryLevel) {
    EXPECT_EQ((long)Proc_descend(2, PV_N(1999), PV(_S("x"))), 1999);
    EXPECT_EQ((long)Proc_descend(2, PV_N(1999), PV(_S("x"))), 1999);
    EXPECT_EQ((int)Proc_add(2, PV_N(2), PV(3)), 5);
    EXPECT_EQ(g_nPCount, 0);
}

// A call from the main program leaves its result in the thread's state
// (a DLL's export wrapper reads it there); a call from a procedure gives it
// only to its caller
TEST_F(Procedures, ResultsOfTheMainProgramsCallsStay) {
    Proc_add(2, PV_N(20), PV(22));
    EXPECT_EQ((int)g_MainParamStack[0L], 42);
    Proc_either(1, PV_N(0L));
    EXPECT_EQ(Bytes(g_MainParamStack[0L]), "text of a string result past the inline bytes");
    EXPECT_EQ((int)Proc_either(1, PV_N(3)), 6);
    EXPECT_EQ(Bytes(Proc_either(1, PV_N(-1))), "text of a string result past the inline bytes");
    // A procedure's calls of its own leave the main program's result
    EXPECT_EQ((int)Proc_fak(1, PV_N(5)), 120);
    EXPECT_EQ((int)g_MainParamStack[0L], 120);
}

// A frame built out of line and ended by the sub-procedure's RestoreStack,
// between calls of procedures, also inside one
TEST_F(Procedures, SubProceduresEndTheFrameBuiltForThem) {
    EXPECT_EQ(RunSubProc(1, PV_N(20)), 41);
    EXPECT_EQ(RunSubProc(2, PV_N(5), PV(0L)), 12);
    EXPECT_EQ(Bytes(Proc_marked(2, PV_N(_S("ab")), PV(RunSubProc(1, PV_N(1))))), "abab42");
    EXPECT_EQ((int)Proc_add(2, PV_N(RunSubProc(1, PV_N(1))), PV(1)), 4);
    EXPECT_EQ(g_nPCount, 0);
}

// The %pcount it set is not the count its caller's parameters are read by
TEST_F(Procedures, AProcedureWithoutAFrameLeavesTheCallersParameters) {
    EXPECT_EQ(Bytes(Proc_callsCallback(2, PV_N(4), PV(5))), "0,4,5");
    EXPECT_EQ(g_nPCount, 0);
}

TEST_F(Procedures, ParametersAndResults) {
    int total = Proc_add(2, PV_N(2), PV(3));
    EXPECT_EQ(total, 5);
    total = Proc_add(2, PV_N(Proc_fak(1, PV_N(3))), PV(Proc_add(2, PV_N(1), PV(Proc_fak(1, PV_N(2))))));
    EXPECT_EQ(total, 9);
    EXPECT_EQ((int)Proc_fak(1, PV_N(10)), 3628800);
    total = Proc_add(2, PV_N(1), PV(1)) + Proc_add(2, PV_N(2), PV(2));
    EXPECT_EQ(total, 6);
    p_string s = Proc_describe(2, PV_N(_S("x")), PV(0.5));
    EXPECT_EQ(Bytes(s), "x0.50000002");
    p_array a = IntArray(2L, 3);  // the elements 0 to 3
    EXPECT_EQ((long)Proc_sum(1, PVA_N(a, 1)), 8);
    FreeArray(a);
    EXPECT_EQ(g_nPCount, 0);
}

// Strings and numbers by turns at the same depths: a frame first reached
// by numbers takes a string, and a string stays readable across deeper calls
TEST_F(Procedures, StringsAndNumbersShareTheFrames) {
    EXPECT_EQ((int)Proc_add(2, PV_N(1), PV(2)), 3);
    EXPECT_EQ(Bytes(Proc_marked(2, PV_N(_S("ab")), PV(4))), "abab52");
    EXPECT_EQ((int)Proc_add(2, PV_N(Proc_marked(2, PV_N(_S("x")), PV(0L))), PV(0L)), 0);
    p_string inner =
        Proc_describe(2, PV_N(Proc_marked(2, PV_N(_S("long string past the inline bytes")), PV(7))), PV(1));
    EXPECT_EQ(Bytes(inner), "long string past the inline byteslong string past the inline bytes821.00000002");
    EXPECT_EQ(g_nPCount, 0);
}

// The caller's loop counter and its loop and SELECT go on as before the call
TEST_F(Procedures, ReturnFromInsideLoopsLeavesTheCallersLoops) {
    long calls = 0, sum = 0;
    PushWhileLoop();
    for (g_lLoop = 1, g_lBound = 3; g_lLoop <= g_lBound; g_lLoop++) {
        sum += (long)Proc_leaveLoop(1, PV_N(g_lLoop + 4));
        ++calls;
    }
    PopWhileLoop();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(sum, 5 + 6 + 7);
    EXPECT_NE(ERROR_OF(PopSelect()).find("Select"), std::string::npos);
}

TEST_F(Procedures, ParametersLeftOutReadAsZeroOrEmpty) {
    EXPECT_EQ(Bytes(Proc_missing(1, PV_N(7))), "0,0.000000,,|7,7,%");
    EXPECT_EQ(Bytes(Proc_missing(1, PV_N(_S("a")))), "0,0.000000,,|0,a,$");
}

// Each thread has its own frames and result: two threads recursing side by
// side never read each other's parameters
TEST_F(Procedures, ThreadsHaveFramesOfTheirOwn) {
    long results[2] = {0, 0};
    std::thread a([&] {
        for (int i = 0; i < 200; ++i) results[0] += (long)Proc_depth(2, PV_N(30), PV(_S(30)));
    });
    std::thread b([&] {
        for (int i = 0; i < 200; ++i) results[1] += (long)Proc_depth(2, PV_N(20), PV(_S(20)));
    });
    a.join();
    b.join();
    EXPECT_EQ(results[0], 200 * 30);
    EXPECT_EQ(results[1], 200 * 20);
    EXPECT_EQ((long)Proc_depth(2, PV_N(5), PV(_S(5))), 5);
}

TEST_F(Procedures, ParamStackIndexIsChecked) {
    EXPECT_NE(ERROR_OF(g_ParamStack[1]).find("Parameter"), std::string::npos);
}

TEST_F(Procedures, SavedVariablesComeBack) {
    int n = 1;
    p_string s = "a";
    PushVar(n);
    PushVar(s);
    n = 2;
    s = "b";
    PopVar(s);
    PopVar(n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Bytes(s), "a");
    EXPECT_NE(ERROR_OF(PopVar(n)).find("Variablenstapel"), std::string::npos);
}

// ::Test: inside a test, Test alone names the GoogleTest class
TEST_F(Procedures, SelectTestsTheSelectorAndNests) {
    PushSelect(PV(5));
    EXPECT_TRUE(::Test(Equal, 2, PV(4), PV(5)));
    EXPECT_FALSE(::Test(Less, 1, PV(0L)));
    EXPECT_TRUE(::Test(GreaterOrEqual, 1, PV(5)));
    PushSelect(PV(_S("b")));
    EXPECT_TRUE(::Test(Equal, 2, PV(_S("a")), PV(_S("b"))));
    PopSelect();
    EXPECT_TRUE(::Test(NotEqual, 1, PV(3)));
    PopSelect();
    EXPECT_NE(ERROR_OF(PopSelect()).find("Select"), std::string::npos);
}

// A CaseOf row against the selector: two integers and two strings compare
// inline, every other pair as numbers (a string by its value), as "="
// and "<" compare them elsewhere
TEST_F(Procedures, CaseOfComparesMixedTypesAsNumbersAndStringsByTheirBytes) {
    struct Case {
        const char* what;
        p_variant selector, value;
        p_select_test test;
        bool passes;
    } cases[] = {
        {"integer, same integer", p_variant(7), p_variant(7), Equal, true},
        {"integer, other integer", p_variant(7), p_variant(8), Equal, false},
        {"integer below", p_variant(-3), p_variant(2), Less, true},
        {"integer not below itself", p_variant(2), p_variant(2), Less, false},
        {"integer at most itself", p_variant(2), p_variant(2), LessOrEqual, true},
        {"integer above", p_variant(5), p_variant(2), Greater, true},
        {"integer not equal", p_variant(5), p_variant(2), NotEqual, true},
        {"integer, equal float", p_variant(2), p_variant(2.0), Equal, true},
        {"integer, float above it", p_variant(2), p_variant(2.5), Less, true},
        {"float, integer below it", p_variant(2.5), p_variant(2), Greater, true},
        {"float, integer not equal", p_variant(2.5), p_variant(2), Equal, false},
        {"integer, string of its value", p_variant(10), p_variant(_S("10")), Equal, true},
        {"integer, string of a larger value", p_variant(10), p_variant(_S("9")), Greater, true},
        {"string of a value, integer", p_variant(_S("10")), p_variant(9), Greater, true},
        {"string, equal string", p_variant(_S("rot")), p_variant(_S("rot")), Equal, true},
        {"string, longer string", p_variant(_S("rot")), p_variant(_S("rotes")), Equal, false},
        {"strings by bytes, not by value", p_variant(_S("10")), p_variant(_S("9")), Less, true},
        {"string, other string", p_variant(_S("b")), p_variant(_S("a")), NotEqual, true},
        {"string after another", p_variant(_S("b")), p_variant(_S("a")), GreaterOrEqual, true},
        {"empty string, empty literal", p_variant(_S("")), p_variant(_S("")), Equal, true},
        {"string, empty literal", p_variant(_S("a")), p_variant(_S("")), Equal, false},
        {"empty string, literal", p_variant(_S("")), p_variant(_S("a")), Less, true},
        {"long strings", p_variant(_S("a string past the short buffer")),
         p_variant(_S("a string past the short buffer")), Equal, true},
    };
    // (std::addressof: parray.h's "&" of strings would take the variant)
    for (Case& c : cases) {
        PushSelect(std::addressof(c.selector));
        EXPECT_EQ(::Test(c.test, 1, std::addressof(c.value)), c.passes) << c.what;
        PopSelect();
    }
}

// Several values in a row: any that passes, only count of them read, each
// read once; Otherwise is no test ("if (1)"); a CaseOf outside a Select is
// an error
TEST_F(Procedures, CaseOfRowsWithSeveralValues) {
    PushSelect(PV(3));
    EXPECT_TRUE(::Test(Equal, 3, PV(1), PV(2), PV(3)));
    EXPECT_FALSE(::Test(Equal, 2, PV(1), PV(2)));
    EXPECT_FALSE(::Test(Equal, 1, PV(1), PV(3)));
    EXPECT_TRUE(::Test(Less, 2, PV(0L), PV(4.5)));
    PopSelect();
    PushSelect(PV(_S("gelb")));
    EXPECT_TRUE(::Test(Equal, 2, PV(_S("rot")), PV(_S("gelb"))));
    EXPECT_FALSE(::Test(Equal, 2, PV(_S("")), PV(_S("gelb "))));
    PopSelect();
    EXPECT_NE(ERROR_OF(::Test(Equal, 1, PV(1))).find("Select"), std::string::npos);
}

// Blocks nested deeper than the first room for their selectors: each keeps
// its own, strings and numbers, also after the room has grown
TEST_F(Procedures, SelectBlocksNestDeeply) {
    const int depth = 100;
    for (int i = 0; i < depth; ++i) {
        if (i % 2)
            PushSelect(PV(_S("selector number ") + _S(i)));
        else
            PushSelect(PV(i));
    }
    for (int i = depth - 1; i >= 0; --i) {
        if (i % 2)
            EXPECT_TRUE(::Test(Equal, 1, PV(_S("selector number ") + _S(i)))) << i;
        else
            EXPECT_TRUE(::Test(Equal, 1, PV(i))) << i;
        PopSelect();
    }
    EXPECT_NE(ERROR_OF(PopSelect()).find("Select"), std::string::npos);
}

TEST_F(Procedures, WhileLoopsNest) {
    long sum = 0;
    PushWhileLoop();
    for (g_lLoop = 1, g_lBound = 3; g_lLoop <= g_lBound; g_lLoop++) {
        PushWhileLoop();
        for (g_lLoop = 1, g_lBound = g_lOldLoop; g_lLoop <= g_lBound; g_lLoop++) sum += g_lLoop;
        PopWhileLoop();
    }
    PopWhileLoop();
    EXPECT_EQ(sum, 1 + 3 + 6);
}

}  // namespace

}  // namespace procedures_test
