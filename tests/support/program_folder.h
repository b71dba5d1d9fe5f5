// A program folder for whole builds under Wine: our data folder as the build
// made it, the run-time headers and, where the run-time build has made them,
// its libraries; otherwise empty stand-ins that are copied but not linked.
// Needs QVX_BINARY_DIR and QVX_SOURCE_DIR. True when the real libraries are
// there.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "test_paths.h"

inline bool FillProgramFolder(const TempFolder& program) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(QVX_BINARY_DIR) / "bin";
    fs::copy(built / "data", program.path / "data", fs::copy_options::recursive);
    const fs::path headers =
        fs::exists(built / "include") ? built / "include" : fs::path(QVX_SOURCE_DIR) / "runtime" / "include";
    fs::copy(headers, program.path / "include", fs::copy_options::recursive);
    const bool realLibraries = fs::exists(built / "lib" / "devcpp5" / "plibbase.lib");
    if (realLibraries) {
        fs::copy(built / "lib", program.path / "lib", fs::copy_options::recursive);
    } else {
        for (const char* library :
             {"plibbase.lib", "plibstr.lib", "plibwin.lib", "plibtxt.lib", "plibgdi.lib", "plibfile.lib", "plibdb.lib",
              "plibdde.lib", "plibftp.lib", "plibsmtp.lib", "plibsql.lib", "plibgl.lib"}) {
            program.Write(std::string("lib/devcpp5/") + library, "");
        }
    }
    return realLibraries;
}

#ifdef _WIN32
#include <cstring>

#include "engine/settings.h"
#include "engine/string_protection.h"
#include "driver/translation_engine.h"
#include "project/gui_services_console.h"
#include "project/project.h"

// What a whole build under Wine needs around it, for one test: the program
// folder filled, the default settings with that folder and the Dev-C++ 5
// kind with backslashes (also in the registry), the string regexps and a
// translation engine. The destructor puts the program folder and the
// settings in memory back.
class WholeBuildScope {
public:
    WholeBuildScope() {
        std::strcpy(savedProgramDirectory, ProgramDirectory);
        SetDefaultSettings();
        realLibraries = FillProgramFolder(program);
        std::strcpy(ProgramDirectory, program.path.string().c_str());
        Compiler = DEVCPP5;
        DirectorySeparator = 1;
        // A build without make reloads the settings: it must find these.
        WriteSettings();
        CompileStringRegexps();
        TheTranslationEngine = new TranslationEngine();
        ConsoleMessageBoxes.clear();
    }
    ~WholeBuildScope() {
        delete RunningTranslationEngine();
        TheTranslationEngine = nullptr;
        FreeStringRegexps();
        CurrentProject = nullptr;
        std::strcpy(ProgramDirectory, savedProgramDirectory);
        SetDefaultSettings();
    }
    WholeBuildScope(const WholeBuildScope&) = delete;
    WholeBuildScope& operator=(const WholeBuildScope&) = delete;

    TempFolder program;
    bool realLibraries = false;

private:
    char savedProgramDirectory[sizeof ProgramDirectory];
};
#endif
