// The hand-written twin of array_sum.prf
#include <stdio.h>
#include <stdlib.h>
#include <vector>

#include "twin_timer.h"

// Times repeated passes over a million-element vector filled before the clock starts; each pass
// adds 4,500,000, so a 32-bit long holds at most 477 passes.
int main(int argc, char** argv) {
    long passes = argc > 1 ? atol(argv[1]) : 0;
    std::vector<long> a(1000000);
    for (long i = 0; i < 1000000; ++i) a[i] = i % 10;
    double start = CpuMs();
    long sum = 0;
    for (long p = 1; p <= passes; ++p)
        for (long i = 0; i < 1000000; ++i) sum += a[i];
    printf("%ld\n", sum);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
