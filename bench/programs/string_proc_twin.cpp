// The hand-written twin of string_proc.prf: a function of two std::string
// parameters returning a std::string, as one writes it
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

static std::string Rahmen(const std::string& text, const std::string& rand) { return rand + text + rand + "."; }

int main(int argc, char** argv) {
    long count = argc > 1 ? atol(argv[1]) : 0;
    long total = 0;
    std::string s, w = argc > 2 ? argv[2] : "Wort";
    double start = CpuMs();
    for (long i = 1; i <= count; ++i) {
        s = Rahmen(w, std::string(1, (char)(65 + i % 26)));
        total += (long)s.size();
    }
    double ms = CpuMs() - start;
    printf("%ld\n%s\n", total, s.c_str());
    printf("%ld\n", (long)ms);
    return 0;
}
