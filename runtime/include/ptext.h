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

// A string item of PRINT, and a number item as it stands
void Print(const p_string& text, int code);
template <class T, QRVTX_IF_NUMBER(T)>
inline void Print(T number, int code) {
    Print(p_variant(number), code);
}
// CLS, also with the colour of the new background (an RGB value)
void Cls();
void Cls(long color);

#endif
