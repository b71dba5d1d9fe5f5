// The command-line options, parsed once at start.
#pragma once

#include <cstdint>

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
    char* copyToFolder;          // -d, heap (296 bytes) or null
};

extern CommandLineOptions TheCommandLineOptions;
