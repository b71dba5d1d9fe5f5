// DLLs the program loads itself and procedures it hands out as callbacks.
// USEDLL and FREEDLL load and free by LoadLibrary; IMPORTDLL and IMPORTFUNC
// make a DLL's functions callable by name like the system ones (CallImport
// asks here first). PROCADDR gives a procedure of the program an address
// that Windows can call: a fixed pool of stdcall thunks, one per procedure
// and parameter count, each calling the procedure with its arguments on a
// callback frame that GetCallbackParam reads (procedures.cpp).
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <ctype.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace {
struct ImportedDll {
    HMODULE module;
    std::string prefix;  // lower case; a call names the function with it in front
};
struct ImportedFunction {
    std::string alias;  // lower case
    FARPROC address;
};
std::vector<ImportedDll> s_ImportedDlls;
std::vector<ImportedFunction> s_ImportedFunctions;
// What USEDLL and IMPORTDLL loaded: the program holds a handle as a long,
// which on x86_64 may have lost the high half of a module's address
std::vector<HMODULE> s_Loaded;

long Handle(HMODULE module) {
    if (module) s_Loaded.push_back(module);
    return (long)(intptr_t)module;
}

HMODULE ModuleOf(long dll) {
    for (HMODULE module : s_Loaded)
        if ((long)(intptr_t)module == dll) return module;
    return (HMODULE)(intptr_t)dll;
}

std::string Lower(const char* text) {
    std::string lower(text);
    for (char& c : lower) c = (char)tolower((unsigned char)c);
    return lower;
}

// PROCADDR: the pool of thunks. A slot is bound to one procedure and one
// parameter count for the program's run; the same pair gets the same slot.
const int kThunkSlots = 32;
const int kMostCallbackParameters = 8;
struct ThunkSlot {
    p_proc procedure;
    int count;
};
ThunkSlot s_Slots[kThunkSlots];
int s_nSlots = 0;

long RunCallback(int slot, const long* arguments) {
    const ThunkSlot& bound = s_Slots[slot];
    p_PushCallbackFrame(arguments, bound.count);
    p_variant result = bound.procedure(bound.count);
    p_PopCallbackFrame();
    return (long)result;
}

template <int Slot>
struct Thunks {
    static long WINAPI Take0() { return RunCallback(Slot, NULL); }
    static long WINAPI Take1(long a) {
        long x[] = {a};
        return RunCallback(Slot, x);
    }
    static long WINAPI Take2(long a, long b) {
        long x[] = {a, b};
        return RunCallback(Slot, x);
    }
    static long WINAPI Take3(long a, long b, long c) {
        long x[] = {a, b, c};
        return RunCallback(Slot, x);
    }
    static long WINAPI Take4(long a, long b, long c, long d) {
        long x[] = {a, b, c, d};
        return RunCallback(Slot, x);
    }
    static long WINAPI Take5(long a, long b, long c, long d, long e) {
        long x[] = {a, b, c, d, e};
        return RunCallback(Slot, x);
    }
    static long WINAPI Take6(long a, long b, long c, long d, long e, long f) {
        long x[] = {a, b, c, d, e, f};
        return RunCallback(Slot, x);
    }
    static long WINAPI Take7(long a, long b, long c, long d, long e, long f, long g) {
        long x[] = {a, b, c, d, e, f, g};
        return RunCallback(Slot, x);
    }
    static long WINAPI Take8(long a, long b, long c, long d, long e, long f, long g, long h) {
        long x[] = {a, b, c, d, e, f, g, h};
        return RunCallback(Slot, x);
    }
    static void* Address(int count) {
        switch (count) {
        case 0: return (void*)&Take0;
        case 1: return (void*)&Take1;
        case 2: return (void*)&Take2;
        case 3: return (void*)&Take3;
        case 4: return (void*)&Take4;
        case 5: return (void*)&Take5;
        case 6: return (void*)&Take6;
        case 7: return (void*)&Take7;
        default: return (void*)&Take8;
        }
    }
};

template <int Slot>
void* ThunkAddress(int slot, int count) {
    return slot == Slot ? Thunks<Slot>::Address(count) : ThunkAddress<Slot + 1>(slot, count);
}
template <>
void* ThunkAddress<kThunkSlots>(int, int) {
    return NULL;
}
}  // namespace

// Asked by CallImport before the system DLLs: an IMPORTFUNC alias, then the
// DLLs of IMPORTDLL whose prefix the name starts with
void* p_FindImportedFunction(const char* name) {
    std::string lower = Lower(name);
    for (const ImportedFunction& f : s_ImportedFunctions)
        if (f.alias == lower) return (void*)f.address;
    for (const ImportedDll& dll : s_ImportedDlls) {
        if (lower.compare(0, dll.prefix.size(), dll.prefix) != 0) continue;
        FARPROC address = p_FindExportNoCase(dll.module, name + dll.prefix.size());
        if (address) return (void*)address;
    }
    return NULL;
}

// USEDLL: the DLL's handle, 0 when it cannot be loaded
long UseDll(const p_string& file) { return Handle(LoadLibraryA(file.Text())); }

// FREEDLL: also forgets what IMPORTDLL and IMPORTFUNC took from it
void FreeDll(long dll) {
    HMODULE module = ModuleOf(dll);
    if (!module) return;
    for (size_t i = 0; i < s_Loaded.size(); ++i)
        if (s_Loaded[i] == module) {
            s_Loaded.erase(s_Loaded.begin() + (long)i);
            break;
        }
    for (size_t i = s_ImportedDlls.size(); i-- > 0;)
        if (s_ImportedDlls[i].module == module) s_ImportedDlls.erase(s_ImportedDlls.begin() + (long)i);
    for (size_t i = s_ImportedFunctions.size(); i-- > 0;) {
        HMODULE owner = NULL;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCSTR)s_ImportedFunctions[i].address, &owner);
        if (owner == module) s_ImportedFunctions.erase(s_ImportedFunctions.begin() + (long)i);
    }
    FreeLibrary(module);
}

// IMPORTDLL: every function of the DLL callable by its name with the
// prefix in front; the DLL's handle, 0 when it cannot be loaded
long ImportDll(const p_string& file, const p_string& prefix) {
    HMODULE module = LoadLibraryA(file.Text());
    if (module) s_ImportedDlls.push_back(ImportedDll{module, Lower(prefix.Text())});
    return Handle(module);
}

// IMPORTFUNC: one function of a DLL loaded by USEDLL, callable under the
// alias (its own name when none is given); its address, 0 when it is missing
long ImportFunc(long dll, const p_string& name, const p_string& alias) {
    HMODULE module = ModuleOf(dll);
    char path[MAX_PATH];
    // A number that is no loaded module is not read as one
    FARPROC address =
        module && GetModuleFileNameA(module, path, MAX_PATH) ? p_FindExportNoCase(module, name.Text()) : NULL;
    if (address)
        s_ImportedFunctions.push_back(ImportedFunction{Lower(alias.Length() ? alias.Text() : name.Text()), address});
    return (long)(intptr_t)address;
}

// PROCADDR: the callback address of a procedure for parameterCount longs
long ProcAddr(const p_ptr& procedure, long parameterCount) {
    p_proc called = (p_proc)procedure.Address();
    if (!called) p_RuntimeError("ProcAddr", "Die Prozedur ist unbekannt");
    if (parameterCount < 0 || parameterCount > kMostCallbackParameters)
        p_RuntimeError("ProcAddr", "Eine Rückruf-Prozedur hat höchstens 8 Parameter");
    int slot = 0;
    while (slot < s_nSlots && !(s_Slots[slot].procedure == called && s_Slots[slot].count == parameterCount)) ++slot;
    if (slot == s_nSlots) {
        if (s_nSlots == kThunkSlots) p_RuntimeError("ProcAddr", "Zu viele Rückruf-Prozeduren (höchstens 32)");
        s_Slots[s_nSlots++] = ThunkSlot{called, (int)parameterCount};
    }
    return (long)(intptr_t)ThunkAddress<0>(slot, (int)parameterCount);
}
