// The hand-written twin of heat.prf
#include <stdio.h>
#include <stdlib.h>

#include "twin_timer.h"

// Times a five-point diffusion stencil on two grids that are reset in each repetition, then prints
// the grid sum and one cell near the hot edge as scaled integers.
static double u[203][203], v[203][203];

int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        for (int i = 0; i <= 202; ++i) {
            for (int j = 0; j <= 202; ++j) u[i][j] = v[i][j] = 0;
            // Row 0 was zeroed wholly at i = 0, so no later pass erases the hot edge set here.
            u[0][i] = v[0][i] = 100;
        }
        // Each round steps u into v and v back into u, so u holds the newest state after 100
        // steps.
        for (int s = 0; s < 50; ++s) {
            for (int i = 1; i <= 200; ++i)
                for (int j = 1; j <= 200; ++j)
                    v[i][j] = u[i][j] + 0.2 * (u[i - 1][j] + u[i + 1][j] + u[i][j - 1] + u[i][j + 1] - 4 * u[i][j]);
            for (int i = 1; i <= 200; ++i)
                for (int j = 1; j <= 200; ++j)
                    u[i][j] = v[i][j] + 0.2 * (v[i - 1][j] + v[i + 1][j] + v[i][j - 1] + v[i][j + 1] - 4 * v[i][j]);
        }
    }
    double sum = 0;
    for (int i = 0; i <= 202; ++i)
        for (int j = 0; j <= 202; ++j) sum += u[i][j];
    printf("%ld\n", (long)(sum * 1000));
    printf("%ld\n", (long)(u[5][101] * 1000000));
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
