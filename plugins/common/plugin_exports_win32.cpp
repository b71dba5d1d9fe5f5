// The seven exports every plug-in offers, built from ThisPlugin and the
// plug-in's three functions. Names stay undecorated on i686 (--kill-at).
#include <cstring>
#include <string>

#include "engine/message_box_text.h"
#include "plugins/common/plugin_common.h"

// Null until DllMain stores the handle, which happens while the DLL is being loaded.
HMODULE PluginModule = nullptr;

#define PLUGIN_EXPORT extern "C" __declspec(dllexport)

namespace {

// Copies the terminating NUL too and knows no size, so out needs room for the whole text: 39 bytes
// for a GUID of 38 characters.
void CopyText(char* out, const char* text) { std::memcpy(out, text, std::strlen(text) + 1); }

}  // namespace

HostApiTable* AskHostApi(HWND window) {
    if (!window) return nullptr;
    // SendMessageA returns once the window has answered, and the answer itself is the table's
    // address; an answer of 0 becomes null.
    return reinterpret_cast<HostApiTable*>(SendMessageA(window, GetHostApiMessage, 0, 0));
}

HWND HostMainWindowOf(HostApiTable* api) {
    auto mainWindow = HostFunction<HostWindowGetter>(api, HostGetMainWindowSlot);
    return mainWindow ? static_cast<HWND>(mainWindow()) : nullptr;
}

bool TellUserThroughHost(HostApiTable* api, const char* title, const char* text, HostMessageKind kind) {
    HWND host = HostMainWindowOf(api);
    HostMessage message = {sizeof message, kind, title, text};
    // The message and its texts need to live only for this call, since SendMessageA waits for the
    // answer. Without a host window the answer is 0, which leads to the box below.
    const LRESULT answer =
        host ? SendMessageA(host, HostMessageMessage, HostMessageShow, reinterpret_cast<LPARAM>(&message)) : 0;
    // Any answer but Yes or No means that the host did not handle the message, so the plug-in asks
    // by itself.
    if (answer == HostAnswerYes || answer == HostAnswerNo) return answer == HostAnswerYes;
    // The default for notes; the two tests below replace it for errors and questions.
    UINT style = MB_OK | MB_ICONWARNING;
    if (kind == HostMessageError) style = MB_OK | MB_ICONERROR;
    if (kind == HostMessageQuestion) style = MB_YESNO | MB_ICONQUESTION;
    const int pressed = MessageBoxA(host, BrokenForMessageBox(text).c_str(), title, style);
    return pressed == IDOK || pressed == IDYES;
}

bool UserAnswersHost(HostApiTable* api) {
    HWND host = HostMainWindowOf(api);
    // Only a clear No counts as an unattended run. Without a host window, or with a host that does
    // not know the question, a user is assumed.
    return !host || SendMessageA(host, HostMessageMessage, HostMessageAskUser, 0) != HostAnswerNo;
}

bool HostIsRecentEnough(HostApiTable* api) {
    // Stays empty when the slot is unavailable. An empty text reads as version 0.0, so a
    // requirement such as "1.5" then fails.
    char version[36] = "";
    if (auto getVersion = HostFunction<HostStringGetter>(api, HostGetVersionSlot)) getVersion(version);
    if (IsHostVersionAtLeast(ThisPlugin.requiredHostVersion, version)) return true;
    const std::string text = std::string("Dieses Plug-In funktioniert erst ab Version ") +
                             ThisPlugin.requiredHostVersion + " von Quorvantix";
    TellUserThroughHost(api, "Hinweis", text.c_str(), HostMessageNote);
    return false;
}

PLUGIN_EXPORT int QVX_STDCALL GetName(char* out) {
    CopyText(out, ThisPlugin.name);
    return 0;
}

PLUGIN_EXPORT int QVX_STDCALL GetGUID(char* out) {
    CopyText(out, ThisPlugin.guid);
    return 0;
}

PLUGIN_EXPORT int QVX_STDCALL GetPluginType() { return static_cast<int>(ThisPlugin.type); }

PLUGIN_EXPORT int QVX_STDCALL GetPriority() { return ThisPlugin.priority; }

PLUGIN_EXPORT int QVX_STDCALL AboutBox(void* owner) {
    const std::string title = std::string("Über ") + ThisPlugin.name + "...";
    const std::string text =
        std::string(ThisPlugin.name) + "\n\n" + ThisPlugin.description + "\n\n" + ThisPlugin.aboutVersion;
    MessageBoxA(static_cast<HWND>(owner), text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
}

// With a block the dialog edits the project's settings, without one the global settings. The key
// opened for reading the globals stays open during the dialog and serves for writing them back.
PLUGIN_EXPORT int QVX_STDCALL ChangeSettings(void* ownerHandle, void* block) {
    HWND owner = static_cast<HWND>(ownerHandle);
    HostApiTable* api = AskHostApi(owner);
    if (!HostIsRecentEnough(api)) return 1;
    unsigned char working[PluginDataSize] = {};
    HKEY key = nullptr;
    if (block) {
        // The dialog works on a copy, so a cancelled dialog leaves the project's block as it was.
        std::memcpy(working, block, sizeof working);
    } else if (ThisPlugin.hasGlobalSettings) {
        key = OpenPluginKey(KEY_ALL_ACCESS);
        if (key) ReadGlobalSettings(key, working);
    }
    const int result = ShowSettingsDialog(owner, api, working, block);
    if (!block) {
        // Written whatever the dialog's result, so missing values appear.
        if (key) {
            WriteGlobalSettings(key, working);
            // Windows otherwise writes registry changes to disk some time later.
            RegFlushKey(key);
            RegCloseKey(key);
        }
    } else if (result == 0) {
        std::memcpy(block, working, sizeof working);
    }
    return result;
}

PLUGIN_EXPORT int QVX_STDCALL RunPlugin(HostApiTable* api) {
    if (!HostIsRecentEnough(api)) return 1;
    unsigned char settings[PluginDataSize] = {};
    auto getData = HostFunction<HostPluginDataGetter>(api, HostGetPluginDataSlot);
    // A result of 1 means that the project has no data of its own. The global values then step in
    // if the plug-in has any; otherwise the settings go on as they are.
    if (!getData || getData(ThisPlugin.guid, settings) == 1) {
        if (ThisPlugin.hasGlobalSettings) {
            if (HKEY key = OpenPluginKey(KEY_READ)) {
                ReadGlobalSettings(key, settings);
                RegCloseKey(key);
            }
        }
    }
    return RunPluginWork(api, settings);
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD, LPVOID) {
    // Also runs when threads start and end, each time with the same handle, so storing it again
    // changes nothing.
    PluginModule = module;
    return TRUE;
}
