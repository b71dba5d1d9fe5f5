// The first make.bat console beside the main window: at the system's
// default place it opened over the main window's title bar and menu, and
// the next click meant for the main window landed in it.
#include <windows.h>

#include "app/app.h"
#include "app/window_placement.h"

namespace {

// The work area of the screen the main window is on; the primary one where
// the system has no monitor functions.
RECT WorkAreaOf(HWND window) {
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    using MonitorFromWindowFunction = HMONITOR(WINAPI*)(HWND, DWORD);
    using GetMonitorInfoFunction = BOOL(WINAPI*)(HMONITOR, LPMONITORINFO);
    HMODULE user32 = GetModuleHandleA("USER32");
    if (!user32) return work;
    auto monitorFromWindow = reinterpret_cast<MonitorFromWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "MonitorFromWindow")));
    auto getMonitorInfo =
        reinterpret_cast<GetMonitorInfoFunction>(reinterpret_cast<void*>(GetProcAddress(user32, "GetMonitorInfoA")));
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (monitorFromWindow && getMonitorInfo &&
        getMonitorInfo(monitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
        work = info.rcWork;
    }
    return work;
}

}  // namespace

void FirstConsolePosition(int xy[2], int width, int height) {
    RECT main = {};
    const RECT work = WorkAreaOf(MainWindow);
    if (!MainWindow || !GetWindowRect(MainWindow, &main)) main = {work.left, work.top, work.left, work.top};
    const PlacementPoint at = PlaceBeside({main.left, main.top, main.right, main.bottom},
                                          {work.left, work.top, work.right, work.bottom}, width, height);
    xy[0] = at.x;
    xy[1] = at.y;
}
