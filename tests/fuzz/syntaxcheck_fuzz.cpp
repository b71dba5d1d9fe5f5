// Fuzz target: any bytes as a prepared source through both passes of the
// syntax check and its clean-up, with the repository's language tables. A
// crash, a sanitizer report or a run over the time limit is a finding.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/fuzz/fuzz_harness.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "cli/translation_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = FuzzWorkFolder("check") + "/source.prf";
    if (!WriteFuzzInput(source, data, size)) return 0;
    StartFromDefaultSettings();
    ForgetConsoleRecord();
    static SyntaxCheckEngine engine;
    TheSyntaxCheckEngine = &engine;
    TranslationJob job;
    std::snprintf(job.tempPath, sizeof job.tempPath, "%s", source.c_str());
    job.lineCount = 1;
    for (size_t i = 0; i < size; ++i) job.lineCount += data[i] == '\n';
    SyntaxCheckInput input;
    input.job = &job;
    uint8_t nested = 0;
    input.nestedProcedures = &nested;
    if (engine.Initialize(input)) engine.Check();
    engine.CleanUp();
    return 0;
}
