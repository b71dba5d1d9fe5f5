// The hand-written twin of permutations.prf: a recursive function of two
// std::string parameters, the rest without its letter made by erase
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

static long count;
static std::string last;

__attribute__((noinline)) static void Perm(const std::string& vorn, const std::string& rest) {
    if (rest.empty()) {
        ++count;
        last = vorn;
        return;
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        std::string shorter = rest;
        shorter.erase(i, 1);
        Perm(vorn + rest[i], shorter);
    }
}

int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    std::string letters = argc > 2 ? argv[2] : "";
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) Perm("", letters);
    double ms = CpuMs() - start;
    printf("%ld\n%s\n", count, last.c_str());
    printf("%ld\n", (long)ms);
    return 0;
}
