// The Explorer's registry entries under HKEY_CLASSES_ROOT: the verb on .prf
// files and the project file type, written directly or by an elevated copy
// of the program started with an "admin " command line. Every step's result
// counts: a registration that stops half-way is reported as failed, and
// removing the verb only deletes what is there.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "app/app.h"
#include "engine/file_helpers.h"
#include "project/explorer_registration.h"

namespace {

// The program's folder (without a final separator) from the module's own
// path: the elevated copy starts in whatever folder the system gives it.
std::string ProgramFolder() {
    std::string path(32768, '\0');
    const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return std::string();
    path.resize(length);
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

bool SetDefaultValue(HKEY parent, const std::string& subkey, const std::string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, subkey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool written = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

// The ProgID of .prf files: empty when the key or its value is missing or
// empty, or cannot be read.
std::string PrfProgId() {
    char value[64] = "";
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CLASSES_ROOT, ".prf", nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return std::string();
    }
    return value;
}

}  // namespace

bool AddShellVerb() {
    const std::string folder = ProgramFolder();
    if (folder.empty()) return false;
    std::string progId = PrfProgId();
    // Only a missing or empty association is given one: an existing one
    // that could not be read is never overwritten.
    if (progId.empty()) {
        DWORD type = 0;
        char probe[2];
        DWORD size = sizeof probe;
        const LONG state = RegGetValueA(HKEY_CLASSES_ROOT, ".prf", nullptr, RRF_RT_ANY, &type, probe, &size);
        if (state != ERROR_FILE_NOT_FOUND && !(state == ERROR_SUCCESS && size <= 1)) return false;
        progId = DefaultProfanProgId;
        if (!SetDefaultValue(HKEY_CLASSES_ROOT, ".prf", progId)) return false;
    }
    return SetDefaultValue(HKEY_CLASSES_ROOT, progId + "\\shell\\" + ShellVerbName + "\\command",
                           ShellVerbCommand(folder));
}

bool RemoveShellVerb() {
    const std::string progId = PrfProgId();
    if (progId.empty()) return false;
    HKEY shell = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, (progId + "\\shell").c_str(), 0, KEY_ALL_ACCESS, &shell) != ERROR_SUCCESS) {
        return false;
    }
    const LONG deleted = RegDeleteTreeA(shell, ShellVerbName);
    RegCloseKey(shell);
    return deleted == ERROR_SUCCESS;
}

bool RegisterProjectFileType() {
    const std::string folder = ProgramFolder();
    if (folder.empty()) return false;
    const std::string type = ProjectFileTypeName;
    return SetDefaultValue(HKEY_CLASSES_ROOT, ".qvx", type) && SetDefaultValue(HKEY_CLASSES_ROOT, type, type) &&
           SetDefaultValue(HKEY_CLASSES_ROOT, type + "\\DefaultIcon", ProjectFileIcon(folder)) &&
           SetDefaultValue(HKEY_CLASSES_ROOT, type + "\\shell\\Open\\command", OpenProjectCommand(folder));
}

void HandleAdminCommandLine(const char* line) {
    bool done = false;
    switch (ParseAdminCommandLine(line)) {
    case AdminVerb::None: return;
    case AdminVerb::AddShellVerb: done = AddShellVerb(); break;
    case AdminVerb::RemoveShellVerb: done = RemoveShellVerb(); break;
    case AdminVerb::RegisterProjectFileType: done = RegisterProjectFileType(); break;
    case AdminVerb::Unknown: break;
    }
    ExitProgram(done ? 0 : 1);
}

bool RunElevated(const char* parameters, int show, bool wait) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) return false;
    const std::string program = folder + "\\Quorvantix.exe";
    SHELLEXECUTEINFOA run = {};
    run.cbSize = sizeof run;
    run.fMask = wait ? SEE_MASK_NOCLOSEPROCESS : 0;
    run.hwnd = MainWindow;
    run.lpVerb = "runas";
    run.lpFile = program.c_str();
    run.lpParameters = parameters;
    run.nShow = show;
    if (!ShellExecuteExA(&run)) return false;
    if (!wait) return true;
    if (!run.hProcess) return false;
    WaitForSingleObject(run.hProcess, 10000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(run.hProcess, &code);
    CloseHandle(run.hProcess);
    return code == 0;
}

void RunRegistrationCommand(int command) {
    struct Registration {
        int command;
        const char* parameters;
        bool (*direct)();
        const char* done;
    };
    static const Registration registrations[] = {
        {40017, "admin shell add", AddShellVerb, "Die Shell-Verknüpfung wurde eingetragen."},
        {40015, "admin shell remove", RemoveShellVerb, "Die Shell-Verknüpfung wurde entfernt."},
        {40018, "admin registertype", RegisterProjectFileType, "Der Projektdatei-Typ wurde registriert."},
    };
    for (const Registration& registration : registrations) {
        if (registration.command != command) continue;
        const bool done =
            IsVistaOrLater() ? RunElevated(registration.parameters, SW_HIDE, true) : registration.direct();
        if (done) MessageBoxA(MainWindow, registration.done, "Meldung", MB_OK | MB_ICONINFORMATION);
        return;
    }
}
