// Native builds: the pointer of each thread (thread_value.h) is a
// thread_local variable.
#include "thread_value.h"

namespace {
struct Held {
    void* value = nullptr;
    void (*free)(void*) = nullptr;
    ~Held() {
        if (value && free) free(value);
    }
};
thread_local Held t_Held;
}  // namespace

void* p_ThreadValue() { return t_Held.value; }

void p_SetThreadValue(void* value, void (*free)(void*)) {
    t_Held.value = value;
    t_Held.free = free;
}
