// The hand-written twin of mixed.prf
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

// Times a mix of grid arithmetic, number formatting and string appends. The total feeds into the
// next repetition's grid, so the repetitions depend on each other and must run in order.
int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    static long grid[100][100];
    long total = 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        std::string line;
        for (long i = 0; i <= 99; ++i) {
            for (long j = 0; j <= 99; ++j) grid[i][j] = (i * j + total) % 97;
            line += std::to_string(grid[i][99]) + ",";
        }
        // The remainder keeps total below 100000 between repetitions.
        total = (total + (long)line.size() + grid[50][50] + (line.size() >= 7 ? (unsigned char)line[6] : 0)) % 100000;
    }
    printf("%ld\n", total);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
