// The program's list moved to and from arrays, memory and windows, and the
// functions that ask Windows about the system, called as a generated
// program calls them.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../../support/win32_windows.h"
#include "../runtime_test.h"
#include "pwin.h"

namespace list_moves_win32_test {

namespace {

// Loads the program's list from strings, arrays and window titles and compares what comes out of
// it in arrays, a memory block or a joined string. The list is shared state that stays filled
// between calls, so each list test loads or clears it before reading. The system functions have a
// fixture of their own and are mostly checked by range, as their values depend on the machine.
class ListMoves : public RuntimeTest {};

TEST_F(ListMoves, ListToArraysAndBack) {
    SKIP_WITHOUT_WINDOWS();
    MoveStringToList(_S("7|x|2.5"), _S("|"));
    p_array s = DynamicStringArray(_S(""));
    EXPECT_EQ(MoveListToArray(s, 3), 3);
    EXPECT_EQ(s->Size(), 3);
    EXPECT_EQ(Bytes(*(p_string*)s->elem(1)), "x");
    p_array n = IntArray(0L, 9);  // takes the list's length
    EXPECT_EQ(MoveListToArray(n, 1), 3);
    EXPECT_EQ(n->Size(), 3);
    EXPECT_EQ(*(int*)n->elem(0L), 7);
    // The entry "2.5" loses its fraction in an int array; the float array below keeps it.
    EXPECT_EQ(*(int*)n->elem(2), 2);
    p_array d = FloatArray(0.0, 0);
    MoveListToArray(d, 2);
    EXPECT_DOUBLE_EQ(*(double*)d->elem(2), 2.5);

    // The bound 2 gives elements 0 to 2; element 1 is left unset and so arrives in the list as 0.
    p_array l = LongArray(0L, 2);
    *(long*)l->elem_set(0L) = -4;
    *(long*)l->elem_set(2) = 12;
    EXPECT_EQ(MoveArrayToList(l, 1), 3);  // the list is replaced
    EXPECT_EQ(g_nGetCount, 3);
    EXPECT_EQ(Bytes(MoveListToString(_S(","))), "-4,0,12");
    EXPECT_NE(ERROR_OF(MoveArrayToList(nullptr, 1)).find("nicht deklariert"), std::string::npos);
    // A second bound makes the array two-dimensional, which a list cannot fill.
    p_array m = IntArray(0L, 1, 1);
    EXPECT_NE(ERROR_OF(MoveListToArray(m, 1)).find("eindimensional"), std::string::npos);
    FreeArray(s);
    FreeArray(n);
    FreeArray(d);
    FreeArray(l);
    FreeArray(m);
}

TEST_F(ListMoves, ListToMemoryAsFarAsTheBlockReaches) {
    SKIP_WITHOUT_WINDOWS();
    struct Case {
        long size;
        const char* separator;
        const char* bytes;
    };
    const Case cases[] = {
        {32, "", "ab\r\nc\r\n"},
        {32, ";", "ab;c;"},
        {4, ";", "ab;"},  // the last byte stays for the NUL
        {1, ";", ""},
    };
    // Loaded once for all cases, so each one also relies on the move before it having left the
    // list intact.
    MoveStringToList(_S("ab|c"), _S("|"));
    for (const Case& c : cases) {
        p_ptr block;
        Dim(block, c.size);
        // With no zero byte in the block beforehand, the string compared below ends only where the
        // move itself wrote its NUL.
        memset(block.Address(), '#', (size_t)c.size);
        long written = MoveListToMem(block, _S(c.separator));
        // The count leaves out the NUL: in 4 bytes "ab;" gives 3, and "c;" no longer fits.
        EXPECT_EQ(written, (long)strlen(c.bytes)) << c.size << c.separator;
        EXPECT_EQ(std::string((const char*)block.Address()), c.bytes) << c.size << c.separator;
        Dispose(block);
    }
    EXPECT_NE(ERROR_OF(MoveListToMem(p_ptr(), _S(""))).find("nicht reserviert"), std::string::npos);
}

TEST_F(ListMoves, AddWindowsTakesTheChildWindowTitles) {
    SKIP_WITHOUT_WINDOWS();
    HWND parent = CreateWindowExA(0, "STATIC", "Eltern", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    CreateWindowExA(0, "STATIC", "Eins", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "BUTTON", "Zwei", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    ClearList();
    AddWindows((long)(LONG_PTR)parent);
    EXPECT_EQ(Bytes(MoveListToString(_S(","))), "Eins,Zwei");  // untitled ones are left out
    // Destroying the parent takes its children along, so their handles need not be kept.
    DestroyWindow(parent);
}

class SystemFunctions : public RuntimeTest {};

TEST_F(SystemFunctions, AnswerWithoutHarm) {
    long load = GetUsage(0);
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
    EXPECT_GT(GetUsage(1), 0);
    EXPECT_GT(GetUsage(2), 0);
    EXPECT_EQ(GetUsage(9), 0);
    EXPECT_GE(Joystick(1), 0);  // none here: 0, and no wait
    EXPECT_EQ(Joystick(9), 0);
    SetLfn(0);
    EXPECT_EQ(Bytes(ExtString(1, _S("nicht-vorhanden.dll"))), "");
    EXPECT_EQ(Bytes(ExtString(64000)), "");
}

TEST_F(SystemFunctions, LogOutAppendsALineToTheProgramsLog) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string log(path);
    // The log lies beside the test program and swaps its extension: tests.exe writes tests.log.
    log = log.substr(0, log.rfind('.')) + ".log";
    remove(log.c_str());
    LogOut(_V(_S("Start")));
    LogOut(_V(42L));
    // Binary mode keeps the CR LF pairs, which text mode would turn into single line feeds.
    std::ifstream in(log, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Start\r\n42\r\n");
    // Windows would refuse to delete the file while the stream still holds it open.
    in.close();
    remove(log.c_str());
}

}  // namespace

}  // namespace list_moves_win32_test
