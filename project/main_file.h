// PrfMain.cpp, the run-time files and the DLL files of the output folder
// (main_file.cpp).
#pragma once

#include <cstdint>
#include <string>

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

// The folder below "lib" that holds the libraries of a compiler kind.
const char* LibraryFolderOf(int32_t kind);

// ProgramDirectory\include\file to folder + file, replacing it.
bool CopyHeaderFile(const char* file, const char* folder);
// ProgramDirectory\lib\<kind's folder>\file to folder + "lib\" + file.
bool CopyLibraryFile(const char* file, const char* folder, int32_t kind);

// The lines of the .def and .inc files for the DLL's procedures.
std::string DllDefinitionText(int32_t kind);
std::string DllIncludeText(const char* projectName);
