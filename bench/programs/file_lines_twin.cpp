// The hand-written twin of file_lines.prf: file streams, each line written
// with CR LF and read back by std::getline without its CR
#include <stdio.h>
#include <stdlib.h>
#include <fstream>
#include <string>

#include "twin_timer.h"

int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    long total = 0;
    std::string line;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        {
            std::ofstream out("lines.txt", std::ios::binary);
            for (long i = 1; i <= 200000; ++i) out << "Zeile " << i << " mit etwas Text dahinter\r\n";
        }
        std::ifstream in("lines.txt", std::ios::binary);
        for (long i = 1; i <= 200000 && std::getline(in, line); ++i) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            total += (long)line.size();
        }
    }
    printf("%ld\n", total);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
