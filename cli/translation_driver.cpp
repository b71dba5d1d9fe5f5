/*
 * Runs one translation per call: the paths and line count go into a Project on the stack, an
 * engine works through it, and its failed flag becomes the result. The engine is also published in
 * the global TheTranslationEngine for that time, so runs must not overlap. An overlong path
 * returns before regexps or engine are set up.
 */
#include "cli/translation_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/build_warnings.h"
#include "engine/diagnostic_hooks.h"
#include "engine/settings.h"
#include "engine/string_protection.h"
#include "engine/text_streams.h"
#include "driver/translation_engine.h"
#include "project/project.h"

namespace {

bool CopyPath(char* buffer, size_t size, const char* path) {
    // A length equal to size is refused too, since strcpy also writes the terminating null: 10
    // bytes hold at most 9 characters.
    if (std::strlen(path) >= size) {
        std::fprintf(stderr, "Fehler: Pfad zu lang: %s\n", path);
        return false;
    }
    std::strcpy(buffer, path);
    return true;
}

}  // namespace

int32_t CountSourceLines(const char* path) {
    SourceStream stream;
    if (!stream.Open(path)) return -1;
    const std::string& text = stream.Contents();
    auto lines = static_cast<int32_t>(std::count(text.begin(), text.end(), '\n'));
    // A last line without a newline still counts: "a\nb" has one newline but gives 2, an empty
    // file gives 0.
    if (!text.empty() && text.back() != '\n') ++lines;
    return lines;
}

bool SetProgramDirectory(const char* dir) { return CopyPath(ProgramDirectory, sizeof ProgramDirectory, dir); }

int TranslatePreparedSource(const char* sourcePath, const char* targetPath) {
    int32_t lines = CountSourceLines(sourcePath);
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
    TranslationEngine* engine = new TranslationEngine();
    TheTranslationEngine = engine;
    // Both passes read the source: each fault is told once.
    BeginWarningCollection();
    engine->Initialize(&project);
    engine->GetInfo();
    engine->Translate();
    engine->CleanUp();
    EndWarningCollection();
    // Read before the delete, as the flag lives in the engine.
    const bool failed = engine->failed != 0;
    delete engine;
    TheTranslationEngine = nullptr;
    FreeStringRegexps();
    return failed ? 1 : 0;
}
