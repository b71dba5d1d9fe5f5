// The hand-written twin of string_scan.prf: std::string find, substr and
// a comparison of the first two bytes
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "twin_timer.h"

// Times cutting a blank-separated text into words and counting those that begin with "ka"; the
// text is built before the clock starts.
int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    const char* syllables[8] = {"ka", "to", "ri", "men", "sol", "a", "ve", "ku"};
    std::string text;
    // The first word is "tokusol"; only multiples of 8 start with "ka", which gives 2125 hits per
    // repetition.
    for (long i = 1; i <= 17000; ++i) {
        text += syllables[i % 8];
        text += syllables[(i * 7) % 8];
        text += syllables[(i * 3 + 1) % 8];
        text += ' ';
    }
    long words = 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        size_t at = 0;
        while (at < text.size()) {
            size_t found = text.find(' ', at);
            if (found == std::string::npos) found = text.size();
            std::string word = text.substr(at, found - at);
            if (word.substr(0, 2) == "ka") ++words;
            // Skips the blank; after the last one, at equals the text size and the loop ends.
            at = found + 1;
        }
    }
    printf("%ld\n", words);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
