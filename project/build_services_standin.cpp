// The stand-in for the make.bat runner until it is built in: it says in
// the log what did not happen.
#include <string>

#include "engine/log_stream.h"
#include "project/build_services.h"
#include "project/project.h"

namespace {

void LogNote(const std::string& text) {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = 0;
    *TheLogStream << text << "\n" << std::flush;
}

}  // namespace

void CloseMakeConsole() {}

void Project::RunMakeBat() {
    LogNote(std::string("make.bat wird nicht automatisch gestartet: der make.bat-Starter ist in dieser "
                        "Version noch nicht verfügbar. Bitte rufen Sie ") +
            outputFolder + "make.bat selbst auf.");
}
