// Text output of generated programs: the cursor position.
#ifndef QRVTX_PTEXT_H
#define QRVTX_PTEXT_H

#include "pbase.h"

// Text cursor, counted from 0 (the program reads them from 1)
extern int g_nRow;
extern int g_nColumn;

// The text column for PRINT; whether the mouse is pressed inside the text
// rectangle x1,y1 - x2,y2 (in characters)
p_string Tab(long column);
int TMouse(long x1, long y1, long x2, long y2);

// PRINT: one item per call; code 2 ends the line, 1 (after ";") writes
// the next item directly behind, 0 (after ",") at the next tab column
void Print(const p_variant& value, int code);
// INPUT into a variable of any type
void Input(int& variable);
void Input(long& variable);
void Input(double& variable);
void Input(p_string& variable);
// The text font, the cursor (row, column), the colours (text, background),
// the string field width and a text box in x1,y1 - x2,y2
void Font(long font);
void Locate(long row, long column);
void Color(long text, long background);
void StrWidth(long width);
void TextBox(long x1, long y1, long x2, long y2, long style);

// Start-up and clean-up, called by PrfMain.cpp when the program uses them
void ptext_InitLib();
void ptext_CleanUp();

// Text output into the main window. PRINT writes one call per item; the
// line code says what followed the item: 2 the end of the statement (the
// line ends), 0 a "," and 1 a ";" (the cursor stays behind the item)
void Print(const p_string& text, int lineCode);
void Print(const p_variant& value, int lineCode);
template <class T, QRVTX_IF_NUMBER(T)>
inline void Print(T number, int lineCode) {
    Print(p_variant(number), lineCode);
}
// LOCATE row, column (from 1); COLOR text, background (0 to 15); CLS,
// also with the colour of the new background (an RGB value)
void Locate(long row, long column);
void Color(long text, long background);
void Cls();
void Cls(long color);
// INPUT: a line typed into the window, as the variable's type reads it
void Input(p_string& variable);
void Input(int& variable);
void Input(long& variable);
void Input(double& variable);

#endif
