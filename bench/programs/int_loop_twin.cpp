// The hand-written twin of int_loop.prf
#include <stdio.h>
#include <stdlib.h>

#include "twin_timer.h"

// Times summing i % 7 for i from 1 to n; n = 10 prints 27.
int main(int argc, char** argv) {
    long n = argc > 1 ? atol(argv[1]) : 0;
    long sum = 0;
    double start = CpuMs();
    for (long i = 1; i <= n; ++i) sum += i % 7;
    printf("%ld\n", sum);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
