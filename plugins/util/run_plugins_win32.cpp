// util.dat: make.bat runs "rundll32.exe <data>\util.dat,RunPlugins <stamp>"
// once make has done its work; this sends RunPluginsMessage with the
// project's time stamp to every running Quorvantix main window and waits
// until each has answered, so the after-make plug-ins have run when make.bat
// goes on. A window of another project ignores a time stamp not its own.
#include <windows.h>

#include <cstdlib>

namespace {

constexpr char MainWindowClass[] = "Quorvantix-Fenster";
constexpr char RunPluginsMessageName[] = "QuorvantixRunPlugins";

struct Request {
    UINT message;
    LPARAM stamp;
};

BOOL CALLBACK SendToMainWindow(HWND window, LPARAM data) {
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, MainWindowClass) == 0) {
        const Request* request = reinterpret_cast<const Request*>(data);
        DWORD_PTR ignored = 0;
        // Bounded: a hung program must not stop make.bat for good.
        SendMessageTimeoutA(window, request->message, 0, request->stamp, SMTO_NORMAL, 120000, &ignored);
    }
    return TRUE;
}

}  // namespace

// The time stamp is the decimal text of an unsigned 32-bit number; anything
// else sends nothing.
extern "C" __declspec(dllexport) void CALLBACK RunPlugins(HWND, HINSTANCE, LPSTR commandLine, int) {
    if (!commandLine) return;
    char* end = nullptr;
    const unsigned long stamp = std::strtoul(commandLine, &end, 10);
    if (end == commandLine) return;
    const Request request{RegisterWindowMessageA(RunPluginsMessageName),
                          static_cast<LPARAM>(static_cast<DWORD>(stamp))};
    if (request.message == 0) return;
    EnumWindows(SendToMainWindow, reinterpret_cast<LPARAM>(&request));
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
