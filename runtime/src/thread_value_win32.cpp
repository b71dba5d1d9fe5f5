// The slot behind p_ThreadValue (thread_value.h): made by the first thread
// that sets a value; a fibre-local slot frees the value as its thread ends.
#include "thread_value.h"

#include "runtime_internal.h"

volatile DWORD p_nThreadSlot = TLS_OUT_OF_INDEXES;

namespace {
void (*s_Free)(void*) = NULL;

void WINAPI FreeAtThreadEnd(void* value) {
    if (!value) return;
    if (p_nThreadSlot != TLS_OUT_OF_INDEXES) TlsSetValue(p_nThreadSlot, NULL);
    if (s_Free) s_Free(value);
}

DWORD Slot() {
    static const DWORD slot = TlsAlloc();
    return slot;
}

DWORD FreeSlot() {
    static const DWORD slot = FlsAlloc(FreeAtThreadEnd);
    return slot;
}
}  // namespace

// No slot yet reads as NULL
void* p_FarThreadValue(DWORD slot) { return slot == TLS_OUT_OF_INDEXES ? NULL : TlsGetValue(slot); }

void p_SetThreadValue(void* value, void (*free)(void*)) {
    DWORD slot = Slot();
    if (slot == TLS_OUT_OF_INDEXES) p_RuntimeError("Thread", "Kein Speicherplatz für den Thread frei");
    s_Free = free;
    TlsSetValue(slot, value);
    DWORD freeSlot = FreeSlot();
    if (freeSlot != FLS_OUT_OF_INDEXES) FlsSetValue(freeSlot, value);
    p_nThreadSlot = slot;
}
