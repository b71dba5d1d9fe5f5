// The main window's side of the plug-in menus: where the three menus sit in
// the menu bar, what their items do and what the status line says about
// them. Each item carries its PluginRecord as item data; the plug-in host
// fills the menus.
#include <windows.h>

#include <string>

#include "app/app.h"
#include "app/resource.h"

namespace {

HMENU SettingsMenu(HMENU bar) { return GetSubMenu(GetSubMenu(bar, 1), 4); }
HMENU RunMenu(HMENU bar) { return GetSubMenu(bar, 2); }
HMENU AboutMenu(HMENU bar) { return GetSubMenu(GetSubMenu(bar, 4), 1); }

HMENU MenuOfCommand(HMENU bar, int command) {
    if (command >= CMD_PLUGIN_ABOUT_FIRST) return AboutMenu(bar);
    if (command >= CMD_PLUGIN_RUN_FIRST) return RunMenu(bar);
    return SettingsMenu(bar);
}

PluginRecord* RecordOfCommand(HWND window, int command) {
    HMENU menu = MenuOfCommand(GetMenu(window), command);
    if (!menu) return nullptr;
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_DATA;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(command), FALSE, &item)) return nullptr;
    return reinterpret_cast<PluginRecord*>(item.dwItemData);
}

const char* RunPointText(int32_t type) {
    switch (type) {
    case RunBeforeTranslation: return "automatisch vor dem Übersetzen";
    case RunAfterTranslation: return "automatisch nach dem Übersetzen";
    case RunBeforeMake: return "automatisch vor dem Erstellen";
    case RunAfterMake: return "automatisch nach dem Erstellen";
    case RunManually: return "manuell";
    }
    return "unbekannt";
}

}  // namespace

bool IsPluginCommand(int command) { return command >= CMD_PLUGIN_SETTINGS_FIRST && command <= CMD_PLUGIN_LAST; }

void LoadPluginMenus(HWND window) {
    HMENU bar = GetMenu(window);
    LoadPlugins(SettingsMenu(bar), RunMenu(bar), AboutMenu(bar));
    DrawMenuBar(window);
}

void RunPluginCommand(HWND window, int command) {
    PluginRecord* record = RecordOfCommand(window, command);
    if (!record) return;
    if (command >= CMD_PLUGIN_ABOUT_FIRST) {
        record->AboutBox(window);
    } else if (command >= CMD_PLUGIN_RUN_FIRST) {
        // The type is asked again: only the plug-in's own answer 4 makes it a
        // manual one; any other entry switches the plug-in on or off.
        if (record->GetPluginType() == RunManually) {
            record->RunPlugin(PrepareHostApiTable(RunManually));
        } else {
            record->active = record->active ? 0 : 1;
            CheckMenuItem(RunMenu(GetMenu(window)), static_cast<UINT>(command),
                          MF_BYCOMMAND | (record->active ? MF_CHECKED : MF_UNCHECKED));
        }
    } else {
        record->ChangeSettings(window, nullptr);
    }
}

std::string PluginCommandHint(HWND window, int command) {
    PluginRecord* record = RecordOfCommand(window, command);
    if (!record) return std::string();
    // The name as the host read it at loading, cut to its field.
    const char* name = record->name;
    if (command >= CMD_PLUGIN_ABOUT_FIRST) return std::string("Zeigt Informationen zu ") + name;
    if (command >= CMD_PLUGIN_RUN_FIRST) {
        return std::string(name) + " - Start " + RunPointText(record->GetPluginType());
    }
    return std::string("Verwaltet die Optionen zu ") + name;
}
