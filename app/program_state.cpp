// The program-wide handles and values that WinMain sets up and every window
// of the shell reads, and the two services that go with them.
#include <windows.h>

#include "app/app.h"
#include "engine/command_line.h"
#include "engine/log_stream.h"

HINSTANCE ProgramInstance = nullptr;
HWND MainWindow = nullptr;
HACCEL MainAccelerators = nullptr;
UINT RunPluginsMessage = 0;
int ProgramExitCode = 0;
char CommandLineOutputFolder[CommandLinePathSize] = "";

void ExitProgram(int code) { ExitProcess(static_cast<UINT>(code)); }

void WriteBanner() {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = 210;
    *TheLogStream << "Quorvantix " << VersionText << "\n" << std::flush;
    TheLogStream->Buffer()->colour = 0;
}
