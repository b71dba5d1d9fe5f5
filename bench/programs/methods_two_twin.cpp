// The hand-written twin of methods_two.prf: a struct with two member
// functions, as one writes them (the compiler inlines them); with
// CALL_FOR_CALL each stays a call (noinline), as each method call is
#include <stdio.h>
#include <stdlib.h>

#include "twin_timer.h"

#ifdef CALL_FOR_CALL
#define TWIN_CALL __attribute__((noinline))
#else
#define TWIN_CALL
#endif

struct Konto {
    int stand = 0;
    int buchungen = 0;
    TWIN_CALL void Buche(int betrag) {
        stand = (stand + betrag) % 1000003;
        ++buchungen;
    }
    TWIN_CALL int Lies() const { return stand; }
};

int main(int argc, char** argv) {
    long count = argc > 1 ? atol(argv[1]) : 0;
    Konto* k = new Konto;
    long total = 0;
    double start = CpuMs();
    for (long i = 1; i <= count; ++i) {
        k->Buche((int)(i % 1000));
        total = (total + k->Lies()) % 1000000;
    }
    double ms = CpuMs() - start;
    printf("%ld\n%d\n", total, k->buchungen);
    printf("%ld\n", (long)ms);
    delete k;
    return 0;
}
