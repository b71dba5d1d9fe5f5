// A crash of an unattended run, ours or a plug-in's, ends the run with a
// line on standard error and the exit code of a failed build: Wine's
// debugger or the system's crash box would wait for nobody, and the script
// that started the build would wait with them.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "app/app.h"
#include "engine/command_line.h"
#include "project/plugin_host.h"
#include "project/project.h"

namespace {

const char* ExceptionName(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return " (Zugriffsverletzung)";
    case EXCEPTION_STACK_OVERFLOW: return " (Stapelüberlauf)";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return " (Division durch null)";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION: return " (ungültiger Befehl)";
    case EXCEPTION_IN_PAGE_ERROR: return " (Seitenfehler beim Lesen)";
    default: return "";
    }
}

// "testplug2.qvp+0x1A2B": the module that holds address and the offset in it.
std::string PlaceOf(const void* address) {
    char text[MAX_PATH + 32] = "";
    HMODULE module = nullptr;
    char path[MAX_PATH] = "";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &module) &&
        GetModuleFileNameA(module, path, sizeof path)) {
        const char* name = std::strrchr(path, '\\');
        std::snprintf(
            text, sizeof text, "%s+0x%llX", name ? name + 1 : path,
            static_cast<unsigned long long>(static_cast<const char*>(address) - reinterpret_cast<const char*>(module)));
    } else {
        std::snprintf(text, sizeof text, "Adresse 0x%llX",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    }
    return text;
}

// Where the run was: the plug-in call, else the build step that ran.
std::string WhereItHappened() {
    const char* plugin = RunningPluginName();
    const char* call = RunningPluginCall();
    if (plugin[0]) return std::string("im Plug-In \"") + plugin + "\" (" + call + ")";
    if (call[0]) return std::string("in einem Plug-In (") + call + ")";
    std::string where = "in Quorvantix";
    if (CurrentProject && CurrentProject->buildRunning && CurrentProject->statusText[0]) {
        where += std::string(" beim Schritt \"") + CurrentProject->statusText + "\"";
    }
    return where;
}

std::string crashText;

DWORD WINAPI TellCrash(void*) {
    WriteToStandardError("Fehler", crashText.c_str());
    return 0;
}

// The line, written on a thread of its own (the crashed one may have no
// stack left), then the end with the build's temporary file gone.
[[noreturn]] void EndAfterCrash(const std::string& what) {
    crashText = "Absturz " + WhereItHappened() + ": " + what + ". Die Übersetzung wurde abgebrochen.";
    if (HANDLE teller = CreateThread(nullptr, 0, TellCrash, nullptr, 0, nullptr)) {
        WaitForSingleObject(teller, 5000);
        CloseHandle(teller);
    }
    if (CurrentProject && CurrentProject->tempPath[0]) DeleteFileA(CurrentProject->tempPath);
    TerminateProcess(GetCurrentProcess(), ExitTranslationFailed);
    ExitProcess(ExitTranslationFailed);
}

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    char what[128] = "Ausnahme";
    if (record) {
        std::snprintf(what, sizeof what, "Ausnahme 0x%08lX%s bei ", static_cast<unsigned long>(record->ExceptionCode),
                      ExceptionName(record->ExceptionCode));
    }
    EndAfterCrash(record ? what + PlaceOf(record->ExceptionAddress) : std::string(what));
}

void ReportUncaughtException() {
    std::string what = "eine unbehandelte Ausnahme";
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            what += std::string(" (") + exception.what() + ")";
        } catch (...) {
        }
    }
    EndAfterCrash(what);
}

}  // namespace

void InstallCrashReport() {
    if (!RunsUnattended()) return;
    // No box of the system either: a missing disk, a crashed compiler.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(ReportUnhandledException);
    std::set_terminate(ReportUncaughtException);
}
