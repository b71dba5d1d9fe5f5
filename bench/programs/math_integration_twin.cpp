// The hand-written twin of math_integration.prf
#include <cmath>
#include <stdio.h>
#include <stdlib.h>

#include "twin_timer.h"

// Times a midpoint-rule integration from 0 to 2 over a million strips and prints the sum of all
// repetitions, scaled by 1000.
int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    const long n = 1000000;
    const double h = 2.0 / n;
    double total = 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        double s = 0;
        for (long i = 0; i < n; ++i) {
            // The half offset picks the strip's middle: 0.000001 first, 1.999999 last.
            double x = (i + 0.5) * h;
            s += std::sin(x) * std::sin(x) + std::cos(x) * x + std::sqrt(x);
        }
        total += s * h;
    }
    printf("%d\n", (int)(total * 1000));
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
