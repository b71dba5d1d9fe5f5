// Fuzz target: any bytes as a prepared source through both passes of the
// translation and the target writer, the way qvx-translate runs them, with
// the repository's data folder. A crash, a sanitizer report or a run over
// the time limit is a finding.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/settings.h"
#include "tools/translation_driver.h"

namespace {

// One work folder per process: libFuzzer may run several at once.
const std::string& WorkFolder() {
    static const std::string folder = [] {
        std::string path = "/tmp/qvx-fuzz-" + std::to_string(getpid());
        mkdir(path.c_str(), 0700);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = WorkFolder() + "/source.prf";
    const std::string target = WorkFolder() + "/target.cpp";
    FILE* file = std::fopen(source.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // Every input starts from the same settings, so a finding replays alone.
    SetDefaultSettings();
    SetProgramDirectory(QVX_SOURCE_DIR);
    TranslatePreparedSource(source.c_str(), target.c_str());
    return 0;
}
