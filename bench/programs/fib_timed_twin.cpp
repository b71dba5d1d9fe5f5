// The hand-written twins of fib_timed.prf: built as it stands, Fib is what
// the compiler makes of an idiomatic recursion; with CALL_FOR_CALL each
// Fib stays a call (noinline), as each procedure call is
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#ifdef CALL_FOR_CALL
__attribute__((noinline))
#endif
static int
Fib(int n) {
    if (n < 2) return n;
    return Fib(n - 1) + Fib(n - 2);
}

int main(int argc, char** argv) {
    int n = argc > 1 ? atoi(argv[1]) : 0;
    long reps = argc > 2 ? atol(argv[2]) : 0;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    long total = 0;
    // Read anew each time, so that the compiler does not hoist the pure
    // Fib(n) out of the loop
    volatile int argument = n;
    for (long r = 1; r <= reps; ++r) total += Fib(argument);
    QueryPerformanceCounter(&t1);
    printf("%ld\n", total);
    printf("%.3f\n", (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart);
    return 0;
}
