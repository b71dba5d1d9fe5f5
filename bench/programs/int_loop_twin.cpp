// The hand-written twin of int_loop.prf
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    long n = argc > 1 ? atol(argv[1]) : 0;
    long sum = 0;
    for (long i = 1; i <= n; ++i) sum += i % 7;
    printf("%ld\n", sum);
    return 0;
}
