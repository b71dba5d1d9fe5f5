// The main window: its children, the commands of the menu bar, the tool bar
// and the accelerators, dropped files and the private messages. After
// start-up this is the only place where the current project is replaced.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/dialogs.h"
#include "app/image_lists.h"
#include "app/menu_pictures.h"
#include "app/project_page.h"
#include "app/resource.h"
#include "app/syntax_list_win32.h"
#include "engine/command_line.h"
#include "engine/file_helpers.h"
#include "engine/log_stream.h"
#include "engine/settings.h"
#include "project/build_services.h"
#include "project/gui_services.h"
#include "project/project.h"
#include "project/project_text.h"

// Receives what happens to the main window and passes it to the helper in charge: creation,
// closing, commands, notifications, dropped files and private messages all enter through
// MainWindowProc. OnCreate fills the window handles below, which the other functions then use. A
// new project travels through OfferNewProject and TakeNewProject to ReplaceCurrentProject, which
// owns the exchange and begins a new make generation. BuildCurrentProject translates the current
// project, and CheckMadeProgram judges once per generation whether make.bat produced the program.
// While a build runs, CurrentProject must stay alive, so drops are refused and closing merely asks
// the build to abort.
HWND ToolBar = nullptr;
HWND StatusBar = nullptr;
HWND TabControl = nullptr;
HWND ProjectPage = nullptr;
HWND LogWindow = nullptr;
HWND SyntaxListView = nullptr;

namespace {

HIMAGELIST toolBarImages = nullptr;
HIMAGELIST toolBarGreyImages = nullptr;
HIMAGELIST syntaxListImages = nullptr;

// One entry of the tool bar. The image number counts within the strip and is independent of the
// button's place in the bar.
struct ToolButton {
    int image;  // -1: separator
    int command;
    BYTE style;
};

// The order here is the order on screen. Each image number is used for the normal and the disabled
// strip alike, so both bitmaps must keep the same sequence of pictures.
const ToolButton ToolButtons[] = {
    {0, CMD_NEW, BTNS_BUTTON},
    {-1, 0, BTNS_SEP},
    {7, CMD_OPEN, BTNS_DROPDOWN},
    {8, CMD_SAVE, BTNS_BUTTON},
    {-1, 0, BTNS_SEP},
    {6, CMD_TRANSLATION_OPTIONS, BTNS_BUTTON},
    {1, CMD_COMPILER_SETTINGS, BTNS_BUTTON},
    {4, CMD_INCLUDE_PATHS, BTNS_BUTTON},
    {-1, 0, BTNS_SEP},
    {5, CMD_PLUGINS, BTNS_DROPDOWN},
    {-1, 0, BTNS_SEP},
    {2, CMD_HELP, BTNS_BUTTON},
    {3, CMD_ABOUT, BTNS_BUTTON},
};

// The status-line help of the menu items and tool-bar buttons.
struct CommandHint {
    int command;
    const char* text;
};

// Looked up by OnMenuSelect. Plug-in commands and recent projects are absent, because their hints
// are made at run time.
const CommandHint MenuHints[] = {
    {CMD_ABOUT, "Zeigt Informationen zu Quorvantix"},
    {CMD_NEW, "Erstellt ein neues Projekt"},
    {CMD_EXIT, "Beendet das Programm"},
    {CMD_COMPILER_SETTINGS, "Ändert die Einstellungen zum C++ Compiler"},
    {CMD_SAVE, "Speichert das aktuelle Projekt"},
    {CMD_HELP, "Öffnet die Quorvantix-Hilfe"},
    {CMD_INCLUDE_PATHS, "Verwaltet die Pfade zu Include- und Header-Dateien"},
    {CMD_TRANSLATION_OPTIONS, "Passt die Übersetzungsoptionen an"},
    {CMD_OPEN, "Öffnet ein bestehendes Projekt"},
    {CMD_SHELL_REMOVE, "Entfernt den Eintrag für Quorvantix aus dem Explorer-Kontextmenü für *.prf-Dateien"},
    {CMD_SAVE_AS, "Speichert das aktuelle Projekt unter einem bestimmten Namen"},
    {CMD_SHELL_ADD, "Fügt einen Eintrag für Quorvantix in das Explorer-Kontextmenü für *.prf-Dateien ein"},
    {CMD_REGISTER_TYPE, "Registriert den Dateityp für Quorvantix-Projektdateien im Explorer"},
    {CMD_SETUP_WIZARD, "Startet einen Assistenten zur Konfiguration von Quorvantix"},
    {CMD_CLEAR_RECENT, "Löscht die Liste der zuletzt geöffneten Projekte"},
    {CMD_MENU_BACK, "Schließt das Plug-in Menü"},
};

// Looked up when the mouse moves over a button. It is separate from the menu's table because the
// sets differ: CMD_PLUGINS has a text here alone, CMD_EXIT one in the menu table alone.
const CommandHint ButtonHints[] = {
    {CMD_ABOUT, "Zeigt Informationen zu Quorvantix"},
    {CMD_NEW, "Erstellt ein neues Projekt"},
    {CMD_COMPILER_SETTINGS, "Ändert die Einstellungen zum C++ Compiler"},
    {CMD_SAVE, "Speichert das aktuelle Projekt"},
    {CMD_HELP, "Öffnet die Quorvantix-Hilfe"},
    {CMD_PLUGINS, "Öffnet das Plug-In Menü"},
    {CMD_INCLUDE_PATHS, "Verwaltet die Pfade zu Include- und Header-Dateien"},
    {CMD_TRANSLATION_OPTIONS, "Passt die Übersetzungsoptionen an"},
    {CMD_OPEN, "Öffnet ein bestehendes Projekt"},
};

// Returns null for a command without an entry; the callers hand that on to SetStatusText, which is
// also how they take a hint away.
const char* FindHint(const CommandHint* table, size_t count, int command) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].command == command) return table[i].text;
    }
    return nullptr;
}

// Takes the length from the array's type, so a table can grow without a count to keep in step.
template <size_t N>
const char* FindHint(const CommandHint (&table)[N], int command) {
    return FindHint(table, N, command);
}

// The tab display area: below the tab row, one pixel in from the edges.
RECT TabDisplayArea() {
    RECT area;
    GetWindowRect(TabControl, &area);
    // Converts from screen to client coordinates of MainWindow, which must therefore be set
    // already. The RECT is treated as its two corner points.
    MapWindowPoints(nullptr, MainWindow, reinterpret_cast<POINT*>(&area), 2);
    RECT adjusted = area;
    // FALSE asks for the display area belonging to a window rectangle. From the answer just the
    // top is used, the lower edge of the tab row; the sides come from the control itself. A
    // control at (0,28)-(801,582) whose adjusted top is 52 yields (1,52)-(800,581).
    SendMessageA(TabControl, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&adjusted));
    area.top = adjusted.top;
    area.left += 1;
    area.right -= 1;
    area.bottom -= 1;
    return area;
}

// Fills the tool bar from ToolButtons. The image lists remain the program's own and are destroyed
// in OnDestroy, after the tool bar.
void AddToolButtons() {
    toolBarImages = CreateImageListFromBitmap(ProgramInstance, IDB_TOOLBAR, 16, 16);
    toolBarGreyImages = LoadSysColorBitmap(ProgramInstance, IDB_TOOLBAR_GREY, 16, 16);
    SendMessageA(ToolBar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(toolBarImages));
    SendMessageA(ToolBar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(toolBarGreyImages));
    // Must precede TB_ADDBUTTONS: it tells the control by the structure's size which layout the
    // button array has.
    SendMessageA(ToolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(ToolBar, TB_SETINDENT, 3, 0);
    std::vector<TBBUTTON> buttons;
    for (const ToolButton& entry : ToolButtons) {
        TBBUTTON button = {};
        // For a separator the control reads this field as a width, so the -1 of the table must not
        // get there; 0 leaves the default width.
        button.iBitmap = entry.image < 0 ? 0 : entry.image;
        button.idCommand = entry.command;
        button.fsState = TBSTATE_ENABLED;
        button.fsStyle = entry.style;
        buttons.push_back(button);
    }
    SendMessageA(ToolBar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    // The bar takes its final height here, which OnCreate measures afterwards to place the tabs
    // below it.
    SendMessageA(ToolBar, TB_AUTOSIZE, 0, 0);
}

// The children, in the order the rest of the program relies on: the tab
// windows sit in the tab control's display area.
LRESULT OnCreate(HWND window) {
    // The window classes must be registered before the first of these controls is created.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    // Set here because CreateWindowExA has not returned yet while WM_CREATE runs, and helpers
    // called below, such as TabDisplayArea, already need the handle.
    MainWindow = window;
    RECT client;
    GetClientRect(window, &client);

    ToolBar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", 0x54002301, 0, 0, client.right, 0, window, nullptr,
                              ProgramInstance, nullptr);
    if (ToolBar) {
        SetWindowLongPtrA(ToolBar, GWL_STYLE, GetWindowLongPtrA(ToolBar, GWL_STYLE) | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS);
        SendMessageA(ToolBar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
        AddToolButtons();
    }
    StatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, "Kein Projekt geladen", window, 1);
    // The rectangles start at zero, so a bar that could not be created counts as having no height.
    RECT toolRect = {}, statusRect = {};
    if (ToolBar) GetWindowRect(ToolBar, &toolRect);
    if (StatusBar) GetWindowRect(StatusBar, &statusRect);
    const int toolHeight = toolRect.bottom - toolRect.top;
    const int statusHeight = statusRect.bottom - statusRect.top;

    // Reaches one pixel past the right edge and two below the top of the status bar. With a client
    // area of 800 x 600, a tool bar of 28 and a status bar of 20, the control starts at 28, is 801
    // wide and 600 - 20 + 2 - 28 = 554 high, and so ends at 582 where the status bar starts at
    // 580.
    TabControl =
        CreateWindowExA(WS_EX_NOPARENTNOTIFY, WC_TABCONTROLA, "Tabs", 0x54008040, client.left, client.top + toolHeight,
                        client.right + 1, client.bottom - statusHeight + 2 - (client.top + toolHeight), window, nullptr,
                        ProgramInstance, nullptr);
    if (TabControl) {
        SendMessageA(TabControl, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        const char* names[] = {"Projekt", "Protokoll", "Syntax-Check"};
        // The index given here is what TCM_GETCURSEL returns later. SwitchTab counts from 1
        // instead, and OnNotify translates, so a change of this order must be made there too.
        for (int i = 0; i < 3; ++i) {
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(names[i]);
            SendMessageA(TabControl, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
    }
    // The page, the log and the syntax list are laid over one another in this same area; SwitchTab
    // chooses between them.
    const RECT area = TabControl ? TabDisplayArea() : client;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;

    // Tab 1: the project page.
    ProjectPage = CreateProjectPage(window, area);
    if (ProjectPage) SetWindowPos(ProjectPage, TabControl, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Tab 2: the log.
    LogWindow = CreateWindowExA(WS_EX_CLIENTEDGE, "RichEdit", "",
                                WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE,
                                area.left, area.top, width, height, window, nullptr, ProgramInstance, nullptr);
    if (LogWindow) {
        SendMessageA(LogWindow, EM_SETBKGNDCOLOR, 0, EditBackground);
        SubclassLogEdit(LogWindow);
    }

    // Tab 3: the syntax list; its columns, pictures and behaviour belong to
    // the syntax list's own code.
    SyntaxListView = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", SyntaxListStyle, area.left, area.top, width,
                                     height, window, nullptr, ProgramInstance, nullptr);
    syntaxListImages = CreateImageListFromBitmap(ProgramInstance, IDB_SYNTAX_LIST, 14, 14);
    if (SyntaxListView) {
        ListView_SetImageList(SyntaxListView, syntaxListImages, LVSIL_SMALL);
        SetUpSyntaxList(SyntaxListView);
    }

    // The tool bar is left out of this test: the code that fills, measures and destroys it checks
    // its handle instead.
    if (!LogWindow || !ProjectPage || !TabControl || !StatusBar || !SyntaxListView) {
        ExitWithoutWindow("ein Teil des Hauptfensters");
    }
    SwitchTab(2);
    // Sends the tab control behind its siblings. The pages are children of the main window, not of
    // the tab control, and would otherwise compete with it for the area they share.
    SetWindowPos(TabControl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    DragAcceptFiles(window, TRUE);
    BuildRecentProjectsMenu();
    RefreshProjectPage();
    SetStatusText(nullptr);
    EnableCommands();
    // Limited to this thread, so no module handle is needed. OnDestroy removes the hook.
    KeyboardHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, GetCurrentThreadId());
    // The menu pictures are taken from the tool bar's images, so this has to come after
    // AddToolButtons.
    if (IsCompositionEnabled()) SetMenuBitmaps(window, toolBarImages);
    return 0;
}

// Takes down what OnCreate set up. The position is read first, while the window still has its
// rectangle.
void OnDestroy(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    const int xy[2] = {frame.left, frame.top};
    WriteWindowPosition(xy, false);
    // Runs while the list view still exists, since the next loop destroys it.
    ReleaseSyntaxList();
    for (HWND child : {ProjectPage, LogWindow, SyntaxListView, TabControl, ToolBar}) {
        if (child) DestroyWindow(child);
    }
    // The image lists go after the controls that draw from them.
    for (HIMAGELIST list : {toolBarImages, toolBarGreyImages, syntaxListImages}) {
        if (list) ImageList_Destroy(list);
    }
    if (KeyboardHook) UnhookWindowsHookEx(KeyboardHook);
    KeyboardHook = nullptr;
    FreeMenuBitmaps();
    // Ends the message loop; the program's exit code travels with the quit message.
    PostQuitMessage(ProgramExitCode);
}

// Serves both WM_CLOSE and the system menu's close command. It destroys the window at once, after
// a question, or not at all.
void OnClose(HWND window) {
    if (CurrentProject && CurrentProject->buildRunning) {
        // Closing only stops the build: the log says how the program ends.
        if (!CurrentProject->abortFlag) {
            // Written just for the first abort, so a message that was set with an earlier one
            // stays.
            lstrcpynA(CurrentProject->abortMessage, "Abgebrochen! Ein weiteres Alt+F4 beendet Quorvantix.",
                      sizeof CurrentProject->abortMessage);
        }
        // Set after the message, so that whoever finds the flag finds its text as well. The window
        // stays open; closing it takes another request once the build has ended.
        CurrentProject->abortFlag = 1;
        SwitchTab(2);
        return;
    }
    // A result other than 0 means that the user wants to stay with the current project; OnNew and
    // OnDropFiles break off on it too.
    if (AskSaveProject()) return;
    // The worker of a running make.bat must not outlive what it reports to.
    if (MakeRunning()) {
        if (MessageBoxA(window, "make.bat läuft noch.\nSoll der Vorgang abgebrochen und Quorvantix beendet werden?",
                        "Frage", MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return;
        }
        StopMakeRun();
    }
    DestroyWindow(window);
}

// Takes over the ownership of project, which becomes CurrentProject and replaces the one before.
void TakeNewProject(Project* project, bool build) {
    ReplaceCurrentProject(project);
    RefreshProjectPage();
    // After the build project is not touched again: messages handled meanwhile may have changed
    // what is current.
    if (build) {
        BuildCurrentProject();
        return;
    }
    SwitchTab(1);
    project->LogPaths(7);
    PumpMessages();
}

// Returns a project that belongs to the caller until it is handed to TakeNewProject. An empty
// source, as OnNew passes it, leaves the choice of the file to the dialog.
Project* ProjectForSource(const char* source, const char* output) {
    Project* project = new Project;
    project->Init(source, output);
    project->MakeName(true);
    project->NormalizePaths();
    // The option to do without make applies to projects made here, for New and for dropped
    // sources.
    project->autoMake = !TheCommandLineOptions.noMake;
    return project;
}

// The "Neues Projekt" dialog decides: drop the project, keep it, or keep
// and build it.
void OfferNewProject(Project* project, bool multiFileDrop) {
    const int answer = ShowNewProjectDialog(project, multiFileDrop);
    if (answer == 0) {
        // The project was not yet made current, so nothing else refers to it.
        delete project;
        return;
    }
    TakeNewProject(project, answer == 2);
}

void OnNew() {
    if (AskSaveProject()) return;
    // The output folder of -o is the new project's only with -c.
    const char* output = TheCommandLineOptions.useOutputAsDefault ? CommandLineOutputFolder : "";
    OfferNewProject(ProjectForSource("", output), false);
}

// Handles files dropped on the window, one after another. The drop handle must be released by
// DragFinish on each way out, so the early returns call it as well.
void OnDropFiles(HWND window, HDROP drop) {
    SetForegroundWindow(window);
    // A drop replaces the current project, which a running build still uses.
    if (CurrentProject && CurrentProject->buildRunning) {
        DragFinish(drop);
        MessageBoxA(window,
                    "Während ein Projekt übersetzt wird, können keine Dateien übernommen werden.\n"
                    "Bitte warten Sie, bis der Vorgang beendet ist.",
                    "Hinweis", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (AskSaveProject()) {
        DragFinish(drop);
        return;
    }
    // This index asks for the number of files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    bool multiple = false;
    // Without a Yes to the question below, one file is taken, or none from an empty drop.
    UINT handled = count ? 1 : 0;
    if (count > 1) {
        multiple = MessageBoxA(window,
                               "Sie haben mehrere Dateien zum Übersetzen in das Programmfenster gezogen.\n"
                               "Möchten Sie alle Dateien nacheinander übersetzen?\n\n"
                               "Bei der Wahl von \"Nein\" wird nur die erste Datei übersetzt.",
                               "Frage", MB_YESNO | MB_ICONQUESTION) == IDYES;
        if (multiple) handled = count;
    }
    // The names are copied out so that the drop handle can be released before the dialogs and
    // builds, which may take long.
    std::vector<std::string> files;
    for (UINT i = 0; i < handled; ++i) {
        // The length excludes the terminating null. For C:\a.cpp it is 8: the buffer gets 9 bytes
        // for the call and is cut back to 8 afterwards.
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        std::string file(length + 1, '\0');
        DragQueryFileA(drop, i, &file[0], length + 1);
        file.resize(length);
        files.push_back(file);
    }
    DragFinish(drop);

    for (size_t i = 0; i < files.size(); ++i) {
        SetForegroundWindow(window);
        const std::string& file = files[i];
        // A path must fit into DialogPathSize characters together with its null, so a length equal
        // to that size is already too much. The remaining files are still handled.
        if (file.size() >= DialogPathSize) {
            ShowBox(window, "Der Pfad der Datei\n\n" + file + "\n\nist zu lang.", "Fehler", MB_OK | MB_ICONERROR);
            continue;
        }
        // A project file is loaded as such when it comes first. Those after it go through the
        // dialog for a new project like sources.
        if (i == 0 && IsProjectFile(file.c_str())) {
            WriteLoadProjectHeading();
            LoadProjectFile(file.c_str());
            continue;
        }
        OfferNewProject(ProjectForSource(file.c_str(), CommandLineOutputFolder), multiple);
        // The next file would replace the project that the running build still uses, so the rest
        // of the drop is given up.
        if (CurrentProject && CurrentProject->buildRunning) break;
    }
}

// Shows a submenu of the menu bar below its tool-bar button. The popup is the menu bar's own, lent
// for the moment: what is appended here must be gone again before returning, or the entries would
// pile up in the menu bar.
void ShowDropDown(HWND window, NMTOOLBARA* info) {
    HMENU bar = GetMenu(window);
    HMENU popup = nullptr;
    // The submenus are found by position, so these numbers must be adapted when the menu resource
    // is rearranged.
    if (info->iItem == CMD_OPEN) popup = GetSubMenu(GetSubMenu(bar, 0), 3);
    if (info->iItem == CMD_PLUGINS) popup = GetSubMenu(bar, 2);
    if (!popup) return;
    HMENU configure = GetSubMenu(GetSubMenu(bar, 1), 4);
    if (info->iItem == CMD_PLUGINS) {
        // The numbers 12346 and 12345 serve to find the two separators again when they are
        // deleted.
        AppendMenuA(popup, MF_SEPARATOR, 12346, nullptr);
        AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(configure), "Konfigurieren");
    }
    AppendMenuA(popup, MF_SEPARATOR, 12345, nullptr);
    AppendMenuA(popup, MF_STRING, CMD_MENU_BACK, "Zurück");
    RECT button;
    SendMessageA(ToolBar, TB_GETRECT, info->iItem, reinterpret_cast<LPARAM>(&button));
    // From tool-bar to screen coordinates, as the tracking call expects them.
    MapWindowPoints(ToolBar, nullptr, reinterpret_cast<POINT*>(&button), 2);
    // The menu must not cover this rectangle: where there is no room below the button, it opens
    // above it.
    TPMPARAMS exclude = {sizeof exclude, button};
    TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_VERTICAL | TPM_RIGHTBUTTON, button.left, button.bottom,
                     window, &exclude);
    PostMessageA(window, WM_NULL, 0, 0);
    // Undone from the end. A plug-in menu of 5 items has grown to 9: a separator, Konfigurieren, a
    // separator and Zurück. Once the last two are deleted 7 are left, and Konfigurieren is at
    // position 6, the count less 1, where RemoveMenu looks for it.
    DeleteMenu(popup, CMD_MENU_BACK, MF_BYCOMMAND);
    DeleteMenu(popup, 12345, MF_BYCOMMAND);
    if (info->iItem == CMD_PLUGINS) {
        // Removed without destroying: the submenu stays in the Optionen menu.
        RemoveMenu(popup, GetMenuItemCount(popup) - 1, MF_BYPOSITION);
        DeleteMenu(popup, 12346, MF_BYCOMMAND);
    }
    DrawMenuBar(window);
}

// The flat tool bar asks for custom erasing and otherwise leaves its
// background to the main window, whose class brush paints nothing: without
// this the strip stays black, hides the drop-down arrows and keeps the
// hover frames of buttons the mouse has left.
LRESULT PaintToolBarBackground(NMTBCUSTOMDRAW* draw) {
    if (draw->nmcd.dwDrawStage != CDDS_PREERASE) return CDRF_DODEFAULT;
    RECT client;
    GetClientRect(ToolBar, &client);
    FillRect(draw->nmcd.hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
    // Tells the control that its background is done; in the other drawing stages it proceeds as
    // usual.
    return CDRF_SKIPDEFAULT;
}

// Sorts notifications mainly by the control they come from. The result goes back to that control,
// so its meaning depends on the notification.
LRESULT OnNotify(HWND window, NMHDR* header) {
    if (header->hwndFrom == LogWindow && header->code == static_cast<UINT>(NM_RCLICK)) {
        ShowLogContextMenu();
        return 0;
    }
    // Comes before the general tests below, so the syntax list's notifications are answered by its
    // own code alone.
    if (header->hwndFrom == SyntaxListView) return OnSyntaxListNotify(header);
    if (header->hwndFrom == ToolBar && header->code == TBN_DROPDOWN) {
        ShowDropDown(window, reinterpret_cast<NMTOOLBARA*>(header));
        return TBDDRET_DEFAULT;
    }
    if (header->hwndFrom == ToolBar && header->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        return PaintToolBarBackground(reinterpret_cast<NMTBCUSTOMDRAW*>(header));
    }
    if (header->hwndFrom == ToolBar && header->code == TBN_HOTITEMCHANGE) {
        NMTBHOTITEM* hot = reinterpret_cast<NMTBHOTITEM*>(header);
        // A button in the indeterminate state appears greyed, and its hint is withheld like that
        // of a button the mouse is leaving.
        const bool greyed = SendMessageA(ToolBar, TB_ISBUTTONINDETERMINATE, hot->idNew, 0) != 0;
        SetStatusText((hot->dwFlags & HICF_LEAVING) || greyed ? nullptr : FindHint(ButtonHints, hot->idNew));
        return 0;
    }
    if (header->code == TTN_GETDISPINFOA) {
        NMTTDISPINFOA* tip = reinterpret_cast<NMTTDISPINFOA*>(header);
        // Static because the tooltip reads the text after this function has returned. The string's
        // number is the button's command, and 63 characters are the most that fit.
        static char text[64];
        LoadStringA(ProgramInstance, static_cast<UINT>(tip->hdr.idFrom), text, sizeof text);
        tip->lpszText = text;
        return 0;
    }
    if (header->hwndFrom == TabControl && header->code == TCN_SELCHANGE) {
        const LRESULT index = SendMessageA(TabControl, TCM_GETCURSEL, 0, 0);
        // Index 0 becomes tab 1 and index 2 becomes tab 3. Index 1 gives tab 2, and so does -1,
        // the answer when no tab is selected.
        SwitchTab(index == 0 ? 1 : index == 2 ? 3 : 2);
        return 0;
    }
    return 0;
}

// Tries the fixed commands first, then offers the rest in turn to the syntax list, the dialogs,
// the plug-ins and the recent projects. The first that accepts the command ends the search, so
// their number ranges should not overlap.
LRESULT OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const int command = LOWORD(wParam);
    switch (command) {
    case CMD_NEW: OnNew(); return 0;
    case CMD_OPEN: OpenProjectFile(); return 0;
    case CMD_SAVE: SaveCurrentProject(); return 0;
    case CMD_SAVE_AS: SaveCurrentProjectAsChosen(); return 0;
    case CMD_CLEAR_RECENT: ClearRecentProjects(); return 0;
    case CMD_HELP: ShowHelpPage(nullptr); return 0;
    case CMD_SHELL_ADD:
    case CMD_SHELL_REMOVE:
    case CMD_REGISTER_TYPE: RunRegistrationCommand(command); return 0;
    // Takes the same way as the window's close button, with the questions of OnClose.
    case CMD_EXIT: SendMessageA(window, WM_CLOSE, 0, 0); return 0;
    // Imitates the notification that a click on the button's arrow causes, so keyboard and mouse
    // open the same menu through OnNotify. ShowDropDown reads just iItem from it.
    case CMD_PLUGINS: {
        NMTOOLBARA info = {};
        info.hdr.hwndFrom = ToolBar;
        info.hdr.code = TBN_DROPDOWN;
        info.iItem = CMD_PLUGINS;
        return SendMessageA(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    }
    case CMD_TAB_PROJECT: SwitchTab(1); return 0;
    case CMD_TAB_LOG: SwitchTab(2); return 0;
    case CMD_TAB_SYNTAX: SwitchTab(3); return 0;
    case CMD_LOG_COPY: CopyRichEditContent(LogWindow); return 0;
    case CMD_LOG_SAVE: SaveLogAs(); return 0;
    case CMD_LOG_CLEAR: ClearLog(); return 0;
    }
    if (OnSyntaxListCommand(command)) return 0;
    if (RunDialogCommand(window, command)) return 0;
    if (IsPluginCommand(command)) {
        RunPluginCommand(window, command);
        return 0;
    }
    // Both ends of the range belong to it.
    if (command >= CMD_RECENT_FIRST && command <= CMD_RECENT_LAST) {
        OpenRecentProject(command);
        return 0;
    }
    // The syntax list's commands belong to its own code.
    return DefWindowProcA(window, message, wParam, lParam);
}

// The help page of the tab shown.
const char* HelpPageOfTab() {
    switch (CurrentTab) {
    case 1: return "view_prj.html";
    case 2: return "view_log.html";
    case 3: return "view_stx.html";
    }
    return "index.html";
}

void OnMenuSelect(HWND window, WPARAM wParam) {
    const int item = LOWORD(wParam);
    // A popup's low word is its position: it names no command.
    if (HIWORD(wParam) & MF_POPUP) {
        // Also reached when the menu closes: the high word is then 0xFFFF, which contains the
        // MF_POPUP bit, and the last hint disappears.
        SetStatusText(nullptr);
    } else if (IsPluginCommand(item) || (item >= CMD_RECENT_FIRST && item <= CMD_RECENT_LAST)) {
        // The string is held in a local variable, so its characters stay valid for the
        // SetStatusText call.
        const std::string hint = IsPluginCommand(item) ? PluginCommandHint(window, item) : RecentProjectHint(item);
        SetStatusText(hint.empty() ? nullptr : hint.c_str());
    } else {
        SetStatusText(FindHint(MenuHints, item));
    }
}

// RunPluginsMessage with wParam 0: make.bat tells that it has come to its
// after-make line. Only for the current project's own build, and only while
// that build's after-make part is still owed.
void OnRunPlugins(LPARAM lParam) {
    if (!IsRunPluginsMessageForPendingMake(static_cast<uint32_t>(lParam))) return;
    DWORD recipients = BSM_APPLICATIONS;
    // Announces the start with 1 and, after OnMakeFinished, the end with 2. Neither is 0, so
    // MainWindowProc does not take these broadcasts for another request from make.bat.
    BroadcastSystemMessageA(BSF_POSTMESSAGE, &recipients, RunPluginsMessage, 1, lParam);
    OnMakeFinished();
    Sleep(150);
    // Set again because the call before has written the recipients it reached into the variable.
    recipients = BSM_APPLICATIONS;
    BroadcastSystemMessageA(BSF_POSTMESSAGE, &recipients, RunPluginsMessage, 2, lParam);
}

}  // namespace

// Takes over the ownership of project and frees the one before, so pointers to the old project
// must not be used afterwards.
void ReplaceCurrentProject(Project* project) {
    // Handing in the project that is current already is allowed and does not delete it.
    if (CurrentProject != project) delete CurrentProject;
    CurrentProject = project;
    // A make.bat run still going on belongs to the project before. The
    // console of one that has ended shows that project's output: it goes
    // (a running one stays until the run ends or the user closes it).
    NewMakeGeneration();
    if (ConsoleWindow && !MakeRunning()) DestroyWindow(ConsoleWindow);
    EnableCommands();
}

// Builds the current project and, when the program is to close after the build, sees to its exit
// code and its end.
void BuildCurrentProject() {
    // Messages are handled during a build, so a second request may arrive while the first is still
    // at work; it is ignored.
    if (!CurrentProject || CurrentProject->buildRunning) return;
    CurrentProject->Build();
    // CurrentProject is read afresh here, as Build may have let other messages run.
    if (!CurrentProject || !TheCommandLineOptions.closeAfterBuild) return;
    // The check's errors were told line by line; the build went on, but the
    // run did not succeed, whatever make.bat does.
    if (CurrentProject->syntaxErrors) FailRun(ExitSyntaxErrors);
    // The most specific cause comes first: the output folder, then an input that was refused, and
    // otherwise the translation itself.
    if (!CurrentProject->buildSucceeded) {
        FailRun(CurrentProject->outputFolderFailed ? ExitOutputFolderFailed
                : CurrentProject->inputRefused     ? ExitInputUnreadable
                                                   : ExitTranslationFailed);
    }
    // Without a make.bat run nothing else will end the program.
    if (LatestMakeRunGeneration() != CurrentMakeGeneration()) {
        // The build succeeded and make.bat was wanted, yet no run exists for this generation: that
        // is reported like a program that was not made.
        if (CurrentProject->buildSucceeded && CurrentProject->autoMake) CheckMadeProgram(MakeBatNotRun);
        // Posted, not sent, so that the window is destroyed after this function and its callers
        // have returned.
        PostMessageA(MainWindow, CloseAfterBuildMessage, 0, 0);
    }
}

// Compares the end of make.bat with the program file on disk and tells the outcome. makeStatus is
// the exit status of make.bat or one of the values MakeBatNotRun, MakeBatStopped and
// MakeBatOrphaned.
void CheckMadeProgram(DWORD makeStatus) {
    if (!CurrentProject || !CurrentProject->programFile[0]) return;
    // The end of the run and a build that started none may both ask.
    static uint32_t toldGeneration = 0;
    if (toldGeneration == CurrentMakeGeneration()) return;
    // Noted before the outcome is told, so a second call for this generation returns early.
    toldGeneration = CurrentMakeGeneration();
    const char* program = CurrentProject->programFile;
    // The build removed the program file before make.bat ran: one that
    // exists now is this run's (a folder of its name is none).
    bool made = PathExists(program, false) && !PathExists(program, true);
    // A run that was ended leaves no program: the link it ended may have
    // written part of one.
    if (made && (makeStatus == MakeBatStopped || makeStatus == MakeBatOrphaned)) {
        // The program counts as not made once its file is really gone; if the deletion fails, made
        // stays true.
        made = !DeleteFileA(program);
    }
    // The stop was told when it came.
    if (makeStatus == MakeBatStopped) {
        if (TheCommandLineOptions.closeAfterBuild) FailRun(ExitMakeFailed);
        return;
    }
    // Both conditions are needed: a program may exist although a later step failed, and status 0
    // alone does not prove that there is a file.
    if (made && makeStatus == 0) {
        WriteLog((std::string("make.bat hat das Programm erzeugt: ") + program).c_str(), 0x8000);
        return;
    }
    // When make.bat was not run, a missing compiler program is the better explanation. An empty
    // text means there is none to name, and the general wording below is used.
    std::string text = makeStatus == MakeBatNotRun ? CurrentProject->MissingCompilerProgram() : std::string();
    if (makeStatus == MakeBatOrphaned) {
        text = std::string(
                   "make.bat wurde abgebrochen: Der Befehlsinterpreter, der make.bat ausführte, endete, "
                   "während von ihm gestartete Programme noch liefen; sie wurden mit ihm beendet.\n\n"
                   "make.bat hat das Programm nicht erzeugt:\n\n") +
               program + "\n\nDie Ausgabe von make.bat steht im Fenster \"" + CurrentProject->name +
               " - Ausgabe von make.bat\"" + (TheCommandLineOptions.noTxt ? "." : " und in make.txt.");
    }
    if (text.empty()) {
        // Shown as a signed number: 0xFFFFFFFF appears as -1, not as 4294967295.
        const std::string status = std::to_string(static_cast<long>(makeStatus));
        if (!made) {
            text = std::string("make.bat hat das Programm nicht erzeugt:\n\n") + program;
            if (makeStatus != MakeBatNotRun) text += "\n\nmake.bat endete mit dem Status " + status + ".";
        } else {
            // A step after the link failed, such as the copy of the -d option.
            text = "make.bat endete mit dem Status " + status + ", obwohl das Programm erzeugt wurde:\n\n" + program;
        }
        // Without a run there is no output to point to.
        if (makeStatus != MakeBatNotRun) {
            text += std::string("\n\nDie Ausgabe von make.bat steht im Fenster \"") + CurrentProject->name +
                    " - Ausgabe von make.bat\"" + (TheCommandLineOptions.noTxt ? "." : " und in make.txt.");
        }
    }
    // One line, in sentences: a path that ends one gets its full stop.
    std::string line;
    // Joins the parts between blank lines. From "Nicht erzeugt:", "C:\a.exe" and "Status 2." comes
    // "Nicht erzeugt: C:\a.exe. Status 2.": after a colon or full stop a space is enough, after
    // the path a full stop is added. For the last part end is the text's size, and at = end + 2
    // then ends the loop.
    for (size_t at = 0, end; at < text.size(); at = end + 2) {
        end = text.find("\n\n", at);
        if (end == std::string::npos) end = text.size();
        if (!line.empty()) line += std::strchr(".:", line.back()) ? " " : ". ";
        line.append(text, at, end - at);
    }
    if (RunsUnattended()) {
        ShowMessage(line.c_str(), "Fehler", MessageKind::Error);
    } else {
        WriteLog(line.c_str(), 210);
    }
    // Reached for the failures told above; the successful run has returned before.
    if (TheCommandLineOptions.closeAfterBuild) FailRun(ExitMakeFailed);
}

// Messages that a case answers end there. Those that break out, such as WM_KILLFOCUS and
// WM_SETCURSOR, are passed to DefWindowProcA as well.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY: OnDestroy(window); return 0;
    case WM_CLOSE: OnClose(window); return 0;
    case WM_SYSCOMMAND:
        // The low four bits are used by the system itself and must be masked out before comparing.
        // Handled here, the command does not come back as a WM_CLOSE, so OnClose asks once.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            OnClose(window);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if (ProjectPage) SendMessageA(ProjectPage, WM_KILLFOCUS, wParam, lParam);
        break;
    case WM_COMMAND: return OnCommand(window, message, wParam, lParam);
    case WM_NOTIFY: return OnNotify(window, reinterpret_cast<NMHDR*>(lParam));
    case WM_MENUSELECT: OnMenuSelect(window, wParam); return 0;
    case WM_EXITMENULOOP: SetStatusText(nullptr); return 0;
    case WM_SETCURSOR: OnSyntaxListSetCursor(reinterpret_cast<HWND>(wParam)); break;
    case WM_HELP:
        // The syntax list may answer for itself; otherwise the page of the tab shown is opened.
        if (!OnSyntaxListHelp(reinterpret_cast<HELPINFO*>(lParam))) ShowHelpPage(HelpPageOfTab());
        return TRUE;
    case WM_DROPFILES: OnDropFiles(window, reinterpret_cast<HDROP>(wParam)); return 0;
    case GetHostApiMessage: return reinterpret_cast<LRESULT>(PrepareHostApiTable(4));
    case HostMessageMessage: return AnswerPluginMessage(wParam, reinterpret_cast<const HostMessage*>(lParam));
    // Goes past OnClose and its questions, since a run that closes by itself should not wait for
    // an answer.
    case CloseAfterBuildMessage: DestroyWindow(window); return 0;
    case MakeFinishedMessage: OnMakeRunEnded(static_cast<uint32_t>(lParam), static_cast<DWORD>(wParam)); return 0;
    case StopMakeMessage: StopMakeRunByUser(); return 0;
    case MakeOutputMessage: ShowMakeOutput(); return 0;
    }
    // The number is known at run time, so it cannot be a case label. It is tested against 0
    // because that is WM_NULL, which ShowDropDown posts to this window.
    if (message == RunPluginsMessage && RunPluginsMessage != 0) {
        // The value 0 is the request from make.bat; others include the broadcasts 1 and 2 that
        // OnRunPlugins sends out itself.
        if (wParam != 0) return DefWindowProcA(window, message, wParam, lParam);
        OnRunPlugins(lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
