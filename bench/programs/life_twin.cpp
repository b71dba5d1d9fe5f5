// The hand-written twin of life.prf
#include <stdio.h>
#include <stdlib.h>

#include "twin_timer.h"

// Times 200 generations per repetition of a cellular automaton on two grids, then counts the live
// cells. Each repetition reseeds a identically, so the count is the same for one repetition or
// many.
static long a[202][202], b[202][202];

// One generation from source into target; the border stays empty
static void Step(long (*source)[202], long (*target)[202]) {
    for (int i = 1; i <= 200; ++i)
        for (int j = 1; j <= 200; ++j) {
            long n = source[i - 1][j - 1] + source[i - 1][j] + source[i - 1][j + 1] + source[i][j - 1] +
                     source[i][j + 1] + source[i + 1][j - 1] + source[i + 1][j] + source[i + 1][j + 1];
            target[i][j] = n == 3 ? 1 : n == 2 ? source[i][j] : 0;
        }
}

int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        long seed = 1;
        for (int i = 1; i <= 200; ++i)
            for (int j = 1; j <= 200; ++j) {
                // The seed stays within 0 to 65536, so the product fits a 32-bit long; the first
                // value is 149, which makes a[1][1] alive.
                seed = (seed * 75 + 74) % 65537;
                a[i][j] = seed < 21846;
            }
        // Two steps per round leave the newest generation in a.
        for (int g = 0; g < 100; ++g) {
            Step(a, b);
            Step(b, a);
        }
    }
    long alive = 0;
    for (int i = 1; i <= 200; ++i)
        for (int j = 1; j <= 200; ++j) alive += a[i][j];
    printf("%ld\n", alive);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
