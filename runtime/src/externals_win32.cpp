// Calls of DLL functions by address or by name. The arguments are longs;
// each count gets a function type of its own, so a stdcall callee pops
// exactly what was pushed. Each travels as a full register or stack slot:
// a 64-bit callee reads all eight bytes of a pointer or handle, and a long
// stored into its stack slot would leave the upper four as they were (a
// fifth argument pointing anywhere). Widened with its sign, as addresses
// stay below 2 GB and a handle of -1 stays -1.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <ctype.h>
#include <map>
#include <stdio.h>
#include <string>
#include <string.h>
#include <vector>

namespace {
// Sizes the argument array of the macro below and must match the highest case in Invoke. A higher
// limit also needs another QRVTX_A list, another case and new error texts.
const int kMostArguments = 15;

// Each list is the one before plus one intptr_t, so QRVTX_A3 becomes three of them. They serve as
// the parameter lists of the function types in Invoke.
#define QRVTX_A1 intptr_t
#define QRVTX_A2 QRVTX_A1, intptr_t
#define QRVTX_A3 QRVTX_A2, intptr_t
#define QRVTX_A4 QRVTX_A3, intptr_t
#define QRVTX_A5 QRVTX_A4, intptr_t
#define QRVTX_A6 QRVTX_A5, intptr_t
#define QRVTX_A7 QRVTX_A6, intptr_t
#define QRVTX_A8 QRVTX_A7, intptr_t
#define QRVTX_A9 QRVTX_A8, intptr_t
#define QRVTX_A10 QRVTX_A9, intptr_t
#define QRVTX_A11 QRVTX_A10, intptr_t
#define QRVTX_A12 QRVTX_A11, intptr_t
#define QRVTX_A13 QRVTX_A12, intptr_t
#define QRVTX_A14 QRVTX_A13, intptr_t
#define QRVTX_A15 QRVTX_A14, intptr_t

// Picks the function type by count; the prototype then widens each long to intptr_t with its sign,
// so -1 reaches a 64-bit callee as eight bytes of FF. The array a must hold at least count values.
// The callee's result comes back as a long.
long Invoke(FARPROC address, int count, const long* a, const char* function) {
    // p_RuntimeError ends the program, so a null address is never called.
    if (!address) p_RuntimeError(function, "Die Funktionsadresse ist 0");
    void* f = (void*)address;
    switch (count) {
    case 0: return ((long(WINAPI*)())f)();
    case 1: return ((long(WINAPI*)(QRVTX_A1))f)(a[0]);
    case 2: return ((long(WINAPI*)(QRVTX_A2))f)(a[0], a[1]);
    case 3: return ((long(WINAPI*)(QRVTX_A3))f)(a[0], a[1], a[2]);
    case 4: return ((long(WINAPI*)(QRVTX_A4))f)(a[0], a[1], a[2], a[3]);
    case 5: return ((long(WINAPI*)(QRVTX_A5))f)(a[0], a[1], a[2], a[3], a[4]);
    case 6: return ((long(WINAPI*)(QRVTX_A6))f)(a[0], a[1], a[2], a[3], a[4], a[5]);
    case 7: return ((long(WINAPI*)(QRVTX_A7))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    case 8: return ((long(WINAPI*)(QRVTX_A8))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    case 9: return ((long(WINAPI*)(QRVTX_A9))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    case 10: return ((long(WINAPI*)(QRVTX_A10))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    case 11: return ((long(WINAPI*)(QRVTX_A11))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
    case 12:
        return ((long(WINAPI*)(QRVTX_A12))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
    case 13:
        return ((long(WINAPI*)(QRVTX_A13))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                                             a[12]);
    case 14:
        return ((long(WINAPI*)(QRVTX_A14))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                                             a[12], a[13]);
    case 15:
        return ((long(WINAPI*)(QRVTX_A15))f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                                             a[12], a[13], a[14]);
    // Also takes a negative count. No return value is needed because p_RuntimeError does not come
    // back.
    default: p_RuntimeError(function, "Zu viele Parameter (höchstens 15)");
    }
}

// A macro because va_start has to run in the variadic function itself, and because the array it
// declares must live on in that function's body. The count is checked before the loop, so nothing
// is written past the array. Callers must pass each argument as a long, since va_arg reads it as
// one. With count 2 and the values 5 and 7, the array holds 5, 7 and then zeros.
#define QRVTX_TAKE_ARGUMENTS(last, count, into, function)                                                       \
    long into[kMostArguments] = {};                                                                             \
    if ((count) < 0 || (count) > kMostArguments) p_RuntimeError(function, "Zu viele Parameter (höchstens 15)"); \
    {                                                                                                           \
        va_list list;                                                                                           \
        va_start(list, last);                                                                                   \
        for (int i = 0; i < (count); ++i) into[i] = va_arg(list, long);                                         \
        va_end(list);                                                                                           \
    }

// Shared by Resolve and CallImport, so the error names External as the function in both cases.
// Marked noreturn, so code after a call may rely on the address being set.
[[noreturn]] void NotFound(const char* dll, const char* function) {
    char text[400];
    snprintf(text, sizeof text, "Die Funktion \"%s\" wurde in \"%s\" nicht gefunden", function, dll);
    p_RuntimeError("External", text);
}

// The module is not freed here: the reference taken by LoadLibraryA keeps the returned address
// valid after this call. GetProcAddress compares names with their case, unlike p_FindExportNoCase.
FARPROC Resolve(const p_string& dll, const p_string& function) {
    HMODULE module = LoadLibraryA(dll.Text());
    if (!module) {
        char text[400];
        snprintf(text, sizeof text, "Die DLL \"%s\" kann nicht geladen werden", dll.Text());
        p_RuntimeError("External", text);
    }
    FARPROC address = GetProcAddress(module, function.Text());
    if (!address) NotFound(dll.Text(), function.Text());
    return address;
}

}  // namespace

// The export of module whose name equals name regardless of case: the
// program writes imported functions in lower case
FARPROC p_FindExportNoCase(HMODULE module, const char* name) {
    // A module handle is the address where the image is mapped, so the relative addresses in its
    // headers are added to it.
    unsigned char* base = (unsigned char*)module;
    IMAGE_DOS_HEADER* dos = (IMAGE_DOS_HEADER*)base;
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return NULL;
    IMAGE_NT_HEADERS* nt = (IMAGE_NT_HEADERS*)(base + dos->e_lfanew);
    IMAGE_DATA_DIRECTORY entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // A module that exports nothing has no export directory.
    if (!entry.VirtualAddress) return NULL;
    IMAGE_EXPORT_DIRECTORY* exports = (IMAGE_EXPORT_DIRECTORY*)(base + entry.VirtualAddress);
    DWORD* names = (DWORD*)(base + exports->AddressOfNames);
    // Walks the name table only, so functions exported by number alone are not found. When names
    // differ only in case, the first match wins.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char* exported = (const char*)(base + names[i]);
        // GetProcAddress gets the spelling found in the table, because it is case-sensitive; it
        // also resolves exports forwarded to another DLL.
        if (lstrcmpiA(exported, name) == 0) return GetProcAddress(module, exported);
    }
    return NULL;
}

// Resolves a function on its first use and keeps the address in slots, where 0 means not yet
// resolved. Later calls with the same slot ignore dll and function. The caller's array must start
// zeroed and be larger than slot.
long p_FunctionAddress(long* slots, long slot, const p_string& dll, const p_string& function) {
    if (slot < 0) p_RuntimeError("Def", "Ungültige Nummer der externen Funktion");
    if (!slots[slot]) slots[slot] = (long)(intptr_t)Resolve(dll, function);
    return slots[slot];
}

// The four Call variants share one body: collect the arguments, then let Invoke make the call.
long Call_stdcall(long address, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, "Call");
    return Invoke((FARPROC)(intptr_t)address, count, a, "Call");
}

long Call_ST_stdcall(long address, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, "Call");
    return Invoke((FARPROC)(intptr_t)address, count, a, "Call");
}

long Call(long address, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, "Call");
    return Invoke((FARPROC)(intptr_t)address, count, a, "Call");
}

long Call_ST(long address, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, "Call");
    return Invoke((FARPROC)(intptr_t)address, count, a, "Call");
}

// The External variants look the function up anew on each call, while p_FunctionAddress remembers
// it. A wrong count is reported before the DLL is loaded.
long External_stdcall(const p_string& dll, const p_string& function, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, "External");
    return Invoke(Resolve(dll, function), count, a, "External");
}

long External_ST_stdcall(const p_string& dll, const p_string& function, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, "External");
    return Invoke(Resolve(dll, function), count, a, "External");
}

long External(const p_string& dll, const p_string& function, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, "External");
    return Invoke(Resolve(dll, function), count, a, "External");
}

long External_ST(const p_string& dll, const p_string& function, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, "External");
    return Invoke(Resolve(dll, function), count, a, "External");
}

const char* p_ImportName(const char* name) { return name; }

// Imported functions are looked for in the DLLs of IMPORTDLL and IMPORTFUNC,
// then in the system DLLs that programs call without naming them, by name
// regardless of case.
long CallImport(const char* name, int count, ...) {
    QRVTX_TAKE_ARGUMENTS(count, count, a, name);
    // Lives as long as the program and is keyed by the lower-case name, so GetTickCount and
    // gettickcount share one entry.
    static std::map<std::string, FARPROC> found;
    std::string key(name);
    for (char& c : key) c = (char)tolower((unsigned char)c);
    // The program's own imports are asked each time: FREEDLL may drop them
    FARPROC address = (FARPROC)p_FindImportedFunction(name);
    // An import of the program wins over a system function of the same name. It is not put into
    // found, where its address would outlast FREEDLL.
    if (address) return Invoke(address, count, a, name);
    // Asks count first, as the index operator alone would insert an empty entry for an unknown
    // name.
    address = found.count(key) ? found[key] : NULL;
    // The order matters: the first DLL that exports the name supplies the function.
    static const char* const kDlls[] = {"kernel32.dll", "user32.dll",   "gdi32.dll", "shell32.dll",
                                        "advapi32.dll", "comdlg32.dll", "winmm.dll", "comctl32.dll"};
    // Skipped entirely when the address came from found. A DLL that cannot be loaded is passed
    // over.
    for (size_t i = 0; !address && i < sizeof kDlls / sizeof kDlls[0]; ++i) {
        HMODULE module = LoadLibraryA(kDlls[i]);
        if (module) address = p_FindExportNoCase(module, name);
    }
    // Does not return, so only addresses that were found get stored below.
    if (!address) NotFound("den System-DLLs", name);
    found[key] = address;
    return Invoke(address, count, a, name);
}

char* Addr(const p_string& text) { return (char*)text; }
