// The hand-written twin of select_cases.prf: a switch and an if chain of
// std::string comparisons
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

// Times a switch on i % 10 and a chain of string comparisons, counting how often each branch is
// taken.
int main(int argc, char** argv) {
    long n = argc > 1 ? atol(argv[1]) : 0;
    const std::string colours[4] = {"rot", "gelb", "blau", "schwarz"};
    long a = 0, b = 0, c = 0, d = 0, e = 0, x = 0, y = 0, z = 0;
    std::string s;
    double start = CpuMs();
    for (long i = 1; i <= n; ++i) {
        switch (i % 10) {
        case 0: ++a; break;
        case 1:
        case 2: ++b; break;
        case 3:
        case 4:
        case 5: ++c; break;
        case 6: ++d; break;
        default: ++e;
        }
        // From i = 1 the order is gelb, blau, schwarz, rot, so rot needs one comparison and
        // schwarz fails all three.
        s = colours[i % 4];
        if (s == "rot")
            ++x;
        else if (s == "gelb" || s == "blau")
            ++y;
        else
            ++z;
    }
    // For n = 20 this prints 2, 4, 6, 2, 6 and then 5, 10, 5.
    for (long count : {a, b, c, d, e, x, y, z}) printf("%ld\n", count);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
