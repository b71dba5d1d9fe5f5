// The program-wide handles and values that WinMain sets up and every window
// of the shell reads, and the two services that go with them.
#include <windows.h>

#include <string>

#include "app/app.h"
#include "engine/command_line.h"
#include "engine/log_stream.h"

HINSTANCE ProgramInstance = nullptr;
HWND MainWindow = nullptr;
HACCEL MainAccelerators = nullptr;
UINT RunPluginsMessage = 0;
int ProgramExitCode = 0;
char CommandLineOutputFolder[CommandLinePathSize] = "";

[[noreturn]] void ExitProgram(int code) { ExitProcess(static_cast<UINT>(code)); }

void FailRun(int code) {
    if (ProgramExitCode == ExitBuilt) ProgramExitCode = code;
}

void TellBeforeExit(const char* text, const char* title) {
    if (!WriteToStandardError(title, text)) MessageBoxA(GetForegroundWindow(), text, title, MB_OK | MB_ICONERROR);
}

void ExitWithoutWindow(const char* what) {
    const std::string text = std::string("Das Fenster von Quorvantix konnte nicht geöffnet werden (") + what +
                             ", Fehler " + std::to_string(GetLastError()) +
                             "). Unter Wine: Läuft noch eine Sitzung ohne Anzeige (DISPLAY)?";
    TellBeforeExit(text.c_str(), "Kritischer Fehler");
    ExitProgram(ExitNoWindow);
}

void WriteBanner() {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = 210;
    *TheLogStream << "Quorvantix " << VersionText << "\n" << std::flush;
    TheLogStream->Buffer()->colour = 0;
}
