// One pointer for each thread (the state of its procedure calls), NULL
// until set, read in a few instructions on every call. A thread_local
// variable of MinGW goes through the threads library on every read, which
// takes longer than a whole procedure call; so on Windows the pointer is a
// slot of the thread's own block, read inline
// (thread_value_win32.cpp sets it, thread_value_console.cpp natively).
// The read, p_ThreadValue, is in pbase.h: generated code reads its
// parameters and results through it.
#ifndef QRVTX_THREAD_VALUE_H
#define QRVTX_THREAD_VALUE_H

#include "pbase.h"

// free gets the value when the thread ends
void p_SetThreadValue(void* value, void (*free)(void*));

#endif
