// The hand-written twin of empty.prf, run as the run-time runs a program:
// the window on the first thread, the program on a second one, which ends
// by posting the quit to the first. The stamps go into the file
// QVX_TEXT_LOG names, as the text output of the generated program does.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static DWORD windowThread;
static HWND window;
static HANDLE closed;
static const char* how = "";

static void Stamp(FILE* log) {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    fprintf(log, "%lu %lu\r\n", (unsigned long)now.dwHighDateTime, (unsigned long)now.dwLowDateTime);
    fflush(log);
}

static DWORD WINAPI Program(LPVOID) {
    FILE* log = fopen(getenv("QVX_TEXT_LOG"), "wb");
    Stamp(log);
    if (strcmp(how, "close") == 0) {
        Stamp(log);
        PostMessageA(window, WM_CLOSE, 0, 0);
        WaitForSingleObject(closed, INFINITE);
    } else {
        Stamp(log);
    }
    fclose(log);
    PostThreadMessageA(windowThread, WM_QUIT, 0, 0);
    return 0;
}

static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        SetEvent(closed);
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command, int show) {
    how = command;
    windowThread = GetCurrentThreadId();
    closed = CreateEventA(NULL, FALSE, FALSE, NULL);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    windowClass.lpszClassName = "EmptyTwin";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "EmptyTwin", "empty", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, NULL,
                             NULL, instance, NULL);
    ShowWindow(window, show);
    UpdateWindow(window);
    HANDLE thread = CreateThread(NULL, 0, Program, NULL, 0, NULL);
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return (int)message.wParam;
}
