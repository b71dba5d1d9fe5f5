// The run-time headers precompiled into a Dev-C++ 5 compiler folder, for
// compiler folders our build tree did not make: before make runs, the build
// makes qvx\stdarg.h.gch (and qvx\windows.h.gch, the same file under the
// name of PrfMain.cpp's first include) when it is missing or older than
// what it is made from, with the flags the Makefile compiles with, since
// g++ takes it only then. Whatever fails leaves the build as it was
// without it: g++ reads the headers themselves.
#pragma once

#include <string>
#include <vector>

// What one precompile needs, set with the Makefile (Project::GenerateMakefile);
// an empty compiler when the section puts no qvx folder on the include path.
struct HeaderPrecompile {
    std::string compiler;       // the g++ the Makefile calls
    std::string flags;          // the Makefile's CXXFLAGS as g++ receives them
    std::string folder;         // the compiler folder's qvx
    std::string source;         // the program folder's include\runtime_headers.h
    std::string headerFolder;   // the program folder's include
    std::string templatePath;   // the Makefile template (its flags)
    std::string workingFolder;  // the output folder, where make compiles
};

// The value of a variable of Makefile template lines ("NAME = value", the
// last definition counts) with the $(OTHER) and ${OTHER} in it expanded from
// the same lines, "$$" read as "$" and a comment ("#", "\#" is the
// character) cut off; empty when no line defines it. Placeholders stay.
std::string MakefileVariable(const std::vector<std::string>& lines, const std::string& name);

// The names of the precompiled header in the qvx folder: the first one is
// made, the others are the same file (a hard link, else a copy).
extern const char* const PrecompiledHeaderNames[2];

// Makes the precompiled headers when they are missing or older than a
// header of headerFolder, the template or the compiler (Win32; the build
// runs it before make.bat). The compiler runs hidden, its output goes
// nowhere, and it joins processTree (a job object) when one is given, so
// that ending the run ends it. Made beside under a temporary name and
// renamed into place: a build beside this one sees the old file, none or
// the new one, never half of it. True when the headers are up to date
// afterwards.
bool PrecompileRuntimeHeaders(const HeaderPrecompile& job, void* processTree);
