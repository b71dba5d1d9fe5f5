// The hand-written twin of histogram.prf: the bytes of a std::string
// counted in an array
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    std::string text;
    for (long i = 1; i <= 1048576; ++i) text += i % 7 == 0 ? ' ' : (char)(97 + (i * 11) % 26);
    long zahl[256] = {};
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r)
        for (unsigned char c : text) ++zahl[c];
    printf("%ld\n%ld\n%ld\n%ld\n", zahl[32], zahl[97], zahl[101], zahl[122]);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
