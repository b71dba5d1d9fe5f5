// Fuzz target: any bytes as a project file. The reader must give a message or
// a loaded project, never a crash or a read past a field; a loaded project
// saved and read again must come back with the same fields.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "project/gui_services_console.h"
#include "tests/fuzz/fuzz_harness.h"
#include "project/project.h"

namespace {

const std::string& WorkFile() {
    static const std::string file = "/tmp/qvx-fuzz-project-" + std::to_string(getpid()) + ".qvx";
    return file;
}

bool SameFields(const Project& a, const Project& b) {
    return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.sourcePath, b.sourcePath) == 0 &&
           std::strcmp(a.outputFolder, b.outputFolder) == 0 && std::strcmp(a.copyToFolder, b.copyToFolder) == 0 &&
           a.autoMake == b.autoMake && a.screenSaver == b.screenSaver && a.skipSyntaxCheck == b.skipSyntaxCheck &&
           a.copyToEnabled == b.copyToEnabled && a.pluginDataCount == b.pluginDataCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConsoleQuestionAnswer = size > 0 && (data[size - 1] & 1);
    ForgetConsoleRecord();
    Project project;
    if (project.ReadFromBytes(data, size) != 0) return 0;
    if (std::strchr(project.name, '\\') || std::strchr(project.name, '/')) std::abort();
    if (project.SaveAs(WorkFile().c_str()) != 0) return 0;  // a path too long to store
    Project again;
    ConsoleQuestionAnswer = false;
    if (again.ReadFromFile(WorkFile().c_str()) != 0 || !SameFields(project, again)) std::abort();
    return 0;
}
