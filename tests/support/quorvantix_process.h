// Quorvantix.exe as a process of its own, driven from a test: start it,
// find its windows, wait for what it does, and read or seed its settings in
// the registry of the test prefix.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

inline const char* const SettingsKey = "Software\\Velmorin\\Quorvantix";

inline void PutSetting(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

// Waits for a condition, polling; false when it did not come in time.
inline bool WaitFor(const std::function<bool()>& condition, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// A visible top-level window of a process by class and, when given, title.
struct WindowSearch {
    DWORD process;
    const char* className;
    const char* title;
    HWND found;
};

inline BOOL CALLBACK FindProcessWindow(HWND window, LPARAM parameter) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (owner != search->process || std::strcmp(name, search->className) != 0) return TRUE;
    if (search->title) {
        char title[256] = "";
        GetWindowTextA(window, title, sizeof title);
        if (!IsWindowVisible(window) || std::strcmp(title, search->title) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
}

class Program {
public:
    explicit Program(const std::string& arguments) {
        const std::string program = std::string(QVX_BINARY_DIR) + "\\bin\\Quorvantix.exe";
        std::string commandLine = "\"" + program + "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process);
    }
    ~Program() {
        if (!started) return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // The exit code, or -2 when the program did not end in time.
    int WaitForExit(int seconds) {
        if (WaitForSingleObject(process.hProcess, seconds * 1000) != WAIT_OBJECT_0) return -2;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return static_cast<int>(code);
    }
    HWND MainWindow() {
        WindowSearch search = {process.dwProcessId, "Quorvantix-Fenster", nullptr, nullptr};
        EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    bool started = false;
    PROCESS_INFORMATION process = {};
};

inline HWND FindChild(HWND parent, const char* className) { return FindWindowExA(parent, nullptr, className, nullptr); }

inline std::string WindowText(HWND window) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
    return text;
}

inline void PutTextSetting(const char* name, const std::string& text) {
    PutSetting(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

inline void PutDwordSetting(const char* name, DWORD value) { PutSetting(name, REG_DWORD, &value, sizeof value); }

// A DWORD value below the settings key (or its subkey); -1 when it is
// missing.
inline long ReadDwordSetting(const char* name, const char* subkey = nullptr) {
    const std::string path = subkey ? std::string(SettingsKey) + "\\" + subkey : std::string(SettingsKey);
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_DWORD, &type, &value, &size) != ERROR_SUCCESS) {
        return -1;
    }
    return static_cast<long>(value);
}

// A text value; "<missing>" when there is none.
inline std::string ReadTextSetting(const char* name, const char* subkey = nullptr) {
    const std::string path = subkey ? std::string(SettingsKey) + "\\" + subkey : std::string(SettingsKey);
    char value[4096] = "";
    DWORD size = sizeof value, type = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_SZ, &type, value, &size) != ERROR_SUCCESS) {
        return "<missing>";
    }
    return value;
}

// The visible dialog of the process with that title, waiting for it up to
// seconds; null when it did not come.
inline HWND WaitForDialog(const Program& program, const char* title, int seconds = 20) {
    WindowSearch search = {program.process.dwProcessId, "#32770", title, nullptr};
    WaitFor(
        [&] {
            search.found = nullptr;
            EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        seconds);
    return search.found;
}

// Presses a button of a dialog in the other process, as a click would.
inline void PressButton(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

inline bool IsChecked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

inline bool WaitUntilGone(HWND window, int seconds = 20) {
    return WaitFor([&] { return !IsWindow(window); }, seconds);
}

// The number of distinct colours of a window as it is on the screen (a
// picture of at least a few colours shows the window was drawn); when path
// is given the picture is also written there as a 24-bit BMP file.
inline int CountScreenColours(HWND window, const wchar_t* path = nullptr) {
    RECT frame;
    if (!GetWindowRect(window, &frame)) return 0;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (width <= 0 || height <= 0) return 0;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY);
    GdiFlush();
    const int stride = (width * 3 + 3) & ~3;
    std::vector<uint32_t> colours;
    const unsigned char* bytes = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = bytes + y * stride + x * 3;
            colours.push_back(p[0] | p[1] << 8 | p[2] << 16);
        }
    }
    std::sort(colours.begin(), colours.end());
    const int count = static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
    if (path) {
        BITMAPFILEHEADER header = {};
        header.bfType = 0x4D42;
        header.bfOffBits = sizeof header + sizeof info.bmiHeader;
        header.bfSize = header.bfOffBits + stride * height;
        if (FILE* file = _wfopen(path, L"wb")) {
            std::fwrite(&header, sizeof header, 1, file);
            std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, file);
            std::fwrite(bits, 1, static_cast<size_t>(stride) * height, file);
            std::fclose(file);
        }
    }
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return count;
}
