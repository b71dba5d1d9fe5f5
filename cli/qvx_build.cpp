// qvx-build: one whole build of an XProfan source through Project::Build
// into a compiler-ready output folder, for the example script, the
// end-to-end checks and the build benchmark, until the program itself can be
// driven from a command line. It prints the output folder; make.bat is not
// run (the make runner is the program's).
//
//   qvx-build [--program-dir DIR] [--compiler DIR] SOURCE OUTPUT_FOLDER
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/settings.h"
#include "engine/string_protection.h"
#include "driver/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/project.h"
#include "cli/translation_driver.h"

namespace {

void PrintUsage() {
    std::fprintf(stderr, "Aufruf: qvx-build [--program-dir ORDNER] [--compiler ORDNER] QUELLDATEI AUSGABEORDNER\n");
}

// The folder of this program, where the build finds data, include and lib.
std::string OwnFolder(const char* argv0) {
    std::string path = argv0;
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    std::string programDir = OwnFolder(argv[0]);
    const char* compiler = nullptr;
    int arg = 1;
    while (arg + 1 < argc && argv[arg][0] == '-' && argv[arg][1] == '-') {
        if (std::strcmp(argv[arg], "--program-dir") == 0) {
            programDir = argv[arg + 1];
        } else if (std::strcmp(argv[arg], "--compiler") == 0) {
            compiler = argv[arg + 1];
        } else {
            break;
        }
        arg += 2;
    }
    if (argc - arg != 2) {
        PrintUsage();
        return 2;
    }

    SetDefaultSettings();
    if (!SetProgramDirectory(programDir.c_str())) return 2;
    Compiler = DEVCPP5;
    if (compiler) {
        if (std::strlen(compiler) >= sizeof CompilerPath) {
            std::fprintf(stderr, "Fehler: Pfad zu lang: %s\n", compiler);
            return 2;
        }
        std::strcpy(CompilerPath, compiler);
    }

    CompileStringRegexps();
    TheTranslationEngine = new TranslationEngine();
    Project project;
    CurrentProject = &project;
    project.Init(argv[arg], argv[arg + 1]);
    project.NormalizePaths();
    bool built = project.Validate();
    if (built) {
        project.Build();
        built = project.buildStep == -1 && !project.writeFailed && !project.abortFlag;
    }
    CurrentProject = nullptr;
    delete RunningTranslationEngine();
    TheTranslationEngine = nullptr;
    FreeStringRegexps();

    if (!ConsoleMessageBoxes.empty()) std::fputs(ConsoleMessageBoxes.c_str(), stderr);
    if (!built) return 1;
    std::printf("%s\n", project.outputFolder);
    return 0;
}
