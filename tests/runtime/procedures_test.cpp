// Procedure calls as the translator writes them: arguments through PV,
// the parameter stack, results, recursion, saved variables, SELECT and
// WHILELOOP state.
#include "runtime_test.h"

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

class Procedures : public RuntimeTest {};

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
