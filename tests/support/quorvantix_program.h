// Quorvantix.exe started as a process of its own under Wine, for tests
// that drive it through its windows: reading and seeding its settings in the
// registry of the test prefix, waiting on a condition, finding its windows,
// dialogs and their controls, pictures of them on the screen, reading files
// and a fresh folder below the build tree. Needs QVX_BINARY_DIR.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win32_windows.h"
#include "test_paths.h"

namespace quorvantix_test {

namespace fs = std::filesystem;

const char* const SettingsKey = "Software\\Velmorin\\Quorvantix";

inline void PutSetting(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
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

// Fresh settings with the Dev-C++ 5 compiler folder of this build tree and
// the first run already over (no set-up wizard).
inline void PutFreshSettings() {
    RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKey);
    const std::string compiler = std::string(QVX_BINARY_DIR) + "\\compilers\\devcpp5-x86_64";
    PutSetting("CompilerPath", REG_SZ, compiler.c_str(), static_cast<DWORD>(compiler.size() + 1));
    const DWORD devcpp5 = 3, one = 1;
    PutSetting("Compiler", REG_DWORD, &devcpp5, sizeof devcpp5);
    PutSetting("SubsequentRun", REG_DWORD, &one, sizeof one);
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

// A top-level window of a process with the given class (null: any) and
// title (null: any); with a title it must be visible.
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
    char name[128] = "";
    if (owner != search->process) return TRUE;
    if (search->className && (!GetClassNameA(window, name, sizeof name) || std::strcmp(name, search->className))) {
        return TRUE;
    }
    if (search->title && (GetWindowTextA(window, name, sizeof name),
                          std::strcmp(name, search->title) != 0 || !IsWindowVisible(window))) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

// The program of the build tree, or a copy of it elsewhere.
// The files of the system's temporary folder that match pattern ("QVX*.tmp").
inline int CountTemporaryFiles(const std::string& pattern) {
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

inline std::string BuiltProgram() { return std::string(QVX_BINARY_DIR) + "\\bin\\Quorvantix.exe"; }

class Program {
public:
    explicit Program(const std::string& arguments, const std::string& program = BuiltProgram(),
                     const std::string& folder = std::string()) {
        std::string commandLine = "\"" + program + "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        started = CreateProcessRetrying(program.c_str(), &commandLine[0], FALSE, 0,
                                        folder.empty() ? nullptr : folder.c_str(), &startup, &process);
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

    // Posts WM_DROPFILES with a DROPFILES block of ANSI paths, as the shell
    // makes it, placed in the program's own memory (a drop handle is only
    // valid in the process that receives it).
    bool DropFiles(HWND window, const std::vector<std::string>& paths) {
        std::string block(sizeof(DROPFILES), '\0');
        for (const std::string& path : paths) block += path + '\0';
        block += '\0';
        DROPFILES* files = reinterpret_cast<DROPFILES*>(&block[0]);
        files->pFiles = sizeof(DROPFILES);
        files->fWide = FALSE;
        void* drop = VirtualAllocEx(process.hProcess, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        return drop && WriteProcessMemory(process.hProcess, drop, block.data(), block.size(), nullptr) &&
               PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }

    // The text of a part of the program's status bar: SB_GETTEXT carries no
    // text between processes, the buffer must lie in the program's memory.
    std::string StatusText(HWND bar, int part) {
        const SIZE_T size = 512;
        void* buffer = VirtualAllocEx(process.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!buffer) return std::string();
        char text[size] = "";
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutA(bar, SB_GETTEXTLENGTHA, part, 0, SMTO_BLOCK, 5000, &answer) && LOWORD(answer) < size &&
            SendMessageTimeoutA(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(buffer), SMTO_BLOCK, 5000, &answer)) {
            ReadProcessMemory(process.hProcess, buffer, text, size - 1, nullptr);
        }
        VirtualFreeEx(process.hProcess, buffer, 0, MEM_RELEASE);
        return text;
    }

    // The colour (COLORREF) of the first text at or after from in one of
    // the program's rich-edit controls, or -1 when it is not there; -2
    // when the text has more than one colour. The control's selection goes
    // to the text. The messages carry pointers, which must lie in the
    // program's memory.
    long TextColour(HWND richEdit, const std::string& text, long from = 0) {
        const SIZE_T size = sizeof(FINDTEXTA) + sizeof(CHARFORMATA) + text.size() + 1;
        char* remote = static_cast<char*>(
            VirtualAllocEx(process.hProcess, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!remote) return -1;
        FINDTEXTA find = {{from, -1}, remote + sizeof find + sizeof(CHARFORMATA)};
        CHARFORMATA format = {};
        format.cbSize = sizeof format;
        WriteProcessMemory(process.hProcess, remote, &find, sizeof find, nullptr);
        WriteProcessMemory(process.hProcess, remote + sizeof find, &format, sizeof format, nullptr);
        WriteProcessMemory(process.hProcess, remote + sizeof find + sizeof format, text.c_str(), text.size() + 1,
                           nullptr);
        const LRESULT at = SendMessageA(richEdit, EM_FINDTEXT, FR_DOWN, reinterpret_cast<LPARAM>(remote));
        long colour = -1;
        if (at >= 0) {
            SendMessageA(richEdit, EM_SETSEL, at, at + static_cast<LPARAM>(text.size()));
            SendMessageA(richEdit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(remote + sizeof find));
            ReadProcessMemory(process.hProcess, remote + sizeof find, &format, sizeof format, nullptr);
            colour = (format.dwMask & CFM_COLOR) ? static_cast<long>(format.crTextColor) : -2;
        }
        VirtualFreeEx(process.hProcess, remote, 0, MEM_RELEASE);
        return colour;
    }

    bool started = false;
    PROCESS_INFORMATION process = {};
};

// A copy of the built program in home, with its data, include and lib
// folders and the named test plug-ins in its plugins folder; its path.
inline std::string CopyProgramWithPlugins(const fs::path& home, const std::vector<const char*>& plugins) {
    const fs::path built = fs::path(QVX_BINARY_DIR) / "bin";
    fs::create_directories(home / "plugins");
    for (const char* part : {"data", "include", "lib"}) {
        fs::copy(built / part, home / part, fs::copy_options::recursive);
        // With their time stamps, as an installed copy: the build tree's
        // precompiled headers stay newer than its run-time headers, and its
        // builds do not make them again.
        for (const auto& entry : fs::recursive_directory_iterator(built / part)) {
            if (entry.is_regular_file()) {
                fs::last_write_time(home / part / fs::relative(entry.path(), built / part), entry.last_write_time());
            }
        }
    }
    fs::copy(built / "Quorvantix.exe", home / "Quorvantix.exe");
    // The test plug-ins are built outside the program's folder.
    const fs::path testPlugins = fs::path(QVX_BINARY_DIR) / "testplugins";
    for (const char* plugin : plugins) fs::copy(testPlugins / plugin, home / "plugins" / plugin);
    return (home / "Quorvantix.exe").make_preferred().string();
}

// Runs a program in folder and waits at most seconds for its exit code (-2:
// still running, then ended; -1: not started).
inline int RunAndWait(const std::string& program, const std::string& folder, int seconds) {
    Program run("", program, folder);
    return run.started ? run.WaitForExit(seconds) : -1;
}

// Runs the program with arguments, its standard input on NUL and its
// standard output and error on a pipe, as a script would start it; waits at
// most seconds. The exit code (-2: it did not end in time and was ended; -1:
// not started); errors receives what it wrote. The arguments are text of
// codePage (CP_UTF8 for names the ANSI code page lacks), started as the
// system's own UTF-16 command line.
inline int RunCapturingErrors(const std::string& arguments, int seconds, std::string& errors,
                              const std::string& program = BuiltProgram(), UINT codePage = CP_ACP) {
    errors.clear();
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inheritable, 0)) return -1;
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    HANDLE input =
        CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = write;
    startup.hStdError = write;
    auto wide = [](const std::string& text, UINT from) {
        std::wstring converted(text.size() + 1, L'\0');
        converted.resize(static_cast<size_t>(MultiByteToWideChar(from, 0, text.c_str(), static_cast<int>(text.size()),
                                                                 &converted[0], static_cast<int>(converted.size()))));
        return converted;
    };
    const std::wstring programName = wide(program, CP_ACP);
    std::wstring commandLine = L"\"" + programName + L"\" " + wide(arguments, codePage);
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessW(programName.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(write);
    CloseHandle(input);
    if (!started) {
        CloseHandle(read);
        return -1;
    }
    auto drain = [&] {
        DWORD available = 0, got = 0;
        char buffer[4096];
        while (PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
               ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            errors.append(buffer, got);
        }
    };
    int code = -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        drain();
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
            DWORD exitCode = 0;
            GetExitCodeProcess(process.hProcess, &exitCode);
            code = static_cast<int>(exitCode);
            break;
        }
    }
    if (code == -2) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 10000);
    }
    drain();
    CloseHandle(read);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// A visible top-level window of the program with this title.
inline HWND FindProgramBox(Program& program, const char* title) {
    WindowSearch search = {program.process.dwProcessId, nullptr, title, nullptr};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// "Beenden" for a program whose project is changed: the save question is
// answered with No.
inline void EndWithoutSaving(Program& program, HWND window) {
    PostMessageA(window, WM_COMMAND, 40003, 0);
    HWND box = nullptr;
    if (WaitFor([&] { return (box = FindProgramBox(program, "Frage")) != nullptr; }, 20)) {
        PostMessageA(box, WM_COMMAND, IDNO, 0);
    }
}

inline HWND FindChild(HWND parent, const char* className) { return FindWindowExA(parent, nullptr, className, nullptr); }

inline std::string WindowText(HWND window) {
    const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// An entry of another process's list or combo box (getText LB_GETTEXT or
// CB_GETLBTEXT): Wine hands the text over only in its wide form.
inline std::string EntryText(HWND control, UINT getText, WPARAM index) {
    wchar_t text[512] = L"";
    SendMessageW(control, getText, index, reinterpret_cast<LPARAM>(text));
    char narrow[512] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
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

// The page of the setup wizard that is shown.
inline HWND ShownWizardPage(HWND frame) {
    for (HWND page = FindWindowExA(frame, nullptr, "#32770", nullptr); page;
         page = FindWindowExA(frame, page, "#32770", nullptr)) {
        if (IsWindowVisible(page)) return page;
    }
    return nullptr;
}

// After a build whose syntax check found a fault: "Ja" to the question
// stops the build, and the first message of the list is selected. The list,
// null when the question or the message did not come.
inline HWND StopAndSelectFirstMessage(const Program& program, HWND window) {
    HWND box = WaitForDialog(program, "Syntax-Check - Meldung", 60);
    if (!box) return nullptr;
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    HWND list = FindWindowExA(window, nullptr, "SysListView32", nullptr);
    if (!WaitUntilGone(box) || !list || !WaitFor([&] { return SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0; }, 20)) {
        return nullptr;
    }
    PostMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    return WaitFor([&] { return SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0) == 0; }, 10) ? list : nullptr;
}

// A window as it is on the screen, one colour (0xRRGGBB) a pixel, row by row
// from the bottom; empty when it has no area. When path is given the
// picture is also written there as a 24-bit BMP file.
inline std::vector<uint32_t> ScreenPicture(HWND window, const wchar_t* path = nullptr) {
    std::vector<uint32_t> colours;
    RECT frame;
    if (!GetWindowRect(window, &frame)) return colours;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (width <= 0 || height <= 0) return colours;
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
    const unsigned char* bytes = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = bytes + y * stride + x * 3;
            colours.push_back(p[0] | p[1] << 8 | p[2] << 16);
        }
    }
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
    return colours;
}

// The number of distinct colours of a window as it is on the screen (a
// picture of at least a few colours shows the window was drawn); when path
// is given the picture is also written there as a 24-bit BMP file.
inline int CountScreenColours(HWND window, const wchar_t* path = nullptr) {
    std::vector<uint32_t> colours = ScreenPicture(window, path);
    std::sort(colours.begin(), colours.end());
    return static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
}

// Whether a window shows text as an edit field draws it in font (dark on a
// light ground): the text's ink, drawn here in the same font, is found
// pixel for pixel in the window's picture on the screen.
inline bool ShowsText(HWND window, const std::string& text, HFONT font) {
    RECT frame;
    if (!GetWindowRect(window, &frame)) return false;
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const std::vector<uint32_t> picture = ScreenPicture(window);
    if (picture.size() != static_cast<size_t>(width) * height) return false;
    auto dark = [](uint32_t colour) { return (colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF) < 600; };
    // Top-down, as the search reads it.
    auto shown = [&](int x, int y) { return dark(picture[static_cast<size_t>(height - 1 - y) * width + x]); };

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ oldFont = SelectObject(memory, font);
    SIZE extent = {};
    GetTextExtentPoint32A(memory, text.c_str(), static_cast<int>(text.size()), &extent);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = extent.cx;
    info.bmiHeader.biHeight = -extent.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP drawing = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(memory, drawing);
    RECT all = {0, 0, extent.cx, extent.cy};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(memory, 0);
    SetBkMode(memory, TRANSPARENT);
    TextOutA(memory, 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    const uint32_t* ink = static_cast<const uint32_t*>(bits);
    // The ink's bounding box: the field's own margins do not count.
    int left = extent.cx, right = -1, top = extent.cy, bottom = -1;
    for (int y = 0; y < extent.cy; ++y) {
        for (int x = 0; x < extent.cx; ++x) {
            if (!dark(ink[y * extent.cx + x])) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    bool found = false;
    for (int oy = 0; right >= 0 && !found && oy + (bottom - top) < height; ++oy) {
        for (int ox = 0; !found && ox + (right - left) < width; ++ox) {
            bool same = true;
            for (int y = top; same && y <= bottom; ++y) {
                for (int x = left; same && x <= right; ++x) {
                    same = dark(ink[y * extent.cx + x]) == shown(ox + x - left, oy + y - top);
                }
            }
            found = same;
        }
    }
    SelectObject(memory, oldBitmap);
    SelectObject(memory, oldFont);
    DeleteObject(drawing);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return found;
}

// The text of the program's tool tip that shows when the pointer rests on
// control; empty when none shows within seconds. The pointer goes back to
// the screen's corner afterwards.
inline std::string ToolTipOver(const Program& program, HWND control, int seconds = 10) {
    RECT area;
    GetWindowRect(control, &area);
    const int x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
    std::string text;
    // Each control may have a tip window of its own: the one shown counts.
    struct Search {
        DWORD process;
        HWND shown;
    } search = {program.process.dwProcessId, nullptr};
    const WNDENUMPROC findShownTip = [](HWND window, LPARAM parameter) -> BOOL {
        Search* s = reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = "";
        if (owner != s->process || !IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name) ||
            lstrcmpiA(name, "tooltips_class32") != 0) {
            return TRUE;
        }
        s->shown = window;
        return FALSE;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int step = 0; text.empty() && std::chrono::steady_clock::now() < deadline; ++step) {
        // A pointer that moves a little, as a hand's does: the tip waits
        // for it to rest.
        if (step % 20 == 0) {
            SetCursorPos(x + 1, y);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            SetCursorPos(x, y);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        search.shown = nullptr;
        EnumWindows(findShownTip, reinterpret_cast<LPARAM>(&search));
        if (search.shown) text = WindowText(search.shown);
    }
    SetCursorPos(0, 0);
    return text;
}

inline std::string ReadAll(const fs::path& path) {
    std::error_code ignored;
    if (!fs::exists(path, ignored)) return std::string();
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return std::string();
    std::string bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

inline std::string Listing(const fs::path& folder) {
    std::string names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) names += entry.path().filename().string() + " ";
    return names;
}

// A make.bat run has ended once the runner's end line, whichever way the
// run ended, is in make.txt and the runner has let the file go.
inline bool MakeFinished(const fs::path& folder) {
    const std::string text = ReadAll(folder / "make.txt");
    bool ended = false;
    for (const char* end : {"make.bat wurde erfolgreich beendet.", "make.bat ist fehlgeschlagen (Status ",
                            "make.bat wurde abgebrochen.", "make.bat konnte nicht gestartet werden."}) {
        ended = ended || text.find(end) != std::string::npos;
    }
    if (!ended) return false;
    HANDLE file = CreateFileW((folder / "make.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// The folder below which the tests make their work folders and keep their
// pictures: the build tree, or the folder QVX_TEST_FOLDER names, so that a
// second run of the same tests beside the first (the pictures of docs/) has
// folders of its own.
inline fs::path TestFolder() {
    const char* chosen = std::getenv("QVX_TEST_FOLDER");
    return chosen && *chosen ? fs::path(chosen) : fs::path(QVX_BINARY_DIR);
}

// A fresh folder below the test folder, removed at the end.
struct WorkFolder {
    explicit WorkFolder(const char* name = "quorvantix_test") : path(TestFolder() / name) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
        fs::create_directories(path);
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return fs::path(path / name).make_preferred().string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        FILE* file = _wfopen((path / name).c_str(), L"wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    fs::path path;
};

// A test around hello.prf in its own work folder with an empty output folder
// and fresh settings; the settings key goes again afterwards.
class HelloProgramTest : public ::testing::Test {
protected:
    explicit HelloProgramTest(const char* folderName = "quorvantix_test") : folder(folderName) {}
    void SetUp() override {
        SKIP_WITHOUT_WINDOWS();
        PutFreshSettings();
        folder.Write("hello.prf", "print \"Hallo aus Quorvantix\"\r\nwaitinput\r\n");
        fs::create_directories(folder.path / "out");
        source = folder.File("hello.prf");
        out = fs::path(folder.path / "out").make_preferred();
        built = out / "hello_cpp";
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, SettingsKey); }

    WorkFolder folder;
    std::string source;
    fs::path out, built;
};

}  // namespace quorvantix_test

// The tests call these unqualified, with or without a using line of their own.
using namespace quorvantix_test;
