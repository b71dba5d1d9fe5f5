// The hand-written twin of matrix.prf
#include <stdio.h>
#include <stdlib.h>

#include "twin_timer.h"

// Times the plain triple-loop product of two matrices filled before the clock starts; each
// repetition overwrites c, whose sum is printed.
static double a[300][300], b[300][300], c[300][300];

int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    for (int i = 0; i < 300; ++i)
        for (int j = 0; j < 300; ++j) {
            // Small whole numbers keep the arithmetic exact: no cell of c can exceed 300 * 6 * 4 =
            // 7200.
            a[i][j] = (i + j) % 7;
            b[i][j] = (i * j) % 5;
        }
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r)
        for (int i = 0; i < 300; ++i)
            for (int j = 0; j < 300; ++j) {
                double s = 0;
                for (int k = 0; k < 300; ++k) s += a[i][k] * b[k][j];
                c[i][j] = s;
            }
    double sum = 0;
    for (int i = 0; i < 300; ++i)
        for (int j = 0; j < 300; ++j) sum += c[i][j];
    printf("%ld\n", (long)sum);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
