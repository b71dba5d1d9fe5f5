// The command-line options, parsed once at start (ParseCommandLine) and read
// by the shell, the build, the engine and the syntax checker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

struct CommandLineOptions {
    uint8_t useOutputAsDefault;  // -c
    uint8_t wait;                // -wait
    uint8_t noMake;              // -nomake
    uint8_t noCheck;             // -nocheck
    uint8_t noGotoWarning;       // -goto
    uint8_t echo;                // -echo
    uint8_t silent;              // -silent
    uint8_t noEscape;            // -noescape
    uint8_t noEmbeddedSql;       // -noemsql
    uint8_t noTxt;               // -notxt
    uint8_t closeAfterBuild;     // -close
    uint8_t showHelp;            // -h
    char* copyToFolder;          // -d, heap (CommandLinePathSize + 4 bytes) or null; FreeSettings frees it
};

extern CommandLineOptions TheCommandLineOptions;

// Size of each of the three value buffers that the start-up code hands to
// ParseCommandLine (the size of the project's path fields).
constexpr size_t CommandLinePathSize = 292;

// The folder the program was started from. Start-up fills it before it makes
// the program's folder the current directory, so that relative values of -f,
// -o, -p and -d mean what the user typed them against. Empty: values stay as
// given.
extern char StartDirectory[296];

// Fills TheCommandLineOptions and the three buffers (each CommandLinePathSize
// bytes, owned by the caller) from the command line, which is split in place.
// -f and -o are stored in their long form, -p as given, -d as a heap copy;
// relative values are first made absolute against StartDirectory. A value
// that does not fit its buffer is dropped (the option keeps its earlier
// value) rather than cut into a different path. Sets CommandLineError.
void ParseCommandLine(char* commandLine, char* sourceFile, char* outputFolder, char* projectFile);

// The last of -f, -o, -p, -d whose value was dropped because it did not fit
// ("" when none), so that start-up can tell the user.
extern char CommandLineRefusedOption[4];

// What is wrong with the command line, in German, "" when nothing is: the
// first token that is no option, a value option without its value (at the
// end, or followed by an option), a value with an UnmappableCharacter, a
// value that was dropped
// (CommandLineRefusedOption), a second -f or -p, or -close with nothing to
// build (no -f, no -p, no -h). A script with a misspelt option must learn it
// instead of getting a program that waits for a user or a 0 for nothing.
extern char CommandLineError[512];

// The byte start-up puts where the system's command line held a character
// that the ANSI code page cannot take (the system would make it a "?" or a
// look-alike, naming another file). A value holding one is refused with
// the name; in the error text it shows as "?".
constexpr char UnmappableCharacter = '\x01';

// -silent or -close: a run that nobody may be watching, so no message may
// wait for an answer.
bool RunsUnattended();

// Writes the list of options, each line flushed on its own.
void PrintCommandLineHelp(std::ostream& stream);

// Makes a relative path absolute against base (both in Windows form):
// "name" and "..\name" hang off base, "\name" off base's drive; absolute
// paths ("C:\..", "\\server\..") and drive-relative ones ("C:name") are copied
// as they are. "." and ".." of the relative part are resolved. False (out
// empty) when the result does not fit outSize.
bool MakeAbsolutePath(const char* base, const char* path, char* out, size_t outSize);
