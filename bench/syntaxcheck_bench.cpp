// The syntax check against the translation of the same prepared sources, run
// by hand through bench/syntaxcheck_bench.sh:
//
//   syntaxcheck_bench PROGRAM_DIR SOURCE...
//
// For each source the best of three runs of the check (Initialize, Check,
// CleanUp) and of the translation, in CPU seconds of the process (the wall
// clock would count whatever else the machine runs), and the physical
// lines: "lines check_seconds translate_seconds findings".
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/settings.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "cli/translation_driver.h"

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

template <typename Run>
double BestOfThree(Run run) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double start = CpuSeconds();
        run();
        const double took = CpuSeconds() - start;
        if (took < best) best = took;
    }
    return best;
}

int32_t CountLines(const char* path) {
    std::ifstream in(path, std::ios::binary);
    int32_t lines = 1;
    for (char c; in.get(c);) lines += c == '\n';
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: syntaxcheck_bench PROGRAMMORDNER QUELLE...\n");
        return 2;
    }
    SetDefaultSettings();
    if (!SetProgramDirectory(argv[1])) return 2;
    SyntaxCheckEngine engine;
    TheSyntaxCheckEngine = &engine;
    for (int i = 2; i < argc; ++i) {
        TranslationJob job;
        std::snprintf(job.tempPath, sizeof job.tempPath, "%s", argv[i]);
        job.lineCount = CountLines(argv[i]);
        SyntaxCheckInput input;
        input.job = &job;
        uint8_t nested = 0;
        input.nestedProcedures = &nested;
        size_t findings = 0;
        const double check = BestOfThree([&] {
            if (engine.Initialize(input)) engine.Check();
            engine.CleanUp();
            findings = engine.Messages().size();
        });
        const std::string target = std::string(argv[i]) + ".cpp";
        const double translate = BestOfThree([&] { TranslatePreparedSource(argv[i], target.c_str()); });
        std::printf("%d %.6f %.6f %zu\n", job.lineCount, check, translate, findings);
    }
    return 0;
}
