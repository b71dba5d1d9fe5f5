// Fuzz target: the input split at each 0x01 byte into main.prf and up to
// three more files (a.inc, b.inc, c.inc) in a folder of their own, so that
// $I and $H lines can name each other. Include expansion and the header
// steps must end, with a message or a prepared file, never crash or recurse
// without end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/text_streams.h"
#include "tests/fuzz/fuzz_harness.h"
#include "project/gui_services_console.h"
#include "project/header_definitions.h"
#include "project/project.h"

namespace fs = std::filesystem;

namespace {

const fs::path& WorkFolder() {
    static const fs::path folder = fs::temp_directory_path() / ("qvx-fuzz-include-" + std::to_string(getpid()));
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* const names[] = {"main.prf", "a.inc", "b.inc", "c.inc"};
    const fs::path& folder = WorkFolder();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    size_t start = 0;
    for (size_t file = 0; file < 4; ++file) {
        size_t end = start;
        while (end < size && data[end] != 0x01) ++end;
        std::ofstream(folder / names[file], std::ios::binary)
            .write(reinterpret_cast<const char*>(data) + start, static_cast<std::streamsize>(end - start));
        start = end < size ? end + 1 : size;
    }
    fs::current_path(folder);
    // The repository as the program folder: without its data\ogl.dat the
    // header steps stopped at once and the replacement never ran.
    StartFromDefaultSettings();
    ForgetConsoleRecord();
    const std::string prepared = (folder / "prepared.tmp").string();
    const std::string replaced = (folder / "replaced.tmp").string();
    Project project;
    {
        TextFileWriter out;
        if (!out.Adopt(std::fopen(prepared.c_str(), "wb"))) return 0;
        project.InsertIncludeFiles(out, "main.prf", nullptr);
    }
    if (!project.abortFlag) project.ReadHeaderFiles(prepared.c_str());
    if (!project.abortFlag) {
        TextFileWriter out;
        if (out.Adopt(std::fopen(replaced.c_str(), "wb"))) project.ReplaceHeaderDefinitions(out, prepared.c_str());
    }
    HeaderDefinitionMap.clear();
    return 0;
}
