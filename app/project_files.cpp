// The project files of the Projekt menu: loading one (Open, a recent
// project, a dropped project file, -p at start), Save and Save as, the list
// of recent projects with its submenu, and the question whether to save a
// changed project before it is replaced or the program ends.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "app/app.h"
#include "app/project_page.h"
#include "app/resource.h"
#include "engine/command_line.h"
#include "engine/file_helpers.h"
#include "engine/log_stream.h"
#include "engine/settings.h"
#include "project/gui_services.h"
#include "project/project.h"

namespace {

constexpr COLORREF HeadingColour = 0xC80000;
const char ProjectFilter[] = "Quorvantix-Projekt (*.qvx)\0*.qvx\0";

void LogInHeadingColour(const char* text) {
    if (!TheLogStream) return;
    TheLogStream->Buffer()->colour = HeadingColour;
    *TheLogStream << text << "\n" << std::flush;
    TheLogStream->Buffer()->colour = 0;
}

// The save-file dialog for a project file; path (DialogPathSize bytes) may
// hold a proposed name. False when the user cancelled.
bool ChooseProjectFileToSave(char* path, const char* startFolder) {
    return ChooseFileName(true, MainWindow, path, ProjectFilter, "qvx", "Projekt speichern unter...", startFolder) != 0;
}

// The folder of a path, up to and including its last separator.
std::string FolderOf(const char* path) {
    const char* separator = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    if (slash && (!separator || slash > separator)) separator = slash;
    return separator ? std::string(path, separator + 1) : std::string();
}

// Saves under a new name; the name goes into the recent list only when the
// file was written.
int SaveCurrentProjectAs(const char* path) {
    const int result = CurrentProject->SaveAs(path);
    if (result == 0) AddRecentProject(CurrentProject->projectFilePath);
    return result;
}

// The path of the recent entry behind a command: the entries are numbered
// in list order, counting only those that are not empty.
const char* RecentEntryOfCommand(int command) {
    int number = CMD_RECENT_FIRST;
    for (const char* entry : RecentProjects) {
        if (!entry[0]) continue;
        if (number == command) return entry;
        ++number;
    }
    return nullptr;
}

}  // namespace

void WriteLoadProjectHeading() { LogInHeadingColour("\nProjekt laden --->"); }

bool LoadProjectFile(const char* path) {
    Project* project = new Project;
    project->Init("", "");
    const int result = project->ReadFromFile(path);
    if (result != 0) {
        delete project;
        // The reader names what is wrong with a damaged file; a file that
        // cannot be read is named here when nobody watches the log.
        if (result == 2 && RunsUnattended()) {
            ShowMessage((std::string("Die Projektdatei\n\n") + path + "\n\nkonnte nicht gelesen werden.").c_str(),
                        "Fehler", MessageKind::Error);
        }
        LogInHeadingColour("...fehlgeschlagen.");
        return false;
    }
    ReplaceCurrentProject(project);
    AddRecentProject(project->projectFilePath);
    project->LogPaths(7);
    PumpMessages();
    RefreshProjectPage();
    SwitchTab(1);
    return true;
}

void OpenProjectFile() {
    if (AskSaveProject()) return;
    WriteLoadProjectHeading();
    char start[DialogPathSize + 8] = "";
    ReadLastProjectPath(start);
    char path[DialogPathSize] = "";
    if (!ChooseFileName(false, MainWindow, path, ProjectFilter, "qvx", "Projekt laden...", start)) {
        LogInHeadingColour("...abgebrochen.");
        return;
    }
    WriteLastProjectPath(FolderOf(path).c_str());
    LoadProjectFile(path);
}

void SaveCurrentProject() {
    if (!CurrentProject) return;
    // An edit field of the project page commits its text when it loses the
    // focus.
    SetFocus(MainWindow);
    // 2: the save failed, the user has been told and the project stays
    // changed.
    if (CurrentProject->WriteToFile() == 1) SaveCurrentProjectAsChosen();
}

void SaveCurrentProjectAsChosen() {
    if (!CurrentProject) return;
    char path[DialogPathSize] = "";
    std::string proposed = std::string(CurrentProject->name) + ".qvx";
    lstrcpynA(path, proposed.c_str(), sizeof path);
    char start[DialogPathSize + 8] = "";
    ReadLastProjectPath(start);
    if (!ChooseProjectFileToSave(path, start)) return;
    WriteLastProjectPath(FolderOf(path).c_str());
    SaveCurrentProjectAs(path);
}

void OpenRecentProject(int command) {
    const char* entry = RecentEntryOfCommand(command);
    if (!entry) return;
    const std::string path = entry;  // the list may change while it loads
    if (!PathExists(path.c_str(), false)) {
        ShowBox(MainWindow, "Die Datei\n\n" + path + "\n\nwurde nicht gefunden!", "Fehler", MB_OK | MB_ICONERROR);
        return;
    }
    if (AskSaveProject()) return;
    WriteLoadProjectHeading();
    LoadProjectFile(path.c_str());
}

void BuildRecentProjectsMenu() {
    HMENU projectMenu = GetSubMenu(GetMenu(MainWindow), 0);
    if (!projectMenu) return;
    HMENU menu = CreatePopupMenu();
    int number = 0;
    for (const char* entry : RecentProjects) {
        if (!entry[0]) continue;
        const std::string text = "&" + std::to_string(number + 1) + " " + entry;
        AppendMenuA(menu, MF_STRING, CMD_RECENT_FIRST + number, text.c_str());
        ++number;
    }
    if (number == 0) {
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 0, "Keine Einträge vorhanden");
    } else {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, CMD_CLEAR_RECENT, "Liste &löschen");
    }
    // The old submenu goes with its item; the new one takes its place.
    char title[64] = "";
    GetMenuStringA(projectMenu, 3, title, sizeof title, MF_BYPOSITION);
    DeleteMenu(projectMenu, 3, MF_BYPOSITION);
    InsertMenuA(projectMenu, 3, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(menu), title);
}

void AddRecentProject(const char* path) {
    if (!path || !path[0]) return;
    char canonical[DialogPathSize + 8];
    GetLongPathForm(path, canonical, sizeof canonical);
    if (!PushRecentProject(canonical)) return;
    BuildRecentProjectsMenu();
    WriteRecentProjects();
}

void ClearRecentProjects() {
    EmptyRecentProjects();
    BuildRecentProjectsMenu();
    WriteRecentProjects();
}

// Cancel, a cancelled save dialog and a failed save all leave the project as
// it is: the action that asked does not go on and nothing is lost.
bool AskSaveProject() {
    if (!CurrentProject || !CurrentProject->changed) return false;
    const int answer =
        MessageBoxA(MainWindow, "Aktuelles Projekt speichern?", "Frage", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return true;
    if (answer != IDYES) return false;
    if (CurrentProject->projectFilePath[0]) return CurrentProject->WriteToFile() != 0;
    char path[DialogPathSize] = "";
    if (!ChooseProjectFileToSave(path, nullptr)) return true;
    return SaveCurrentProjectAs(path) != 0;
}

void UpdateSaveCommands() {
    const bool project = CurrentProject != nullptr;
    HMENU menu = GetMenu(MainWindow);
    EnableMenuItem(menu, CMD_SAVE, MF_BYCOMMAND | (project ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, CMD_SAVE_AS, MF_BYCOMMAND | (project ? MF_ENABLED : MF_GRAYED));
    SendMessageA(ToolBar, TB_SETSTATE, CMD_SAVE, MAKELONG(project ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE, 0));
}

std::string RecentProjectHint(int command) {
    const char* entry = RecentEntryOfCommand(command);
    return entry ? std::string("Öffnet das Projekt ") + entry : std::string();
}
