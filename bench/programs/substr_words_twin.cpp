// The hand-written twin of substr_words.prf: the words of each line found
// with std::string::find and cut out with substr, the two-letter word
// counted with find over the text
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "twin_timer.h"

// Times splitting 20000 generated lines into words and searching the same text, joined into one
// string, for "ab". A fixed seed makes the input identical in every run, and all of it is built
// before the clock starts.
int main(int argc, char** argv) {
    long reps = argc > 1 ? atol(argv[1]) : 0;
    std::vector<std::string> lines;
    std::string text;
    long seed = 1;
    for (int i = 0; i < 20000; ++i) {
        std::string z;
        seed = (seed * 75 + 74) % 65537;
        // Gives 6 to 14 words per line; below, each word gets 2 to 9 letters.
        long n = 6 + seed % 9;
        for (long j = 0; j < n; ++j) {
            if (j > 0) z += ' ';
            seed = (seed * 75 + 74) % 65537;
            for (long k = 2 + seed % 8; k > 0; --k) {
                seed = (seed * 75 + 74) % 65537;
                z += (char)(97 + seed % 26);
            }
        }
        lines.push_back(z);
        text += z;
        // The blank keeps the end of one line and the start of the next from forming an "ab".
        text += ' ';
    }
    long words = 0, total = 0, found = 0;
    double start = CpuMs();
    for (long r = 1; r <= reps; ++r) {
        for (const std::string& z : lines) {
            size_t from = 0;
            for (;;) {
                size_t end = z.find(' ', from);
                std::string w = z.substr(from, end == std::string::npos ? std::string::npos : end - from);
                // An empty word would end the line early; the generated lines have single blanks
                // between words and none at the ends.
                if (w.empty()) break;
                ++words;
                total += (long)w.size();
                if (end == std::string::npos) break;
                from = end + 1;
            }
        }
        for (size_t at = text.find("ab"); at != std::string::npos; at = text.find("ab", at + 1)) ++found;
    }
    printf("%ld\n%ld\n%ld\n", words, total, found);
    printf("%ld\n", (long)(CpuMs() - start));
    return 0;
}
