// Console stand-in of the make.bat runner, for tests and tools: it runs
// nothing and says so in the log.
#include <string>

#include "engine/log_stream.h"
#include "project/build_services.h"
#include "project/project.h"

void CloseMakeConsole() {}

void Project::RunMakeBat() {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = 0;
    *TheLogStream << "make.bat wird hier nicht gestartet. Bitte rufen Sie " << outputFolder << "make.bat selbst auf.\n"
                  << std::flush;
}
