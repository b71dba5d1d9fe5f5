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

void TellBeforeExit(const char* text, const char* title, const char* hint) {
    // On standard error every fault is "Fehler", so that a script finds it
    // by one word; the box keeps its title.
    if (WriteToStandardError("Fehler", text)) {
        if (hint) WriteLineToStandardError(hint);
        return;
    }
    const std::string boxed = hint ? std::string(text) + "\n\n" + hint : std::string(text);
    ShowBox(GetForegroundWindow(), boxed, title, MB_OK | MB_ICONERROR);
}

namespace {

bool RunsUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool HasEnvironmentVariable(const char* name) {
    char value[8];
    return GetEnvironmentVariableA(name, value, sizeof value) > 0;
}

// Why no window opens: under Wine a machine without a display is the usual
// cause, and then the remedy is one command in front.
std::string NoWindowHint() {
    if (!RunsUnderWine()) return std::string();
    if (!HasEnvironmentVariable("DISPLAY") && !HasEnvironmentVariable("WAYLAND_DISPLAY")) {
        return " Unter Wine fehlt die Anzeige: DISPLAY ist nicht gesetzt. Auf einem Rechner ohne Bildschirm "
               "\"xvfb-run -a\" vor den Aufruf setzen.";
    }
    return " Unter Wine: Läuft noch eine Sitzung ohne Anzeige (DISPLAY)?";
}

}  // namespace

void ExitWithoutWindow(const char* what) {
    const DWORD error = GetLastError();
    const std::string text = std::string("Das Fenster von Quorvantix konnte nicht geöffnet werden (") + what +
                             ", Fehler " + std::to_string(error) + ")." + NoWindowHint();
    TellBeforeExit(text.c_str(), "Kritischer Fehler");
    ExitProgram(ExitNoWindow);
}

void WriteBanner() {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = 210;
    *TheLogStream << "Quorvantix " << VersionText << "\n" << std::flush;
    TheLogStream->Buffer()->colour = 0;
}
