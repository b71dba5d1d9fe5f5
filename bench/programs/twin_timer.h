// The twins' CpuMs(): the processor time of the calling thread in
// milliseconds, as the generated programs read it through bench_timer.inc
#ifndef TWIN_TIMER_H
#define TWIN_TIMER_H
#include <windows.h>

static double CpuMs() {
    FILETIME created, ended, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return (double)(k.QuadPart + u.QuadPart) / 10000.0;
}
#endif
