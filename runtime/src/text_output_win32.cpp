// Text output into the main window: PRINT, LOCATE, CLS, COLOR and INPUT on
// a grid of fixed-font characters, with the cursor counted from 0 (LOCATE
// and the program count from 1). A line past the window's bottom scrolls
// the text up. Everything written also goes to the text log.
#include <windows.h>

#include "pbase.h"
#include "ptext.h"
#include "pwin.h"
#include "runtime_internal.h"
#include "window_internal.h"

#include <stdio.h>

int g_nRow = 0;
int g_nColumn = 0;
int g_nCharWidth = 8;
int g_nCharHeight = 16;
COLORREF g_crTextColor = RGB(0, 0, 0);
COLORREF g_crBackColor = RGB(255, 255, 255);
double g_dInput = 0;
int g_nInput = 0;
long g_lInput = 0;
p_string g_sInput;

namespace {
HFONT s_hFont = NULL;
bool s_bLogLineOpen = false;

// The sixteen colours COLOR chooses from
// clang-format off
const COLORREF kPalette[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255),
};
// clang-format on

int VisibleRows() {
    RECT client;
    if (!g_hMainWindow || !GetClientRect(g_hMainWindow, &client)) return 25;
    int rows = (client.bottom - client.top) / g_nCharHeight;
    return rows > 0 ? rows : 1;
}

void ScrollUp() {
    RECT client;
    GetClientRect(g_hMainWindow, &client);
    int height = VisibleRows() * g_nCharHeight;
    BitBlt(g_hBackDC, 0, 0, client.right, height - g_nCharHeight, g_hBackDC, 0, g_nCharHeight, SRCCOPY);
    RECT last = {0, height - g_nCharHeight, client.right, height};
    HBRUSH back = CreateSolidBrush(g_crBackColor);
    FillRect(g_hBackDC, &last, back);
    DeleteObject(back);
    p_InvalidateWindow(NULL);
}

void NewLine() {
    g_nColumn = 0;
    ++g_nRow;
    if (g_hMainWindow && g_nRow >= VisibleRows()) {
        p_LockWindow();
        ScrollUp();
        p_UnlockWindow();
        g_nRow = VisibleRows() - 1;
    }
    p_TextLogNewLine();
    s_bLogLineOpen = false;
}

void Write(const char* bytes, int length) {
    if (length <= 0) return;
    p_TextLogWrite(bytes, length);
    s_bLogLineOpen = true;
    // The cursor moves also without a window: TAB and the commas count on it
    int x = g_nColumn * g_nCharWidth, y = g_nRow * g_nCharHeight;
    g_nColumn += length;
    if (!g_hBackDC) return;
    p_LockWindow();
    HFONT old = (HFONT)SelectObject(g_hBackDC, s_hFont);
    SetTextColor(g_hBackDC, g_crTextColor);
    SetBkColor(g_hBackDC, g_crBackColor);
    SetBkMode(g_hBackDC, OPAQUE);
    TextOutA(g_hBackDC, x, y, bytes, length);
    SelectObject(g_hBackDC, old);
    p_UnlockWindow();
    RECT area = {x, y, x + length * g_nCharWidth, y + g_nCharHeight};
    p_InvalidateWindow(&area);
}

const int kTabWidth = 8;

// One item of PRINT: code 2 ends the line, 1 (a ";" behind the item) keeps
// the cursor right behind it, 0 (a ",") moves it on to the next tab column
void PrintItem(const p_string& text, int lineCode) {
    Write(text.Text(), text.Length());
    if (lineCode == 2) {
        NewLine();
    } else if (lineCode == 0) {
        static const char blanks[kTabWidth + 1] = "        ";
        Write(blanks, kTabWidth - g_nColumn % kTabWidth);
    }
}
}  // namespace

void p_InitTextOutput() { p_SetTextFont((HFONT)GetStockObject(ANSI_FIXED_FONT)); }

// The grid's cells take the size of the font's characters
void p_SetTextFont(HFONT font) {
    s_hFont = font;
    if (!g_hBackDC) return;
    p_LockWindow();
    HFONT old = (HFONT)SelectObject(g_hBackDC, s_hFont);
    TEXTMETRICA metrics;
    if (GetTextMetricsA(g_hBackDC, &metrics)) {
        g_nCharWidth = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 8;
        g_nCharHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    }
    SelectObject(g_hBackDC, old);
    p_UnlockWindow();
}

// TAB(column) in PRINT: the blanks from the cursor to that column
// (from 1); none when the cursor stands there or beyond
p_string Tab(long column) {
    long count = column - 1 - g_nColumn;
    return count > 0 ? SpaceString(count) : p_string();
}

// NUMWIDTH: numbers stand right-aligned in fields of at least width
// characters; 0 writes them as they are
static int s_nNumWidth = 0;

void NumWidth(long width) { s_nNumWidth = width < 0 ? 0 : width > 255 ? 255 : (int)width; }

// STRWIDTH: strings stand left-aligned in fields of at least width
static int s_nStrWidth = 0;

void StrWidth(long width) { s_nStrWidth = width < 0 ? 0 : width > 255 ? 255 : (int)width; }

void Print(const p_string& text, int lineCode) {
    PrintItem(text.Length() < s_nStrWidth ? text + SpaceString(s_nStrWidth - text.Length()) : text, lineCode);
}

void Print(const p_variant& value, int lineCode) {
    p_string text = (p_string)value;
    if (value.Type() == QRVTX_VARIANT_STRING) {
        Print(text, lineCode);
        return;
    }
    if (text.Length() < s_nNumWidth) text = SpaceString(s_nNumWidth - text.Length()) + text;
    PrintItem(text, lineCode);
}

void Locate(long row, long column) {
    if (s_bLogLineOpen) {
        p_TextLogNewLine();
        s_bLogLineOpen = false;
    }
    g_nRow = row > 0 ? (int)row - 1 : 0;
    g_nColumn = column > 0 ? (int)column - 1 : 0;
}

void Color(long text, long background) {
    g_crTextColor = kPalette[text & 15];
    g_crBackColor = kPalette[background & 15];
}

// CLS with a colour fills the window with it, and text goes on that ground
void Cls(long color) {
    g_crBackColor = (COLORREF)color;
    Cls();
}

void Cls() {
    g_nRow = g_nColumn = 0;
    if (s_bLogLineOpen) {
        p_TextLogNewLine();
        s_bLogLineOpen = false;
    }
    if (!g_hBackDC) return;
    p_LockWindow();
    RECT all = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HBRUSH back = CreateSolidBrush(g_crBackColor);
    FillRect(g_hBackDC, &all, back);
    DeleteObject(back);
    p_UnlockWindow();
    p_InvalidateWindow(NULL);
}

void Decimals(long digits) {
    long count = digits;
    g_nDecimals = count < 0 ? 0 : count > 16 ? 16 : (int)count;
}

// INPUT: a line typed into the window at the cursor, Backspace taking back
// a character, Return ending it
static p_string ReadLine() {
    p_string line;
    for (;;) {
        p_event event = p_WaitEvent(QRVTX_EVENT_CHAR);
        if (event.code == '\r') break;
        if (event.code == '\b') {
            if (line.Length() == 0) continue;
            line = p_string(line.Text(), line.Length() - 1);
            --g_nColumn;
            Write(" ", 1);
            --g_nColumn;
            continue;
        }
        if (event.code < 32 || line.Length() >= 1000) continue;
        char typed = (char)event.code;
        line += p_string(&typed, 1);
        Write(&typed, 1);
    }
    NewLine();
    g_sInput = line;
    return line;
}

void Input(p_string& variable) { variable = ReadLine(); }
void Input(int& variable) { variable = g_nInput = (int)p_ToLong(ReadLine()); }
void Input(long& variable) { variable = g_lInput = p_ToLong(ReadLine()); }
void Input(double& variable) { variable = g_dInput = Value(ReadLine()); }

void ptext_InitLib() {}
void ptext_CleanUp() {}
