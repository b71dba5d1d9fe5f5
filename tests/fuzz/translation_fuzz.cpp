// Fuzz target: any bytes as a prepared source through both passes of the
// translation and the target writer, the way qvx-translate runs them, with
// the repository's data folder. A crash, a sanitizer report or a run over
// the time limit is a finding.
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_harness.h"
#include "cli/translation_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = FuzzWorkFolder("translate") + "/source.prf";
    const std::string target = FuzzWorkFolder("translate") + "/target.cpp";
    if (!WriteFuzzInput(source, data, size)) return 0;
    StartFromDefaultSettings();
    ForgetConsoleRecord();
    TranslatePreparedSource(source.c_str(), target.c_str());
    return 0;
}
