// What the user can do with the two read-only rich-edit windows: the log
// (copy, save, clear) and the console of a make.bat run (copy, save, close;
// closing it while make.bat runs ends the run).
// Both are subclassed so that a right click reaches their owner as NM_RCLICK.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <richedit.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "app/resource.h"
#include "engine/log_stream.h"
#include "engine/settings.h"
#include "project/project.h"

namespace {

// Gives the log window and the console of a make.bat run their menus and the actions behind them,
// and paints the logo. LogEditSubclassProc turns a right click in either control into a
// notification to its parent, which opens a menu through TrackMenu; the chosen item comes back to
// that parent as WM_COMMAND and leads to copying, saving, clearing or closing. The replaced window
// procedure is kept in the control's user data, and the console window keeps the handle of its
// edit control in its own. The three logo handles exist from the creation to the destruction of
// the logo window, so they serve one such window at a time.
HDC logoContext = nullptr;
HBITMAP logoBitmap = nullptr;
HGDIOBJ logoPrevious = nullptr;

// Loads the menu afresh for each click, so the greying below needs no undoing. The item chosen is
// sent to owner as WM_COMMAND.
void TrackMenu(UINT menuId, HWND owner) {
    HMENU menu = LoadMenuA(ProgramInstance, MAKEINTRESOURCEA(menuId));
    HMENU popup = GetSubMenu(menu, 0);
    // The items are addressed by position, so the two numbers must follow the order in the menu
    // resource. SaveLogAs and ClearLog refuse during a build themselves and do not depend on the
    // greying.
    if (menuId == IDM_LOG && CurrentProject && CurrentProject->buildRunning) {
        EnableMenuItem(popup, 1, MF_BYPOSITION | MF_GRAYED);
        EnableMenuItem(popup, 3, MF_BYPOSITION | MF_GRAYED);
    }
    POINT cursor;
    GetCursorPos(&cursor);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
    // Takes the popup with it, which is a submenu of menu.
    DestroyMenu(menu);
}

// Writes every line of the console's control, each followed by CR LF, as
// bytes: the control's text already is what the user sees.
void SaveConsoleLines(HWND edit, const char* path) {
    // Binary mode keeps the CR LF written below from becoming CR CR LF.
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        MessageBoxA(GetParent(edit), "Die Datei konnte nicht geschrieben werden.", "Fehler", MB_OK | MB_ICONERROR);
        return;
    }
    const LRESULT lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    for (LRESULT line = 0; line < lines; ++line) {
        // EM_LINELENGTH takes a character index, not a line number, so the index of the line's
        // first character is fetched before it.
        const LRESULT start = SendMessageA(edit, EM_LINEINDEX, line, 0);
        const LRESULT length = SendMessageA(edit, EM_LINELENGTH, start, 0);
        // EM_GETLINE reads the room it has from the buffer's first WORD and adds no terminating
        // null. A line of 5 characters gets 9 bytes and announces 7; an empty line still gets 4
        // bytes, enough for the WORD itself.
        std::vector<char> buffer(static_cast<size_t>(length) + 4, '\0');
        *reinterpret_cast<WORD*>(buffer.data()) = static_cast<WORD>(length + 2);
        const LRESULT got = SendMessageA(edit, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer.data()));
        // Cuts off what was copied beyond the line's length, such as a line break, since the loop
        // writes its own.
        buffer[static_cast<size_t>(got < length ? got : length)] = '\0';
        std::fputs(buffer.data(), file);
        std::fputs("\r\n", file);
    }
    std::fclose(file);
}

void SaveConsoleAs(HWND console, HWND edit) {
    char path[DialogPathSize] = "";
    if (ChooseFileName(true, console, path, "Textdatei (*.txt)\0*.txt\0*.*\0*.*\0", "txt",
                       "Ausgabe speichern unter...")) {
        SaveConsoleLines(edit, path);
    }
}

}  // namespace

// Returns the number of the chosen filter, counted from 1, or 0 when the dialog was cancelled or
// failed. The buffer at path must hold DialogPathSize characters and a terminated string on entry:
// its content is the name first proposed, and the choice overwrites it.
int ChooseFileName(bool save, HWND owner, char* path, const char* filters, const char* extension, const char* title,
                   const char* startFolder) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = DialogPathSize;
    dialog.lpstrDefExt = extension;
    dialog.lpstrTitle = title;
    dialog.lpstrInitialDir = startFolder && startFolder[0] ? startFolder : nullptr;
    dialog.Flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY;
    const BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    return chosen ? static_cast<int>(dialog.nFilterIndex) : 0;
}

// Passes messages on to the control's former procedure, read from its user data at the start of
// each call. That slot must therefore not be used for anything else while the control is
// subclassed.
LRESULT CALLBACK LogEditSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_RBUTTONUP) {
        NMHDR header = {};
        header.hwndFrom = window;
        header.idFrom = 0;
        header.code = NM_RCLICK;
        // The main window tells the log by hwndFrom, while ConsoleWindowProc looks at the code
        // alone. Returning 0 afterwards keeps the click from the control.
        SendMessageA(GetParent(window), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
        return 0;
    }
    // Gives the control its own procedure back before it goes; the copy in previous still handles
    // this very message.
    if (message == WM_DESTROY) SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

void SubclassLogEdit(HWND edit) {
    LONG_PTR previous = SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LogEditSubclassProc));
    SetWindowLongPtrA(edit, GWLP_USERDATA, previous);
}

void ShowLogContextMenu() { TrackMenu(IDM_LOG, MainWindow); }

// Copies by selecting the whole text, so a selection the user had made is gone afterwards. It
// stays hidden meanwhile, so the text does not flash.
void CopyRichEditContent(HWND edit) {
    // Text the log stream still holds back is put into the window first, or it would be absent
    // from the copy.
    if (TheLogStream && edit == TheLogStream->Buffer()->window) TheLogStream->Buffer()->ShowPending();
    SendMessageA(edit, EM_HIDESELECTION, TRUE, 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_COPY, 0, 0);
    SendMessageA(edit, EM_SETSEL, -1, -1);
    SendMessageA(edit, EM_HIDESELECTION, FALSE, 0);
}

void SaveLogAs() {
    if (CurrentProject && CurrentProject->buildRunning) return;
    char path[DialogPathSize] = "log.rtf";
    const int filter =
        ChooseFileName(true, MainWindow, path, "RichText-Datei (*.rtf)\0*.rtf\0Textdatei (*.txt)\0*.txt\0", "rtf",
                       "Protokoll speichern unter...");
    if (!filter || !TheLogStream) return;
    // The dialog's filters and the stream's formats count the other way round: filter 1, the *.rtf
    // row, becomes 2, and filter 2, the *.txt row, becomes 1.
    if (!TheLogStream->SaveToFile(path, filter == 1 ? 2 : 1)) {
        MessageBoxA(MainWindow, "Das Protokoll konnte nicht gespeichert werden.", "Fehler", MB_OK | MB_ICONERROR);
    }
}

void ClearLog() {
    if (CurrentProject && CurrentProject->buildRunning) return;
    // What waits for the window goes with the rest.
    if (TheLogStream) TheLogStream->Buffer()->ShowPending();
    SendMessageA(LogWindow, EM_HIDESELECTION, TRUE, 0);
    SendMessageA(LogWindow, EM_SETSEL, 0, -1);
    // FALSE keeps the deletion out of the control's undo list.
    SendMessageA(LogWindow, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
    SendMessageA(LogWindow, EM_HIDESELECTION, FALSE, 0);
    WriteBanner();
    // The banner passes through the same buffer, so a second call brings it into the emptied
    // window at once.
    if (TheLogStream) TheLogStream->Buffer()->ShowPending();
}

LRESULT CALLBACK ConsoleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_CREATE has stored the control and again after WM_DESTROY, hence the tests of
    // edit below.
    HWND edit = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: {
        RECT client;
        GetClientRect(window, &client);
        edit = CreateWindowExA(WS_EX_CLIENTEDGE, "RichEdit", "",
                               WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE, 0, 0,
                               client.right, client.bottom, window, nullptr, ProgramInstance, nullptr);
        if (!edit) {
            DestroyWindow(window);
            return 0;
        }
        SendMessageA(edit, EM_SETBKGNDCOLOR, 0, EditBackground);
        ShowWindow(edit, SW_SHOW);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(edit));
        SubclassLogEdit(edit);
        return 0;
    }
    case WM_SIZE:
        if (edit) MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_ACTIVATE:
        if (edit) UpdateWindow(edit);
        return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_RCLICK)) TrackMenu(IDM_CONSOLE, window);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case CMD_CONSOLE_COPY: CopyRichEditContent(edit); return 0;
        case CMD_CONSOLE_SAVE: SaveConsoleAs(window, edit); return 0;
        case CMD_CONSOLE_CLOSE: DestroyWindow(window); return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            // Alt+F4 meant for the program closes the console, which stops
            // make.bat; the user learns how the program ends.
            const bool stopsMake = ConsoleWindow == window && MakeRunning();
            // WM_DESTROY runs inside this call and clears ConsoleWindow, so stopsMake had to be
            // determined before it.
            DestroyWindow(window);
            if (stopsMake)
                WriteLog("Das Ausgabefenster von make.bat wurde geschlossen; ein weiteres Alt+F4 beendet Quorvantix.",
                         0);
            return 0;
        }
        break;
    case WM_DESTROY: {
        RECT frame;
        GetWindowRect(window, &frame);
        const int xy[2] = {frame.left, frame.top};
        // The flag true stores this as the console's position; the main window passes false for
        // its own.
        WriteWindowPosition(xy, true);
        // The console of a running make.bat goes with the run, as Esc ends
        // it: nothing is left compiling unseen.
        if (ConsoleWindow == window) {
            // Cleared before the stop, so that code reached from there no longer finds a window
            // that is being destroyed.
            ConsoleWindow = nullptr;
            StopMakeRunByUser();
        }
        SetActiveWindow(MainWindow);
        if (edit) DestroyWindow(edit);
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 0;
    }
    // Lets other code ask the console window for its edit control; the answer is null while there
    // is none.
    case ConsoleEditMessage: return reinterpret_cast<LRESULT>(edit);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Keeps the bitmap selected in a memory context, so that painting is a plain copy without loading
// anything.
LRESULT CALLBACK LogoStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        HDC screen = GetDC(nullptr);
        logoContext = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        logoBitmap = LoadBitmapA(ProgramInstance, MAKEINTRESOURCEA(IDB_LOGO));
        logoPrevious = SelectObject(logoContext, logoBitmap);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        // The picture covers 210 pixels. In a window 300 wide the white shows in columns 210 to
        // 299; a narrower window is covered by the picture alone.
        if (client.right > 210) FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        BitBlt(dc, 0, 0, 210, 50, logoContext, 0, 0, SRCCOPY);
        // Row 49 is the last of the picture's 50 rows, so the line lies on its lower edge and runs
        // on to the window's right edge.
        HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, 0, 49, nullptr);
        LineTo(dc, client.right, 49);
        SelectObject(dc, pen);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        // The bitmap has to leave the context before both are deleted, as a bitmap still selected
        // into a context cannot be deleted.
        SelectObject(logoContext, logoPrevious);
        DeleteDC(logoContext);
        DeleteObject(logoBitmap);
        logoContext = nullptr;
        logoBitmap = nullptr;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
