// The hand-written twin of members.prf: the body is a struct on the heap,
// its members read and written through the pointer
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

struct Body {
    int x, y, vx, vy;
};

int main(int argc, char** argv) {
    long count = argc > 1 ? atol(argv[1]) : 0;
    Body* p = new Body{0, 0, 3, 1};
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    for (long i = 1; i <= count; ++i) {
        p->x = p->x + p->vx;
        if (p->x > 1000000) {
            p->vx = 0 - p->vx;
            p->y = p->y + p->vy;
        } else if (p->x < 0) {
            p->vx = 0 - p->vx;
        }
    }
    QueryPerformanceCounter(&t1);
    printf("%d\n%d\n%d\n", p->x, p->y, p->vx);
    printf("%.3f\n", (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart);
    delete p;
    return 0;
}
