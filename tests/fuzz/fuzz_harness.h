// What the fuzz targets that run a whole source share: a work folder of the
// process's own (libFuzzer may run several at once), the input written there
// as the prepared source, and the settings every input starts from, so that
// a finding replays alone.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/settings.h"
#include "cli/translation_driver.h"
#include "project/gui_services_console.h"

// /tmp/qvx-fuzz-<kind>-<process id>, made on the first call; one kind per
// target program.
inline const std::string& FuzzWorkFolder(const char* kind) {
    static const std::string folder = [kind] {
        std::string path = std::string("/tmp/qvx-fuzz-") + kind + "-" + std::to_string(getpid());
        mkdir(path.c_str(), 0700);
        return path;
    }();
    return folder;
}

// Writes the input to path; false when the file cannot be made.
inline bool WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return true;
}

// The default settings with the repository as the program folder (its data
// folder holds the tables the passes read).
inline void StartFromDefaultSettings() {
    SetDefaultSettings();
    SetProgramDirectory(QVX_SOURCE_DIR);
}

// The console stand-ins record every message for the tests; over a million
// inputs that record alone would fill the memory.
inline void ForgetConsoleRecord() {
    ConsoleGuiRecord.clear();
    ConsoleGuiRecord.shrink_to_fit();
    ConsoleMessageBoxes.clear();
}
