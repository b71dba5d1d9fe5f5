// The hand-written twin of literal_append.prf
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

// Times growing a fresh string by one-character appends in each repetition; the total is count
// times reps, so 1000 and 3 print 3000.
int main(int argc, char** argv) {
    long count = argc > 1 ? atol(argv[1]) : 0;
    long reps = argc > 2 ? atol(argv[2]) : 0;
    long total = 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        std::string s;
        for (long i = 1; i <= count; ++i) s += "x";
        total += (long)s.size();
    }
    printf("%ld\n", total);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
