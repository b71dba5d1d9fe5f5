// The hand-written twin of methods.prf: the counter's method is a real
// call (noinline), as the program's method is
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

class Counter {
public:
    __attribute__((noinline)) int Add(int d) {
        value = (value + d) % 1000003;
        steps = steps + 1;
        return value;
    }
    int value = 0;
    int steps = 0;
};

int main(int argc, char** argv) {
    long count = argc > 1 ? atol(argv[1]) : 0;
    Counter* c = new Counter;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    long total = 0;
    for (long i = 1; i <= count; ++i) total = (total + c->Add((int)(i % 1000))) % 1000000;
    QueryPerformanceCounter(&t1);
    printf("%ld\n%d\n", total, c->steps);
    printf("%.3f\n", (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart);
    delete c;
    return 0;
}
