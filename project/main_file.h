// PrfMain.cpp, the run-time files and the DLL files of the output folder
// (main_file.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One run-time library beyond the base set: its start-up and clean-up calls
// and its header.
struct RuntimeLibrary {
    const char* library;
    const char* initCall;
    const char* cleanUpCall;
    const char* header;
};
// In the order of their start-up calls.
extern const RuntimeLibrary RuntimeLibraries[9];

// The run-time files a build may copy below its output folder, relative to
// it: every header, "lib\" and every library, "res\resource." and each
// extension of the resource file.
std::vector<std::string> RunTimeOutputFiles();

// The folder below "lib" that holds the libraries of a compiler kind.
const char* LibraryFolderOf(int32_t kind);

// ProgramDirectory\include\file to folder + file, replacing it.
bool CopyHeaderFile(const char* file, const char* folder);
// ProgramDirectory\lib\<kind's folder>\file to folder + "lib\" + file.
bool CopyLibraryFile(const char* file, const char* folder, int32_t kind);

// Why the lines of a PrfMain.cpp template (prfmain.dat, dllmain.dat) make
// no PrfMain.cpp that starts a program: "" when they do, else a German
// reason (empty, or lacking a line the build fills in before "/* {EOF} */").
std::string MainTemplateDamage(const std::vector<std::string>& lines);

// The lines of the .def and .inc files for the DLL's procedures.
std::string DllDefinitionText(int32_t kind);
std::string DllIncludeText(const char* projectName);
