// The hand-written twin of proc_fib.prf; Fib stays a call, as the
// procedure does
#include <stdio.h>
#include <stdlib.h>

#include "twin_timer.h"

__attribute__((noinline)) static int Fib(int n) {
    if (n < 2) return n;
    return Fib(n - 1) + Fib(n - 2);
}

int main(int argc, char** argv) {
    int n = argc > 1 ? atoi(argv[1]) : 0;
    long reps = argc > 2 ? atol(argv[2]) : 0;
    long total = 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) total += Fib(n);
    printf("%ld\n", total);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
