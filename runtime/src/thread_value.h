// One pointer for each thread (the state of its procedure calls), NULL
// until set, read in a few instructions on every call. A thread_local
// variable of MinGW goes through the threads library on every read, which
// takes longer than a whole procedure call; so on Windows the pointer is a
// slot of the thread's own block, read inline
// (thread_value_win32.cpp sets it, thread_value_console.cpp natively).
#ifndef QRVTX_THREAD_VALUE_H
#define QRVTX_THREAD_VALUE_H

#ifdef _WIN32
#include <windows.h>
#include <winternl.h>
#include <stddef.h>

extern volatile DWORD p_nThreadSlot;
void* p_FarThreadValue(DWORD slot);

inline void* p_ThreadValue() {
    DWORD slot = p_nThreadSlot;
    // The block has 64 slots inline, the rest further out
    if (slot >= 64) return p_FarThreadValue(slot);
    char* block;
#ifdef _WIN64
    __asm__("movq %%gs:%c1, %0" : "=r"(block) : "i"(offsetof(NT_TIB, Self)));
#else
    __asm__("movl %%fs:%c1, %0" : "=r"(block) : "i"(offsetof(NT_TIB, Self)));
#endif
    return ((void**)(block + offsetof(TEB, TlsSlots)))[slot];
}
#else
void* p_ThreadValue();
#endif

// free gets the value when the thread ends
void p_SetThreadValue(void* value, void (*free)(void*));

#endif
