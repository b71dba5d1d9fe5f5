// Loading the plug-in DLLs of the program's plugins folder, their entries
// in the three plug-in menus, and their Active values in the registry.
#include <windows.h>

#include <cstring>
#include <string>

#include "engine/settings.h"
#include "project/plugin_host.h"

namespace {

std::string PluginKeyPath(const char* guid) { return std::string(SettingsRegistryKey) + "\\Plug-Ins\\" + guid; }

template <typename Export>
bool Bind(HMODULE module, const char* name, Export& target) {
    target = reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return target != nullptr;
}

// The &= does not stop at a miss, so all seven exports are looked up and each pointer is set, to
// null where the export is missing. One miss makes the result false.
bool BindExports(HMODULE module, PluginRecord* record) {
    bool all = true;
    all &= Bind(module, "GetName", record->GetName);
    all &= Bind(module, "GetGUID", record->GetGUID);
    all &= Bind(module, "GetPluginType", record->GetPluginType);
    all &= Bind(module, "GetPriority", record->GetPriority);
    all &= Bind(module, "AboutBox", record->AboutBox);
    all &= Bind(module, "ChangeSettings", record->ChangeSettings);
    all &= Bind(module, "RunPlugin", record->RunPlugin);
    return all;
}

// The item carries the record's address as its data, which holds only until ForgetPlugins deletes
// the record. A null menu is skipped, so callers need not test for it.
void AddEntry(HMENU menu, UINT command, PluginRecord* record, UINT insertAt = UINT(-1)) {
    if (!menu) return;
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_FTYPE;
    item.fType = MFT_STRING;
    item.wID = command;
    item.dwItemData = reinterpret_cast<ULONG_PTR>(record);
    item.dwTypeData = record->name;
    // TRUE makes the third argument a position, not a command; without insertAt the item count is
    // passed, which appends.
    InsertMenuItemA(menu, insertAt == UINT(-1) ? GetMenuItemCount(menu) : insertAt, TRUE, &item);
}

// Reads Active (writing 0 when it cannot be read) and writes PluginName.
void ReadActiveState(PluginRecord* record) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, PluginKeyPath(record->guid).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        // The record was zeroed when made, so a key that cannot be opened leaves the plug-in
        // inactive.
        return;
    }
    DWORD active = 0;
    DWORD size = sizeof active;
    DWORD type = 0;
    if (RegQueryValueExA(key, "Active", nullptr, &type, reinterpret_cast<BYTE*>(&active), &size) != ERROR_SUCCESS ||
        type != REG_DWORD) {
        // Set again because a value of another type may already have filled active with its bytes.
        active = 0;
        RegSetValueExA(key, "Active", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&active), sizeof active);
    }
    // Reduced to 0 or 1, as TakesPart compares with exactly 1.
    record->active = active ? 1 : 0;
    RegSetValueExA(key, "PluginName", 0, REG_SZ, reinterpret_cast<const BYTE*>(record->name),
                   static_cast<DWORD>(std::strlen(record->name) + 1));
    RegCloseKey(key);
}

void WriteActiveStateAndFree(PluginRecord* record) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, PluginKeyPath(record->guid).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        const DWORD active = record->active;
        RegSetValueExA(key, "Active", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&active), sizeof active);
        RegCloseKey(key);
    }
    // Freed even when the key could not be opened. After this the record's export pointers lead
    // into an unloaded DLL and must not be called.
    if (record->module) FreeLibrary(static_cast<HMODULE>(record->module));
    record->module = nullptr;
}

}  // namespace

void LoadPlugins(void* settingsMenuHandle, void* runMenuHandle, void* aboutMenuHandle) {
    HMENU settingsMenu = static_cast<HMENU>(settingsMenuHandle);
    HMENU runMenu = static_cast<HMENU>(runMenuHandle);
    HMENU aboutMenu = static_cast<HMENU>(aboutMenuHandle);
    ClearPluginCallbacks();
    const std::string folder = std::string(ProgramDirectory) + "\\plugins\\";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*.qvp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    int index = 0;
    bool first = true;
    PointerList<PluginRecord> manual;
    do {
        // In a do-while loop, continue jumps to the condition, so the search still moves on to the
        // next file.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        HMODULE module = LoadLibraryA((folder + found.cFileName).c_str());
        if (!module) continue;  // no index used: the menus keep no gap
        PluginRecord* record = new PluginRecord();
        record->module = module;
        // The order matters: FilePlugin calls the exports, so they must be bound first. If either
        // step fails, the record is on no list and can be deleted here.
        if (!BindExports(module, record) || !FilePlugin(record)) {
            delete record;
            FreeLibrary(module);
            ++index;
            continue;
        }
        // The entry at position 0 of each menu gives way to the first accepted plug-in. When none
        // is accepted, it stays.
        if (first) {
            for (HMENU menu : {settingsMenu, runMenu, aboutMenu}) {
                if (menu) DeleteMenu(menu, 0, MF_BYPOSITION);
            }
            first = false;
        }
        ReadActiveState(record);
        if (static_cast<uint32_t>(record->GetPluginType()) == RunManually) {
            // This list lends the records only: they already belong to the lists FilePlugin
            // filled, so just its nodes are deleted later.
            manual.Append(record);
            continue;  // its index comes after the others
        }
        record->menuIndex = index;
        if (!record->hidden) {
            // One index ties a plug-in's commands together: index 2 gives 1002, 2002 and 3002 in
            // the settings, run and about menus.
            AddEntry(settingsMenu, 1000 + index, record);
            AddEntry(runMenu, 2000 + index, record);
            if (record->active && runMenu) CheckMenuItem(runMenu, 2000 + index, MF_BYCOMMAND | MF_CHECKED);
        }
        // Outside the test for hidden, so a hidden plug-in still has its about entry and uses up
        // an index.
        AddEntry(aboutMenu, 3000 + index, record);
        ++index;
    } while (FindNextFileA(search, &found));
    FindClose(search);

    if (!manual.first) return;
    // Inserted first, then pushed down by the entries placed above it: two manual plug-ins take
    // positions 0 and 1, and the separator ends at 2.
    if (runMenu) InsertMenuA(runMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    UINT position = 0;
    while (PointerListNode<PluginRecord>* node = manual.first) {
        manual.Unlink(node);
        PluginRecord* record = node->element;
        delete node;
        record->menuIndex = index;
        AddEntry(settingsMenu, 1000 + index, record);
        AddEntry(runMenu, 2000 + index, record, position++);
        AddEntry(aboutMenu, 3000 + index, record);
        ++index;
    }
}

// Active states are written back and the DLLs freed record by record, just before each record is
// deleted.
void UnloadPlugins() { ForgetPlugins(WriteActiveStateAndFree); }

void* RememberActivePopup() {
    HWND owner = static_cast<HWND>(PluginOwnerWindow);
    return owner ? GetLastActivePopup(owner) : nullptr;
}

void RestoreActivePopup(void* window) {
    // Null comes from RememberActivePopup when no owner window is set; nothing is brought forward
    // then.
    if (window) SetForegroundWindow(static_cast<HWND>(window));
}
