// The hand-written twin of words.prf: std::string appends of a char, find,
// substr and toupper
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

// Times building a line of 200 words, cutting it apart again and upper-casing each word; each
// repetition adds 7 to ks and 1194 letters to total.
int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    long ks = 0, total = 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        std::string line;
        for (long w = 0; w < 200; ++w) {
            std::string word;
            long size = 3 + w % 7;
            // Word 0 is "adg"; word 20 starts with 'k', since 140 % 26 is 10.
            for (long i = 0; i < size; ++i) word += (char)(97 + (w * 7 + i * 3) % 26);
            line += word;
            line += ' ';
        }
        size_t at = 0;
        while (at < line.size()) {
            size_t found = line.find(' ', at);
            // The blank after each word, the last included, means find succeeds here and word is
            // not empty.
            std::string word = line.substr(at, found - at);
            for (char& c : word) c = (char)toupper((unsigned char)c);
            if (word[0] == 'K') ++ks;
            total += (long)word.size();
            at = found + 1;
        }
    }
    printf("%ld\n%ld\n", ks, total);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
