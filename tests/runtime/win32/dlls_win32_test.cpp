// DLLs the program loads itself and procedures it hands to Windows: the
// calls as the translator writes them (USEDLL, IMPORTFUNC, IMPORTDLL, the
// import calls, FREEDLL, PROCADDR of a procedure with PARAMETERS).
#include <windows.h>

#include <string>

#include "../runtime_test.h"
#include "pwin.h"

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

}  // namespace
