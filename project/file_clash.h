// The files a build writes, against the files it reads: no output file may
// be a source, an include, a header file or the project file (it would
// overwrite the user's program), and no file named after the project may be
// one the build writes for itself (PrfMain.cpp for a program "PrfMain").
// Paths are compared as Windows compares them. The logic is plain code;
// file_clash_win32.cpp (file_clash_console.cpp natively) asks the file
// system for the full and long form of a path and for a file's identity.
#pragma once

#include <string>
#include <vector>

// Below the output folder, relative to it: the files named after the
// project (its C++ file, the program, the DLL's files, its object file) and
// the build's own (PrfMain.cpp, Makefile, make.bat, make.txt, the run-time
// headers, libraries and the resource file, PrfMain's object file).
std::vector<std::string> NamedOutputFiles(const std::string& name);
std::vector<std::string> OwnOutputFiles();

// Every file a build of the project writes: outputFolder (ending in a
// separator) with both lists above, and the program in copyToFolder ("" for
// none).
std::vector<std::string> BuildOutputFiles(const std::string& outputFolder, const std::string& name,
                                          const std::string& copyToFolder);

// A full path as Windows compares it: "/" as "\", "." and ".." resolved
// (never above the drive or share), the blanks and dots that end a name
// dropped, letters in capitals (CP1252). Two keys are equal when Windows
// opens one file for both paths, short names aside (ComparablePath).
std::string PathComparisonKey(const std::string& fullPath);

// A file named after the project that is one of the build's own; both
// empty when there is none.
struct OwnNameClash {
    std::string named;
    std::string own;
};
OwnNameClash FindOwnNameClash(const std::string& name);

// The first output that is one of the inputs: the output and the input as
// given, and whose the input is ("der Quelldatei", ...); all empty when no
// output is an input. Equal keys (ComparablePath) or equal identities
// (FileIdentity, for a file reached by two paths) make a clash.
struct ReadFile {
    std::string path;
    const char* whose;
};
struct OutputInputClash {
    std::string output;
    std::string input;
    std::string whose;
};
OutputInputClash FindOutputInputClash(const std::vector<std::string>& outputs, const std::vector<ReadFile>& inputs);

// Platform side. The comparison key of a path as the file system sees it:
// made full against the current folder, short names ("PROGRA~1") as their
// long names, then PathComparisonKey.
std::string ComparablePath(const std::string& path);
// An existing file as the file system knows it (its volume and file number,
// size and times, so that two files are never taken for one); "" for a
// path that names no file.
std::string FileIdentity(const std::string& path);
