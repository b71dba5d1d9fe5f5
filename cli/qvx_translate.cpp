// qvx-translate: runs the translation step of a build on one prepared source,
// for tests and benchmarks. The prepared source is what the include pass
// writes; no include expansion happens here.
//
//   qvx-translate [--program-dir DIR] PREPARED_SOURCE TARGET_CPP
#include <cstdio>
#include <cstring>

#include "engine/settings.h"
#include "cli/translation_driver.h"

namespace {

void PrintUsage() { std::fprintf(stderr, "Aufruf: qvx-translate [--program-dir ORDNER] QUELLDATEI ZIELDATEI\n"); }

}  // namespace

int main(int argc, char** argv) {
    const char* programDir = nullptr;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--program-dir") == 0) {
        programDir = argv[arg + 1];
        arg += 2;
    }
    if (argc - arg != 2) {
        PrintUsage();
        return 2;
    }
    const char* sourcePath = argv[arg];
    const char* targetPath = argv[arg + 1];

    SetDefaultSettings();
    if (programDir && !SetProgramDirectory(programDir)) return 2;
    return TranslatePreparedSource(sourcePath, targetPath);
}
