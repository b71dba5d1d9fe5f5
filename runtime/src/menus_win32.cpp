// The main window's menu bar as the program builds it: CREATEMENU, POPUP,
// SUBPOPUP ... ENDSUB and APPENDMENU; a chosen item reaches the program as
// a command, which WAITINPUT leaves in %MENUITEM.
#include <windows.h>

#include "pbase.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <vector>

long g_hMenu = 0;
HMENU g_hCurrentMenu = NULL;
int g_nMenuItem = 0;

namespace {
// The pop-ups SUBPOPUP opened, ENDSUB returns to the one before
std::vector<HMENU> s_OpenPopups;

HMENU Bar() { return (HMENU)(LONG_PTR)g_hMenu; }

void ShowBar(void*) {
    if (!g_hMainWindow) return;
    if (GetMenu(g_hMainWindow) != Bar()) SetMenu(g_hMainWindow, Bar());
    DrawMenuBar(g_hMainWindow);
}

void Show() { p_OnWindowThread(ShowBar, NULL); }

HMENU Current() {
    if (!g_hMenu) p_RuntimeError("AppendMenu", "Es gibt kein Menü (CREATEMENU fehlt)");
    return g_hCurrentMenu ? g_hCurrentMenu : Bar();
}
}  // namespace

void CreateMenu_prf() {
    g_hMenu = (long)(LONG_PTR)CreateMenu();
    g_hCurrentMenu = NULL;
    s_OpenPopups.clear();
    Show();
}

void PopUp(const p_string& text) {
    Current();
    g_hCurrentMenu = CreatePopupMenu();
    s_OpenPopups.clear();
    AppendMenuA(Bar(), MF_POPUP | MF_STRING, (UINT_PTR)g_hCurrentMenu, text.Text());
    Show();
}

void SubPopUp(const p_string& text, long flags) {
    HMENU parent = Current();
    HMENU popup = CreatePopupMenu();
    AppendMenuA(parent, MF_POPUP | MF_STRING | (UINT)flags, (UINT_PTR)popup, text.Text());
    s_OpenPopups.push_back(parent);
    g_hCurrentMenu = popup;
}

void EndSub() {
    if (s_OpenPopups.empty()) return;
    g_hCurrentMenu = s_OpenPopups.back();
    s_OpenPopups.pop_back();
}

void AppendMenu_prf(long item, const p_string& text, long flags) {
    AppendMenuA(Current(), MF_STRING | (UINT)flags, (UINT_PTR)item, text.Text());
    Show();
}

void AppendMenuBar(long item, const p_string& text) {
    Current();
    AppendMenuA(Bar(), MF_STRING, (UINT_PTR)item, text.Text());
    Show();
}

void InsertMenu_prf(long position, long item, const p_string& text, long flags) {
    InsertMenuA(Current(), (UINT)position, MF_BYPOSITION | MF_STRING | (UINT)flags, (UINT_PTR)item, text.Text());
    Show();
}

void EnableMenuItem_prf(long item, long enabled) {
    EnableMenuItem(Bar(), (UINT)item, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    Show();
}

void SetMenuItem(long item) { g_nMenuItem = (int)item; }

// Whether the item is the one chosen last
int MenuItem(long id) { return g_nMenuItem == id && id != 0 ? 1 : 0; }
