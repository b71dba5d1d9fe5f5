// The hand-written twin of char_loop.prf: a loop over the bytes of a
// std::string
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    std::string text;
    for (long i = 1; i <= 1048576; ++i) text += i % 7 == 0 ? ' ' : (char)(97 + (i * 11) % 26);
    long blanks = 0, sum = 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        for (unsigned char c : text) {
            if (c == 32)
                ++blanks;
            else
                sum += c - 96;
        }
    }
    printf("%ld\n%ld\n", blanks, sum);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
