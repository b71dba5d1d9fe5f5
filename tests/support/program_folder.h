// A program folder for whole builds under Wine: our data folder as the build
// made it, the run-time headers and, where the run-time build has made them,
// its libraries; otherwise empty stand-ins that are copied but not linked.
// Needs QVX_BINARY_DIR and QVX_SOURCE_DIR. True when the real libraries are
// there.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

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
        for (const char* library : {"plibbase.lib", "plibstr.lib", "plibwin.lib", "plibtxt.lib", "plibgdi.lib",
                                    "plibfile.lib", "plibdb.lib", "plibdde.lib", "plibftp.lib", "plibsmtp.lib",
                                    "plibsql.lib", "plibgl.lib"}) {
            program.Write(std::string("lib/devcpp5/") + library, "");
        }
    }
    return realLibraries;
}
