// Fuzz target: any bytes as a prepared source through both passes of the
// syntax check and its clean-up, with the repository's language tables. A
// crash, a sanitizer report or a run over the time limit is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/settings.h"
#include "syntaxcheck/syntax_check_engine.h"
#include "tools/translation_driver.h"

namespace {

// One work folder per process: libFuzzer may run several at once.
const std::string& WorkFolder() {
    static const std::string folder = [] {
        std::string path = "/tmp/qvx-fuzz-check-" + std::to_string(getpid());
        mkdir(path.c_str(), 0700);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = WorkFolder() + "/source.prf";
    FILE* file = std::fopen(source.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // Every input starts from the same settings, so a finding replays alone.
    SetDefaultSettings();
    SetProgramDirectory(QVX_SOURCE_DIR);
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
