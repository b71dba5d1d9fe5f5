// The hand-written twin of proc_params.prf; Klein stays a call that takes
// its string as a std::string, as the procedure gets its own
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

__attribute__((noinline)) static int Klein(int a, double b, const std::string& c) {
    if (b > 1) return a + (int)c.size();
    return a;
}

int main(int argc, char** argv) {
    long count = argc > 1 ? atol(argv[1]) : 0;
    long total = 0;
    double start = CpuMs();
    for (long i = 1; i <= count; ++i) total = (total + Klein((int)(i % 1000), 2.5, "abc")) % 1000000;
    printf("%ld\n", total);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
