// qvx-translate: runs the translation step of a build on one prepared source,
// for tests and benchmarks. The prepared source is what the include pass
// writes; no include expansion happens here.
//
//   qvx-translate [--program-dir DIR] PREPARED_SOURCE TARGET_CPP
#include <cstdio>
#include <cstring>

#include "engine/diagnostic_hooks.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/text_streams.h"
#include "engine/translation_engine.h"
#include "project/project.h"

namespace {

void PrintUsage() {
    std::fprintf(stderr, "Aufruf: qvx-translate [--program-dir ORDNER] QUELLDATEI ZIELDATEI\n");
}

bool CopyPath(char* buffer, size_t size, const char* path) {
    if (std::strlen(path) >= size) {
        std::fprintf(stderr, "Fehler: Pfad zu lang: %s\n", path);
        return false;
    }
    std::strcpy(buffer, path);
    return true;
}

// Physical lines of the prepared source, as the build counts them.
int32_t CountLines(const char* path) {
    SourceStream stream;
    if (!stream.Open(path)) return -1;
    int32_t lines = 0;
    int last = '\n';
    for (int c = stream.Get(); c >= 0; c = stream.Get()) {
        if (c == '\n') ++lines;
        last = c;
    }
    if (last != '\n') ++lines;
    return lines;
}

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
    if (programDir && !CopyPath(ProgramDirectory, sizeof ProgramDirectory, programDir)) return 2;

    int32_t lines = CountLines(sourcePath);
    if (lines < 0) lines = 0;  // the engine reports the unreadable source

    Project project;
    if (!CopyPath(project.sourcePath, sizeof project.sourcePath, sourcePath) ||
        !CopyPath(project.tempPath, sizeof project.tempPath, sourcePath) ||
        !CopyPath(project.targetPath, sizeof project.targetPath, targetPath)) {
        return 2;
    }
    project.lineCount = lines;

    SetRegExpErrorHandler(RaiseRegexpException);
    CompileStringRegexps();
    TheTranslationEngine = new TranslationEngine();
    TheTranslationEngine->Initialize(&project);
    TheTranslationEngine->GetInfo();
    TheTranslationEngine->Translate();
    TheTranslationEngine->CleanUp();
    bool failed = TheTranslationEngine->failed != 0;
    delete TheTranslationEngine;
    TheTranslationEngine = nullptr;
    FreeStringRegexps();
    return failed ? 1 : 0;
}
