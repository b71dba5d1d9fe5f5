// What the three plug-ins share: the seven exports, the host-version test
// that opens ChangeSettings and RunPlugin, the settings kept per project and
// globally in the registry, the help and about boxes and the small progress
// window. A plug-in defines ThisPlugin and the three functions below and
// gets the exports from plugin_exports_win32.cpp (qvx_plugin in
// plugins/CMakeLists.txt links them in).
#pragma once

#include <windows.h>

#include <cstdint>

#include "plugins/common/host_version.h"
#include "project/host_api.h"

struct PluginIdentity {
    const char* name;  // at most 35 characters
    const char* guid;  // braced, 38 characters
    uint32_t type;     // PluginRunPoint, optionally with PluginHiddenFlag
    int priority;
    const char* requiredHostVersion;  // "1.1b"
    const char* description;          // the about box's lines, "\n" between them
    const char* aboutVersion;         // "Version 1.1a"
    const char* helpPage;             // "zindrel.html"
    bool hasGlobalSettings;           // kept in the registry key
};

// Defined by each plug-in.
extern const PluginIdentity ThisPlugin;
// Reads the plug-in's global values from its registry key into the 512-byte
// settings (missing values keep what settings holds); writes them back.
void ReadGlobalSettings(HKEY key, unsigned char* settings);
void WriteGlobalSettings(HKEY key, const unsigned char* settings);
// The modal settings dialog on a working copy: 0 OK, 1 Cancel. block is the
// project's block (null: the global settings); after OK the frame copies the
// working copy into it, and the plug-in stores its data-only blocks here.
int ShowSettingsDialog(HWND owner, HostApiTable* api, unsigned char* settings, void* block);
// The plug-in's work at its run point on the settings of this project (or
// the global ones): 0 done, 1 failure or cancel.
int RunPluginWork(HostApiTable* api, const unsigned char* settings);

// The DLL's module handle (for dialogs and resources).
extern HMODULE PluginModule;

// The table the main window hands out (prepared for manual use), asked with
// GetHostApiMessage; null when window is no host window.
HostApiTable* AskHostApi(HWND window);
// The host-version test: false after the German note, owned by the main
// window from the table.
bool HostIsRecentEnough(HostApiTable* api);

// The host's main window from the table; null when the slot is unavailable.
HWND HostMainWindowOf(HostApiTable* api);
// Tells the user through the host's message service (host_api.h): the
// host's box, or in an unattended run a line on the host's standard error,
// so that no box of a plug-in waits for nobody. A host without the service
// gets the plug-in's own box, owned by its main window. True for OK or Yes.
bool TellUserThroughHost(HostApiTable* api, const char* title, const char* text, HostMessageKind kind);
// False when the host says that nobody is there to answer (an unattended
// run): a plug-in then opens no dialog that would wait.
bool UserAnswersHost(HostApiTable* api);

// "Software\Velmorin\Quorvantix\Plug-Ins\" + the plug-in's GUID, opened
// with the given access (created when missing); null on failure.
HKEY OpenPluginKey(REGSAM access);
DWORD ReadRegistryDword(HKEY key, const char* name, DWORD fallback);
void WriteRegistryDword(HKEY key, const char* name, DWORD value);
// Reads a string value into out (size bytes, always NUL-terminated); out is
// left alone when the value is missing or not a string.
void ReadRegistryString(HKEY key, const char* name, char* out, DWORD size);
void WriteRegistryString(HKEY key, const char* name, const char* value);
// A binary value of exactly size bytes into out; out is left alone when the
// value is missing, of another type or of another size.
void ReadRegistryBytes(HKEY key, const char* name, unsigned char* out, DWORD size);
void WriteRegistryBytes(HKEY key, const char* name, const unsigned char* value, DWORD size);

// The help topic of the plug-in (F1 in its settings dialog): asks the host
// for the program folder through the dialog's parent. Returns TRUE.
INT_PTR ShowPluginHelp(HWND dialog);
// The modeless progress window (a dialog template of the plug-in with one
// centred static text), centred over the owner's client area and topmost.
HWND ShowProgressWindow(HWND owner, int dialogId);
INT_PTR CALLBACK ProgressDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
