// Stand-ins for the plug-in host and the make.bat
// runner until they are built in: each says in the log what did not happen.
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

void RunPluginsOfType(int type) {
    if (type == 0) LogNote("Plug-ins sind in dieser Version noch nicht verfügbar; es wurden keine ausgeführt.");
}

void CallAfterTranslationCallbacks() {}

HostApiTable* PrepareHostApiTable(int) { return nullptr; }

void CloseMakeConsole() {}

void Project::RunMakeBat() {
    LogNote(std::string("make.bat wird nicht automatisch gestartet: der make.bat-Starter ist in dieser "
                        "Version noch nicht verfügbar. Bitte rufen Sie ") +
            outputFolder + "make.bat selbst auf.");
}
