// The plug-in host: the loaded plug-ins filed by run point, the runs of one
// run point during a build, and the callbacks plug-ins register for after
// the translation and after make. The run logic (plugin_host.cpp) is plain
// code that tests drive with records of their own; loading the DLLs, the
// registry and the menus are plugin_host_win32.cpp. The host functions that
// fill the table are host_api.cpp.
//
// Lifetime: LoadPlugins fills the lists once at start; UnloadPlugins empties
// them at exit. The callback lists live for one build (the run of
// RunBeforeTranslation empties them).
#pragma once

#include <cstdint>

#include "engine/pointer_list.h"
#include "project/host_api.h"

struct PluginRecord {
    PluginGetNameExport GetName;
    PluginGetGuidExport GetGUID;
    PluginGetTypeExport GetPluginType;
    PluginGetPriorityExport GetPriority;
    PluginAboutBoxExport AboutBox;
    PluginChangeSettingsExport ChangeSettings;
    PluginRunExport RunPlugin;
    void* module;    // the loaded DLL (null for records tests make)
    uint8_t active;  // run for every project
    // Filled by FilePlugin from the exports, cut to their fields.
    int32_t runPoint;
    uint8_t hidden;  // kept out of the settings and run menus
    int32_t menuIndex;
    char name[PluginNameSize];
    char guid[PluginGuidSize];
};

struct PluginCallbackEntry {
    PluginCallback function;
    int user;
};

// Every valid plug-in in load order, and the same records by run point.
extern PointerList<PluginRecord> AllPlugins;
extern PointerList<PluginRecord> PluginsByType[PluginRunPointCount];
extern PointerList<PluginCallbackEntry> AfterTranslationCallbacks;
extern PointerList<PluginCallbackEntry> AfterMakeCallbacks;

// The program's version as plug-ins see it (string resource 1 of the
// program, which the shell copies in at start).
extern char VersionText[32];
// The main window, owner of the plug-ins' windows (set by the shell).
extern void* PluginOwnerWindow;

// Asks a record with bound exports for its type, name and GUID and files it
// under its run point. A type above the known run points is refused with a
// German message naming the plug-in (false; the caller unloads it).
bool FilePlugin(PluginRecord* record);
// Takes every record off the lists and hands it to release (which frees its
// DLL; null: nothing), then deletes it; empties the callback lists.
void ForgetPlugins(void (*release)(PluginRecord*));

// Runs the active plug-ins of a run point (0 to 3) and those the current
// project holds a data block for: priority plug-ins first, the others after
// them, each group in load order. Other types do nothing.
void RunPluginsOfType(int type);
// The record whose GUID equals guid as a UUID (any letter case); null for
// none and for a text that is no braced GUID.
PluginRecord* FindPluginByGuid(const char* guid);

// Both return the list's new length.
int RegisterAfterTranslationCallback(PluginCallback function, int user);
int RegisterAfterMakeCallback(PluginCallback function, int user);
// Calls each entry once in registration order with the table of run point 1
// (3) and empties the list.
void CallAfterTranslationCallbacks();
void CallAfterMakeCallbacks();
// Drops both lists without calling them.
void ClearPluginCallbacks();

// The table of one run point (0 to 4) prepared for it: the size word, the
// function of every slot and the slot flags of that view. Each run point has
// a table of its own, so a run-point-3 plug-in on the make worker keeps its
// view while the GUI thread prepares the manual one. Null for other values.
HostApiTable* PrepareHostApiTable(int runPoint);

// What the host is calling of a plug-in right now, for a report of a
// crash: the plug-in's name ("" for a callback or preprocessor, which carry
// none) and the call ("RunPlugin vor make.bat"); both "" between calls.
// Fixed buffers, readable from an exception filter.
const char* RunningPluginName();
const char* RunningPluginCall();
// Marks the plug-in call that runs while it lives (calls do not nest).
class PluginCallScope {
public:
    PluginCallScope(const char* pluginName, const char* call);
    ~PluginCallScope();
    PluginCallScope(const PluginCallScope&) = delete;
    PluginCallScope& operator=(const PluginCallScope&) = delete;
};

// The host's message service (HostMessageMessage, host_api.h), through the
// shell's ShowMessage: a box with the plug-in's title, or, unattended, a
// line naming the plug-in on standard error and in the log. Returns the
// message's answer (HostAnswerYes, HostAnswerNo); 0 for a request or a
// message it does not know.
intptr_t AnswerPluginMessage(uintptr_t request, const HostMessage* message);

// True when a RunPluginsMessage with this time stamp belongs to the make run
// that is still owed its after-make part: the current project has that time
// stamp, no later build of it is running, and the after-make part has not
// run yet. The main window answers any other message with 0.
bool IsRunPluginsMessageForPendingMake(uint32_t timeStamp);

// Windows side (plugin_host_win32.cpp): loads the *.qvp files of the
// program's plugins folder and fills the three plug-in menus of the main
// window (handles as void*); writes the active states back and frees the DLLs
// at exit.
void LoadPlugins(void* settingsMenu, void* runMenu, void* aboutMenu);
void UnloadPlugins();
// The window that was active in front of the main window, and bringing it
// back after the plug-ins of a run point (plugin_host_win32.cpp; the console
// stand-ins do nothing).
void* RememberActivePopup();
void RestoreActivePopup(void* window);
