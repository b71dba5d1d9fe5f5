// Native builds: the pointer of each thread (thread_value.h) is a
// variable of the thread that pbase.h reads inline; a thread_local one
// frees it at the thread's end.
#include "thread_value.h"

namespace {
struct Held {
    void* value = nullptr;
    void (*free)(void*) = nullptr;
    ~Held() {
        p_tThreadValue = nullptr;
        if (value && free) free(value);
    }
};
thread_local Held t_Held;
}  // namespace

__thread void* p_tThreadValue = nullptr;

void p_SetThreadValue(void* value, void (*free)(void*)) {
    p_tThreadValue = value;
    t_Held.value = value;
    t_Held.free = free;
}
