// Windows, messages and input of generated programs, and the tables of
// sub-procedures that handle control events.
#ifndef QRVTX_PWIN_H
#define QRVTX_PWIN_H

#include "pbase.h"

// Functions of DLLs loaded at run time, called by name with their arguments
// as long values or character pointers
const char* p_ImportName(const char* name);
#define _I(x) p_ImportName(x)
long CallImport(const char* name, int count, ...);
// The address of a string expression passed to a DLL function; the temporary
// lives until the call has returned
char* Addr(const p_string& text);

// Sub-procedures of a container kind: name behind the kind's "." and the
// procedure; every table ends its rows with the count the file defines
class p_subproc_data {
public:
    p_subproc_data(const char* name, p_subproc procedure);
    const char* Name() const;
    p_subproc Procedure() const;

private:
    const char* m_pName;
    p_subproc m_pProcedure;
};
extern p_subproc_data g_CreateProcs[];
extern int g_nCreateProcs;
extern p_subproc_data g_ToolbarProcs[];
extern int g_nToolbarProcs;
extern p_subproc_data g_RtfProcs[];
extern int g_nRtfProcs;
extern p_subproc_data g_SetProcs[];
extern int g_nSetProcs;
extern p_subproc_data g_GetProcs[];
extern int g_nGetProcs;
extern p_subproc_data g_FtpProcs[];
extern int g_nFtpProcs;
extern p_subproc_data g_SmtpProcs[];
extern int g_nSmtpProcs;
extern p_subproc_data g_OglProcs[];
extern int g_nOglProcs;
extern p_subproc_data g_DbProcs[];
extern int g_nDbProcs;
extern p_subproc_data g_TreeviewProcs[];
extern int g_nTreeviewProcs;
extern p_subproc_data g_ImagelistProcs[];
extern int g_nImagelistProcs;
extern p_subproc_data g_HtmlwinProcs[];
extern int g_nHtmlwinProcs;
extern p_subproc_data g_TrayiconProcs[];
extern int g_nTrayiconProcs;

// Window procedures whose addresses the program reads
LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK pwin_SubClassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Windows and the main window's geometry
extern int g_hWnd;
extern int g_hMWnd;
extern long g_hNotifyWnd;
extern long g_hSWnd;
extern long g_hUWnd;
extern int g_nWindowStyle;
// The main window's frame on the screen
int WinLeft();
int WinRight();
int WinTop();
int WinBottom();
// The primary screen's size in its current mode
int MaxX();
int MaxY();

// Messages: the last one, user messages, subclassing and notifications
extern int g_nMessage;
extern int g_nLastMessage;
extern int g_nUMessage;
extern int g_nSMessage;
extern int g_nChildMessage;
extern int g_nNotifyCode;
extern long g_lLParam;
extern long g_lWParam;
extern long g_lULParam;
extern long g_lUWParam;
extern long g_lSLParam;
extern long g_lSWParam;
extern long g_lDlgProc;
extern long g_lDlgWProc;
int WmTimer();
int WmPaint();
int WmNotify();
int PeekMessage_prf();
int GetInputState_prf();

// Mouse and keyboard
int MouseX();
int MouseY();
int MouseKey();
extern int g_nMousePressed;
extern int g_nButton;
extern int g_nKey;
extern int g_nScanKey;

// Menus, controls and the common dialogs
extern long g_hMenu;
extern int g_nMenuItem;
extern int g_nItemID;
extern long g_nLastFocus;
extern int g_nGetCount;
extern int g_nGetCurSel;
extern long g_lOpenRTF;
extern long g_lSaveRTF;
extern long g_lOpenText;
extern long g_lSaveText;
extern int g_nMCIError;

// Window, time and system functions of the language. Windows are passed as
// their handles; Mouse tells whether the mouse is pressed in the rectangle
long UseDll(const p_string& file);
int Width(long window, long kind = 0);
int Height(long window, long kind = 0);
long GetFocus_prf();
long GetFocus_prf(long window);
long SetFocus_prf(long window);
p_string Date(long form = 0);
p_string Time(long form = 0);
long FindWindow_prf(const p_string& title);
long ShowWindow_prf(long window, long mode);
long DestroyWindow_prf(long window);
long WinExecWait(const p_string& command, long show = SW_SHOWNORMAL);
long GetUsage(long kind);
p_string GetDir(const p_string& drive);
p_string GetEnv(const p_string& name);
p_string GetClip();
int MenuItem(long id);
p_string MCI_Send(const p_string& command);
int Mouse(long x1, long y1, long x2, long y2);

// Controls, by their handles: list and choice boxes count their strings
// from 0; the standard dialogs give "" when cancelled
long TabChanged(long tabs);
p_string GetText(long control);
p_string GetLine(long edit, long line);
p_string GetString(long list, long index);
long GetCount(long list);
long GetCurSel(long list);
long AddString(long list, const p_string& text);
long InsertString(long list, long index, const p_string& text);
long DeleteString(long list, long index);
long MessageBox_prf(const p_string& text, const p_string& title, long flags);
p_string LoadFile(const p_string& title, const p_string& mask);
p_string SaveFile(const p_string& title, const p_string& name, const p_string& mask = "");
p_string ChooseDir(const p_string& title, const p_string& start = "");
p_string InputBox(const p_string& title, const p_string& prompt, const p_string& text);
long EditBox(const p_string& title, long kind);
p_string ListBox(const p_string& title, long kind);

// The program's list moved to and from a control (list or choice box, edit),
// memory and a string cut at separator; list box selections, tabs, buttons
long MoveListToHandle(long control);
long MoveHandleToList(long control);
long MoveListToMem(const p_ptr& memory, const p_string& separator = "");
p_string MoveListToString(const p_string& separator);
long MoveStringToList(const p_string& text, const p_string& separator);
p_string ListBoxItem(long index);
long SelectString(long list, long start, const p_string& text);
long InsertTab(long tabs, long index, const p_string& text);
long GetSelCount(long list);
long GetState(long control);
int Clicked(long control);

// The keyboard: the key pressed last, waiting or not, and a key's state
p_string GetKey();
p_string InKey();
int KeyIn(const p_string& keys);
int IsKey(long key);

// Keys and text sent to a window, programs started by the shell, the
// text of a Windows error code, menus tracked at a point, DLLs whose
// functions the program imports, and the user messages
long SendKey(long key);
long SendString(long window, const p_string& text);
int ScanKey(long key);
long ShellExec(const p_string& file, const p_string& verb, long show);
p_string WinErrorString(long code);
long GetExitCode(long process);
long TrackMenu(long menu, long flags, long x = 0, long y = 0);
long ImportDll(const p_string& file, const p_string& prefix = "");
long ImportFunc(long dll, const p_string& name, const p_string& alias = "");
int IsUserMessage(long message);
int SubClassMessage(long window, long message);
long SetUserAnswer(long value);

// The functions with an operation and count further values (each a
// PV()/PVP() argument): settings, rich edits, tool bars, tree views, image
// lists, HTML windows, tray icons and the generic create()
long Set(const p_variant& what, int count, ...);
p_variant Get(const p_variant& what, int count, ...);
long RTF(const p_variant& what, int count, ...);
long Toolbar(const p_variant& what, int count, ...);
long TreeView(const p_variant& what, int count, ...);
long ImageList(const p_variant& what, int count, ...);
long HtmlWin(const p_variant& what, int count, ...);
long TrayIcon(const p_variant& what, int count, ...);
long Create(const p_variant& what, int count, ...);

// Ports, strings of resources, bits, the colour dialog, the joystick,
// splitting into the list and number tests
int Inp_prf(long port);
int Inpb_prf(long port);
p_string ExtString(long number, const p_string& file = "");
long SetBit(long value, long bit, long state);
long ChooseColor_prf(long color = 0);
long Joystick(long kind);
long Explode(const p_string& text, const p_string& separator);
int Nearly(double first, double second, double difference = 0.0);
double Range(double value, double low, double high);
int Between(double value, double low, double high);

// Creating windows and controls: the handle of the new window, 0 when it
// could not be made. A control takes its parent, text and rectangle; extra
// is the style or tooltip some forms add.
long Control(const p_string& windowClass, const p_string& text, long style, long x, long y, long width, long height,
             long parent, long id, long instance, long exStyle = 0);
long CreateButton(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateDefButton(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateRadioButton(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateCheckBox(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateGroupBox(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateListBox(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateSortedListBox(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateChoiceBox(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateEdit(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateMultiEdit(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateText(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateHScroll(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateVScroll(long parent, const p_string& text, long x, long y, long width, long height, long extra = 0);
long CreateDialog_prf(long parent, const p_string& title, long x, long y, long width, long height, long extra = 0);
long CreateExtDialog(long parent, const p_string& title, long style, long x, long y, long width, long height,
                     long exStyle = 0);
long CreateWindow_prf(long parent, const p_string& title, long x, long y, long width, long height, long extra = 0);
// An icon (its handle) shown as a static control
long CreateIconStatic(long parent, long icon, long x, long y, long width = 0, long height = 0);
// A font: face, height and width in pixels, weight (400 normal, 700 bold), italic, underlined, struck out
long CreateFont_prf(const p_string& face, long height, long width = 0, long weight = 400, long italic = 0,
                    long underline = 0, long strikeOut = 0);

// Results of the input commands
extern double g_dInput;
extern int g_nInput;
extern long g_lInput;
extern p_string g_sInput;
extern p_string g_sGetInput;
extern p_string g_sGetText;

// Device contexts of the current output
extern int g_hCurrentDC;
extern int g_hDC2;

// Waiting: for any input (WAITINPUT), a key, a key's scan code, a mouse
// click, the next message, the end of the program's windows. A timer of
// SetTimer_prf ends the next WaitInput early; KillTimer_prf stops it.
void WaitInput();
void WaitKey();
void WaitScan();
void WaitMouse();
void GetMessage_prf();
void WaitEnd();
void SetTimer_prf(long milliseconds);
void KillTimer_prf();

// The main window: shown maximised, minimised or normal, its title and
// style; Window places it (and sizes it, with width and height)
void ShowMax();
void ShowMin();
void ShowNormal();
void WindowTitle(const p_string& title);
void WindowStyle(long style);
void Window(long x, long y);
void Window(long x, long y, long width, long height);
// Any window: enabled or not, moved (and sized, and with SetWindowPos flags)
void EnableWindow_prf(long window, long enable);
void SetWindowPos_prf(long window, long x, long y);
void SetWindowPos_prf(long window, long x, long y, long width, long height, long flags = 0);
// The question asked before a window closes, the font of dialogs, and the
// messages a window hands to the program (count, then that many numbers)
void SetCloseMsg(long window, const p_string& text);
void SetDialogFont(long font);
void AddUserMessages(int count, ...);
void SubClass(long window, long mode);

// Sound: a melody in the language's note text, and PLAY's notes (the two
// trailing arguments first, then the count of the leading ones and those).
// PLAY takes each note as a long here, not through "...", so that a float
// or a procedure's value plays as its number.
void Music(const p_string& notes);
void p_PlayFrequencies(long duration, long volume, int count, const long* frequencies);
template <class... Frequencies>
void Play(long duration, long volume, int count, const Frequencies&... frequencies) {
    const long list[] = {0L, (long)frequencies...};
    const int given = (int)sizeof...(frequencies);
    p_PlayFrequencies(duration, volume, count < given ? count : given, list + 1);
}

// The end of the program (with its exit code), pauses and the random
// numbers' start value
void End(long exitCode = 0);
void Sleep_prf(long milliseconds);
void Randomize();

// DLLs, the error level, Windows' end, the clipboard, help, icons, cursors
// and the extended menu
void FreeDll(long dll);
void SetErrorLevel(long level);
void ExitWindows_prf(long mode);
void PutClip(const p_string& text);
void WinHelp_prf(const p_string& file, const p_variant& topic);
void UseIcon(const p_variant& icon);
void UseCursor(const p_variant& cursor);
void UseExtCursor(const p_string& file, const p_variant& cursor);
void UseExtMenu(const p_variant& menu, const p_variant& mode);

// Starting programs, the password of the program, long file names, debug
// and log output, raising an error and the environment
void Run_prf(const p_string& command);
void Shell_prf(const p_string& command);
void PassWord(const p_string& password);
void SetLfn(long on);
void DebugOut(const p_variant& value, const p_variant& mode);
void LogOut(const p_variant& value);
void RaiseError(long code, const p_variant& text);
void SetEnv(const p_string& name, const p_string& value);

// Start-up and clean-up of the window side, called by PrfMain.cpp.
// p_RunProgram opens the main window, runs ProfanThreadProc on its own
// thread and pumps messages until the program ends; its result is the
// process's exit code.
void pwin_InitLib(bool dll = false);
void pwin_CleanUp(bool dll = false);
int p_RunProgram();

// Commands every program may use: clearing and repainting the window, the
// clipboard bitmap, colour depth, ports
void Cls();
void Cls(long colour);
void RePaint();
void RePaint(long window);
void ClipLoadBmp(long x, long y, long mode, long extra = 0);
void SetTrueColor(long on);
void Outp_prf(long port, long value);
void Outpb_prf(long port, long value);

// List boxes and controls
void AddFiles(const p_string& mask, long withDirectories = 0);
void AddFonts();
void AddWindows(long window);
void AddString(const p_string& text);
void SetListBoxItem(long index, const p_string& text);
void ClearList();
void ClearList(long list);
void SetStyle(long window, long style, long extendedStyle = 0);
void SetText(long window, const p_string& text);

// Menus: the menu bar, the pop-up menu being built, hot keys
extern HMENU g_hCurrentMenu;
void EnableMenuItem_prf(long item, long enabled);
void InsertMenu_prf(long position, long item, const p_string& text, long flags = 0);
void SetMenuItem(long item);
void PopUp(const p_string& text);
void SubPopUp(const p_string& text, long flags = 0);
void EndSub();
void CreateMenu_prf();
void AppendMenu_prf(long item, const p_string& text, long flags = 0);
void AppendMenuBar(long item, const p_string& text);
void AddHotKey(long item, long key, long modifiers);

#endif
