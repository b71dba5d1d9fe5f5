// DLLs the program loads itself and procedures it hands to Windows: the
// calls as the translator writes them (USEDLL, IMPORTFUNC, IMPORTDLL, the
// import calls, FREEDLL, PROCADDR of a procedure with PARAMETERS).
#include <windows.h>

#include <cstring>
#include <string>

#include "../runtime_test.h"
#include "parray.h"
#include "pwin.h"

namespace dlls_win32_test {

namespace {

class Dlls : public RuntimeTest {};

TEST_F(Dlls, LoadImportCallAndFree) {
    EXPECT_EQ(UseDll(_S("nicht-vorhanden.dll")), 0);
    long kernel = UseDll(_S("kernel32.dll"));
    ASSERT_NE(kernel, 0);
    EXPECT_NE(ImportFunc(kernel, _S("GetCurrentProcessId"), _S("meineid")), 0);
    EXPECT_EQ(CallImport(_I("meineid"), 0), (long)GetCurrentProcessId());
    EXPECT_EQ(ImportFunc(kernel, _S("GibtEsNicht")), 0);
    EXPECT_EQ(ImportFunc(12345, _S("GetTickCount")), 0);  // no module: not read as one
    FreeDll(kernel);

    // Only the prefix makes these names known: the system DLLs have no "u_"
    long user = ImportDll(_S("user32.dll"), _S("u_"));
    ASSERT_NE(user, 0);
    EXPECT_EQ(CallImport(_I("u_getsystemmetrics"), 1, (long)SM_CXSCREEN), (long)GetSystemMetrics(SM_CXSCREEN));
    FreeDll(user);
    EXPECT_NE(ERROR_OF(CallImport(_I("u_getsystemmetrics"), 1, (long)SM_CXSCREEN)).find("nicht gefunden"),
              std::string::npos);
}

// As the translator writes a procedure used with procaddr: no stack of its
// own, its parameters read with GetCallbackParam
long s_Calls = 0, s_Sum = 0;
p_variant Proc_zaehle_Lng_(int n, ...) {
    g_nPCount = n;
    long window = GetCallbackParam(n, 1);
    long tag = GetCallbackParam(n, 2);
    ++s_Calls;
    s_Sum += tag;
    return _V(window != 0 && s_Calls < 3 ? 1L : 0L);
}

TEST_F(Dlls, ProcAddrGivesWindowsACallableProcedure) {
    long address = ProcAddr((p_ptr)Proc_zaehle_Lng_, 2);
    EXPECT_EQ(ProcAddr((p_ptr)Proc_zaehle_Lng_, 2), address);  // the same thunk again
    EXPECT_NE(ProcAddr((p_ptr)Proc_zaehle_Lng_, 1), address);
    // Called through CALL, as another procedure would
    EXPECT_EQ(Call(address, 2, 5L, 7L), 1);
    EXPECT_EQ(s_Sum, 7);
    // Called by Windows: the enumeration stops when the procedure gives 0
    s_Calls = s_Sum = 0;
    HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EnumWindows((WNDENUMPROC)(intptr_t)address, 42);
    if (probe) DestroyWindow(probe);
    EXPECT_GE(s_Calls, 1);
    EXPECT_LE(s_Calls, 3);
    EXPECT_EQ(s_Sum, 42 * s_Calls);
    EXPECT_NE(ERROR_OF(ProcAddr((p_ptr)Proc_zaehle_Lng_, 9)).find("höchstens 8"), std::string::npos);
}

// A callback in the middle of a procedure: each reads its own %pcount, and
// the procedure its own parameters after it
long s_CallbackCount = 0;
p_variant Proc_zaehleAnzahl_Lng_(int n, ...) {
    g_nPCount = n;
    s_CallbackCount = g_nPCount;
    PushParam(GetCallbackParam(n, 1));
    return *g_pResult;
}

p_variant Proc_unterbrochen(int n, ...) {
    BuildStack();
    long back = Call(IntParam(1), 2, 5L, 7L);
    PushParam(_S(back) + "," + _S(g_nPCount) + "," + _S(IntParam(2)));
    RestoreStack();
    return *g_pResult;
}

TEST_F(Dlls, ACallbackHasAParameterCountOfItsOwn) {
    long address = ProcAddr((p_ptr)Proc_zaehleAnzahl_Lng_, 2);
    EXPECT_EQ(Bytes(Proc_unterbrochen(3, PV_N(address), PV(9), PV(1))), "5,3,9");
    EXPECT_EQ(s_CallbackCount, 2);
    EXPECT_EQ(g_nPCount, 0);
}

// A callee of eight arguments, more than the registers hold: the rest
// travel on the stack, where a pointer or handle is read with all its bytes
intptr_t s_Seen[8];
long WINAPI Record(intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f, intptr_t g, intptr_t h) {
    const intptr_t seen[8] = {a, b, c, d, e, f, g, h};
    memcpy(s_Seen, seen, sizeof seen);
    return 1;
}

// What the stack held before: a slot written with four bytes only would keep
// these in its upper half
__attribute__((noinline)) void LeaveBytesOnTheStack() {
    volatile unsigned char bytes[8192];
    for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = 0xAB;
}

TEST_F(Dlls, EveryArgumentReachesTheCalleeWhole) {
    const long address = (long)(intptr_t)Record;
    const long values[8] = {1, 0x12345678L, -1, 0x7FFFFFF0L, 0x10002000L, -2, 0x40, 0};
    LeaveBytesOnTheStack();
    ASSERT_EQ(Call(address, 8, values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7]),
              1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s_Seen[i], (intptr_t)values[i]) << i;
    LeaveBytesOnTheStack();
    ASSERT_EQ(Call_stdcall(address, 8, values[7], values[6], values[5], values[4], values[3], values[2], values[1],
                           values[0]),
              1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s_Seen[i], (intptr_t)values[7 - i]) << i;
}

// The timing idiom of programs that measure themselves: the thread's times
// written into four memory blocks, the fifth argument one of them
TEST_F(Dlls, ThreadTimesReachTheirFifthBlock) {
    const long thread = External(_S("kernel32.dll"), _S("OpenThread"), 3, 0x40L, 0L,
                                 External(_S("kernel32.dll"), _S("GetCurrentThreadId"), 0));
    ASSERT_NE(thread, 0);
    p_ptr times[4];
    for (p_ptr& block : times) Dim(block, 8);
    LeaveBytesOnTheStack();
    EXPECT_EQ(External(_S("kernel32.dll"), _S("GetThreadTimes"), 5, thread, (long)times[0], (long)times[1],
                       (long)times[2], (long)times[3]),
              1);
    // The creation time of a running thread is never zero
    EXPECT_NE(ReadLong(times[0], 0) | ReadLong(times[0], 4), 0);
    for (p_ptr& block : times) Dispose(block);
    CloseHandle((HANDLE)(intptr_t)thread);
}

}  // namespace

}  // namespace dlls_win32_test
